/*
 * Drives SoundPadViewModel against the host audio that HostAudioRig sets up, and reads back what
 * the output device actually played as sample dumps. The fixture makes a Documents folder and
 * builds the view model with its documents directory pointed there. It waits for the pads to load
 * and tears the view model down before the rig. Each test marks the dump's length before acting
 * and reads only what follows the mark. The tests cover pad 1 against its decoded asset, the
 * double-tap guard, tap-to-sound latency, and bad or long file picks.
 */
#include "integration/sound_pads/host_audio_rig.h"

#include "audio/decoding/pcm_clip_loader.h"
#include "viewmodels/sound_pad_view_model.h"

#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <numeric>

namespace vlm::test {
namespace {

using app::SoundPadEnvironment;
using app::SoundPadViewModel;

class PadsOnHost : public HostAudioRig {
protected:
    void SetUp() override
    {
        HostAudioRig::SetUp();
        // makePads points the view model's documents directory here, so the folder must exist
        // before the view model is built.
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Documents")));
    }

    void TearDown() override
    {
        // The view model holds the rig's bridge and preferences, so it is disposed and destroyed
        // before HostAudioRig::TearDown.
        if (pads)
            pads->dispose();
        pads.reset();
        HostAudioRig::TearDown();
    }

    SoundPadViewModel& makePads()
    {
        SoundPadEnvironment environment = SoundPadEnvironment::standard();
        const QString documents = folder.filePath(QStringLiteral("Documents"));
        // The lambda captures a copy of the path, so it stays valid after makePads returns.
        environment.documentsDirectory = [documents]() { return std::optional(documents); };
        pads = std::make_unique<SoundPadViewModel>(*bridge, preferences, environment);
        // The result of loading is not checked here; the tests check pad state themselves.
        finish(pads->waitUntilLoaded(), 20000);
        return *pads;
    }

    // A 50 ms burst of a 1 kHz tone on pad 8.
    void loadBurst()
    {
        const QString burst = writeTone(QStringLiteral("burst.wav"), 0.05, 1000, 0.25);
        // Index 7 is pad 8, because pad indices are zero-based.
        ASSERT_TRUE(finish(pads->assignFile(7, burst, QStringLiteral("burst")), 10000));
    }

    // Onsets of sound after at least 20 ms of silence.
    static std::vector<std::size_t> bursts(const std::vector<double>& samples)
    {
        std::vector<std::size_t> onsets;
        // quiet starts at the 960-sample threshold (20 ms at 48 kHz), so sound at index 0 already
        // counts as an onset. For example, a 50 ms burst, 80 ms of silence and then another burst
        // give two onsets.
        std::size_t quiet = 960;
        for (std::size_t index = 0; index < samples.size(); ++index) {
            if (std::fabs(samples[index]) > 0.02) {
                if (quiet >= 960)
                    onsets.push_back(index);
                quiet = 0;
            } else {
                ++quiet;
            }
        }
        return onsets;
    }

    std::unique_ptr<SoundPadViewModel> pads;
};

TEST_F(PadsOnHost, PadOneSoundsAsItsAssetAndTheHostReportsItsEnd)
{
    makePads();
    // Pad 0 holds the first home preset once loading has finished, so its filePath is set.
    const QString file = *pads->state().pads[0].filePath;
    const auto clip = loadPcmClip(file.toStdString());
    ASSERT_TRUE(clip);
    // Marks the dump's length before the tap, so dumpFrom reads only what the tap produced.
    const qint64 mark = dumpFrames();
    finish(pads->trigger(0));
    ASSERT_TRUE(waitUntil([this]() { return pads->state().playingIndices.count(0) > 0; }, 2000));
    // Waits for the host to report both the start and the end, then allows 200 ms more so the tail
    // reaches the dump.
    ASSERT_TRUE(waitUntil([this]() { return pads->state().playingIndices.empty(); }, 6000));
    wait(200);
    const std::vector<double> dump = dumpFrom(mark);
    std::vector<double> asset;
    // Taking every second sample keeps the first channel of the interleaved stereo clip, scaled to
    // [-1, 1), to match the dump.
    for (std::size_t index = 0; index < clip->samples.size(); index += 2)
        asset.push_back(clip->samples[index] / 32768.0);
    // Aligning both signals at their first sample above 0.01 removes the output latency from the
    // comparison.
    const auto dumpOnset = firstLoud(dump, 0, 0.01);
    const auto assetOnset = firstLoud(asset, 0, 0.01);
    ASSERT_TRUE(dumpOnset && assetOnset);
    // Correlated over the first second of sound.
    double product = 0;
    double dumpEnergy = 0;
    double assetEnergy = 0;
    // span is at most 48000 samples (one second), or less if the asset ends sooner after its
    // onset.
    const std::size_t span = std::min<std::size_t>(48000, asset.size() - *assetOnset);
    ASSERT_LE(*dumpOnset + span, dump.size());
    for (std::size_t index = 0; index < span; ++index) {
        const double a = dump[*dumpOnset + index];
        const double b = asset[*assetOnset + index];
        product += a * b;
        dumpEnergy += a * a;
        assetEnergy += b * b;
    }
    // Normalised correlation ignores gain: 1.0 means the same shape, and the test needs better
    // than 0.98.
    const double correlation = product / std::sqrt(dumpEnergy * assetEnergy);
    std::printf("pad 1 against its asset: correlation %.4f\n", correlation);
    EXPECT_GT(correlation, 0.98);
}

// Two taps on one pad with this gap reach the dump as this many bursts.
TEST_F(PadsOnHost, TheGuardLetsTwoTapsThroughAt130MsButNotAt100Ms)
{
    makePads();
    loadBurst();
    const struct {
        int gapMs;
        std::size_t bursts;
    } rows[] = {{100, 1}, {130, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.gapMs);
        // The 300 ms pause lets the previous row's sound end, so this row's first burst follows at
        // least 20 ms of silence.
        wait(300);
        const qint64 mark = dumpFrames();
        QElapsedTimer clock;
        clock.start();
        auto first = pads->trigger(7);
        // Polls the event loop in 1 ms slices instead of sleeping, so queued work keeps running
        // during the gap.
        while (clock.elapsed() < row.gapMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // The real gap is measured, because processEvents can overrun the target.
        const qint64 gap = clock.elapsed();
        auto second = pads->trigger(7);
        finish(first);
        finish(second);
        wait(500);
        // A loaded machine can stretch the short gap past the guard; that row then says nothing.
        if (row.gapMs < 120 && gap >= 120) {
            std::printf("gap stretched to %lld ms; row skipped\n", static_cast<long long>(gap));
            continue;
        }
        // Even at 100 ms, a 50 ms burst leaves 50 ms of silence, so two taps that both played
        // would show as two onsets.
        EXPECT_EQ(bursts(dumpFrom(mark)).size(), row.bursts);
    }
}

// Click to first burst sample; the dump's size at the click marks the moment.
TEST_F(PadsOnHost, LatencyFromTapToSound)
{
    makePads();
    loadBurst();
    wait(300);
    std::vector<qint64> marks;
    for (int tap = 0; tap < 30; ++tap) {
        marks.push_back(dumpFrames());
        // The trigger is not awaited; the 300 ms pause spaces the taps and lets each 50 ms burst
        // end.
        auto trigger = pads->trigger(7);
        wait(300);
    }
    wait(200);
    const qint64 start = marks.front();
    const std::vector<double> dump = dumpFrom(start);
    std::vector<double> latencies;
    for (const qint64 mark : marks) {
        // Searched from 50 ms before the mark, so a burst that the mark missed shows as negative.
        const qint64 at = mark - start;
        const auto onset = firstLoud(dump, static_cast<std::size_t>(std::max<qint64>(0, at - 2400)), 0.02);
        ASSERT_TRUE(onset.has_value());
        // Latency is (onset − mark)·1000/kRate; at 48 kHz, an onset 960 frames after the mark
        // gives 20 ms.
        latencies.push_back(static_cast<double>(static_cast<qint64>(*onset) - at) * 1000.0 / kRate);
    }
    // Nothing plays before the first tap, so its latency below zero would mean the mark was taken
    // late.
    EXPECT_GE(latencies.front(), 0.0);
    std::sort(latencies.begin(), latencies.end());
    // With 30 sorted values, the median is the mean of the 15th and 16th.
    const double median = (latencies[14] + latencies[15]) / 2;
    std::printf("tap to sound over 30 taps: median %.1f ms, worst %.1f ms\n", median, latencies.back());
    EXPECT_LE(median, 30.0);
    EXPECT_LE(latencies.back(), 60.0);
}

// Files the host cannot load leave the pad as it was (its old sound plays on the next tap);
// a long one loads; the event loop never stalls while the host decodes.
TEST_F(PadsOnHost, BadAndLongPicks)
{
    makePads();
    {
        // The inner scope closes both files before they are assigned: x.mp3 holds text, and y.wav
        // is left at zero bytes.
        QFile text(folder.filePath(QStringLiteral("x.mp3")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("this is not audio at all\n");
        QFile empty(folder.filePath(QStringLiteral("y.wav")));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    {
        // A header that claims about 4 GB of 48 kHz stereo sound, and a file that is mostly a hole.
        QFile big(folder.filePath(QStringLiteral("big.wav")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        QDataStream out(&big);
        out.setByteOrder(QDataStream::LittleEndian);
        const quint32 claimed = 0xFFFFFFF0u;
        out.writeRawData("RIFF", 4);
        out << quint32(claimed + 36);
        out.writeRawData("WAVEfmt ", 8);
        // A PCM fmt chunk: size 16, format 1, 2 channels, 48000 Hz, byte rate 192000 (48000 × 4),
        // block align 4, 16 bits.
        out << quint32(16) << quint16(1) << quint16(2) << quint32(48000) << quint32(192000) << quint16(4) << quint16(16);
        out.writeRawData("data", 4);
        out << claimed;
        big.close();
        // Grows the file to the 44-byte header plus the claimed data size without writing the
        // data.
        ASSERT_TRUE(big.resize(qint64(claimed) + 44));
    }
    const QString longTone = folder.filePath(QStringLiteral("long.flac"));
    QProcess sox;
    // sox synthesises 20 minutes of a 440 Hz sine at volume 0.2 as 48 kHz 16-bit stereo FLAC; this
    // is the long file that must load.
    sox.start(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
                                      QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), longTone,
                                      QStringLiteral("synth"), QStringLiteral("20:00"), QStringLiteral("sine"),
                                      QStringLiteral("440"), QStringLiteral("vol"), QStringLiteral("0.2")});
    ASSERT_TRUE(sox.waitForFinished(120000) && sox.exitCode() == 0) << sox.readAllStandardError().toStdString();

    const struct {
        const char* file;
        bool loads;
    } rows[] = {{"x.mp3", false}, {"y.wav", false}, {"big.wav", false}, {"long.flac", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // A copy of the pad is taken before the pick, for comparison afterwards.
        const app::SoundPad before = pads->state().pads[2];
        QElapsedTimer stall;
        qint64 longestStallMs = 0;
        QTimer tick;
        tick.setInterval(5);
        // Each 5 ms tick restarts the stall clock, so the largest restart value is the longest
        // time the event loop went without running.
        QObject::connect(&tick, &QTimer::timeout, [&]() {
            longestStallMs = std::max(longestStallMs, stall.restart());
        });
        QElapsedTimer answered;
        answered.start();
        stall.start();
        tick.start();
        const bool loaded = finish(pads->assignFile(2, folder.filePath(QString::fromUtf8(row.file)), QStringLiteral("new")), 60000);
        // Also counts the time from the last tick until finish returned.
        longestStallMs = std::max(longestStallMs, stall.restart());
        tick.stop();
        std::printf("%s: loaded %d after %lld ms, longest event-loop stall %lld ms\n", row.file, loaded,
                    static_cast<long long>(answered.elapsed()), static_cast<long long>(longestStallMs));
        EXPECT_EQ(loaded, row.loads);
        EXPECT_LE(longestStallMs, 100);
        const app::SoundPad after = pads->state().pads[2];
        if (!row.loads) {
            EXPECT_EQ(after.label, before.label);
            EXPECT_EQ(after.filePath, before.filePath);
        }
        // Whatever the pad holds now sounds on the next tap.
        wait(150);
        const qint64 mark = dumpFrames();
        finish(pads->trigger(2));
        wait(400);
        // 19200 samples are 400 ms at 48 kHz; an RMS above 0.01 shows that the pad sounded,
        // whether with its old sound or the new tone.
        EXPECT_GT(rms(dumpFrom(mark), 0, 19200), 0.01);
        // Stops the pad so the 20-minute tone cannot leak into the next row's dump.
        finish(pads->stop(2));
    }
    // Only the last row loads, so the label "new" can only have come from it.
    EXPECT_EQ(pads->state().pads[2].label, QStringLiteral("new"));
}

}  // namespace
}  // namespace vlm::test

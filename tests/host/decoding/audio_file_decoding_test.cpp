/*
 * Tests loadPcmClip on audio files that the suite generates once with sox and ffmpeg in a
 * temporary folder: mono, stereo, 96 kHz 24-bit, six-channel, lossy and lossless codecs, a video
 * with audio, and a file with two audio streams. Each clip is held against the ffmpeg program's
 * own decode of the same file. The checks cover its frame count after conversion to 48 kHz, exact
 * samples where no conversion is needed, left equal to right for mono, and the tone in each
 * channel. Other tests cover formats known only from their packets, surround channel choice,
 * truncation and damage.
 */
#include "audio/decoding/pcm_clip_loader.h"
#include "fixture_folder.h"
#include "tone_measurement.h"

#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace vlm {
namespace {

using test::ChannelStretch;
using test::FixtureFolder;

// Two sine sources merged into a stereo stream, left `left` Hz and right `right` Hz, mapped
// to the output.
QStringList stereoTones(int rate, int left, int right, const QString& seconds)
{
    // Each lavfi input is one mono sine of the given length; amerge puts the first on the left
    // channel and the second on the right.
    return {"-f", "lavfi", "-i", QString("sine=f=%1:r=%2:d=%3").arg(left).arg(rate).arg(seconds),
            "-f", "lavfi", "-i", QString("sine=f=%1:r=%2:d=%3").arg(right).arg(rate).arg(seconds),
            "-filter_complex", "amerge=inputs=2[merged]", "-map", "[merged]"};
}

QStringList ffmpegCommand(const QStringList& inputs, const QStringList& output)
{
    // -v error limits ffmpeg's output to errors, and -y overwrites an existing output file instead
    // of asking.
    return QStringList{"-v", "error", "-y"} + inputs + output;
}

class DecodingFixtures : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so every file is generated once and shared by all
    // the tests.
    static void SetUpTestSuite()
    {
        folder = std::make_unique<FixtureFolder>();
        ASSERT_TRUE(folder->isValid());
        // Order matters: c0 to c5 must exist before the sox -M merge turns them into the six
        // channels of surround.wav, carrying 300 to 1300 Hz in steps of 200.
        const QList<QPair<QString, QStringList>> commands = {
            {"sox", {"-n", "-r", "44100", "-c", "1", "-b", "16", "mono44.wav", "synth", "1", "sine", "440", "vol", "0.5"}},
            {"sox", {"-n", "-r", "48000", "-c", "2", "-b", "16", "stereo48.wav", "synth", "1.5", "sine", "440", "sine",
                     "660", "vol", "0.5"}},
            {"sox", {"-n", "-r", "96000", "-c", "2", "-b", "24", "hi96.wav", "synth", "1", "sine", "1000", "sine", "1500",
                     "vol", "0.5"}},
            {"sox", {"-n", "-r", "48000", "-c", "1", "-b", "16", "c0.wav", "synth", "1", "sine", "300", "vol", "0.4"}},
            {"sox", {"-n", "-r", "48000", "-c", "1", "-b", "16", "c1.wav", "synth", "1", "sine", "500", "vol", "0.4"}},
            {"sox", {"-n", "-r", "48000", "-c", "1", "-b", "16", "c2.wav", "synth", "1", "sine", "700", "vol", "0.4"}},
            {"sox", {"-n", "-r", "48000", "-c", "1", "-b", "16", "c3.wav", "synth", "1", "sine", "900", "vol", "0.4"}},
            {"sox", {"-n", "-r", "48000", "-c", "1", "-b", "16", "c4.wav", "synth", "1", "sine", "1100", "vol", "0.4"}},
            {"sox", {"-n", "-r", "48000", "-c", "1", "-b", "16", "c5.wav", "synth", "1", "sine", "1300", "vol", "0.4"}},
            {"sox", {"-M", "c0.wav", "c1.wav", "c2.wav", "c3.wav", "c4.wav", "c5.wav", "surround.wav"}},
            {"ffmpeg", ffmpegCommand(stereoTones(44100, 440, 660, "2"), {"-c:a", "libmp3lame", "-b:a", "192k", "tone.mp3"})},
            {"ffmpeg", ffmpegCommand(stereoTones(44100, 440, 660, "2"), {"-c:a", "aac", "-b:a", "192k", "tone.m4a"})},
            {"sox", {"-n", "-r", "44100", "-c", "2", "tone.flac", "synth", "2", "sine", "440", "sine", "660", "vol", "0.5"}},
            {"ffmpeg", ffmpegCommand({"-f", "lavfi", "-i", "sine=f=440:r=44100:d=2"}, {"-c:a", "libvorbis", "tone.ogg"})},
            {"ffmpeg", ffmpegCommand(stereoTones(48000, 440, 660, "2"), {"-c:a", "libopus", "-b:a", "160k", "tone.opus"})},
            // Video first, so the audio is not stream 0.
            {"ffmpeg", ffmpegCommand({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:d=2", "-f", "lavfi", "-i",
                                      "sine=f=440:r=48000:d=2", "-f", "lavfi", "-i", "sine=f=660:r=48000:d=2"},
                                     {"-filter_complex", "[1:a][2:a]amerge=inputs=2[merged]", "-map", "0:v", "-map",
                                      "[merged]", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-b:a",
                                      "192k", "movie.mp4"})},
            // The second audio stream has more channels and is marked as the default; only the
            // first counts.
            {"ffmpeg", ffmpegCommand(QStringList{"-f", "lavfi", "-i", "sine=f=440:r=44100:d=2", "-f", "lavfi", "-i",
                                                 "sine=f=660:r=44100:d=2", "-f", "lavfi", "-i",
                                                 "sine=f=880:r=48000:d=2"},
                                     {"-filter_complex",
                                      "[0:a][1:a]amerge=inputs=2[first];[2:a]pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0[second]",
                                      "-map", "[first]", "-map", "[second]", "-c:a", "flac", "-disposition:a:0", "0",
                                      "-disposition:a:1", "default", "two_streams.mkv"})},
        };
        for (const auto& [program, arguments] : commands)
            ASSERT_TRUE(folder->run(program, arguments)) << folder->lastError().toStdString();
    }

    // Releases the folder after the suite's last test.
    static void TearDownTestSuite() { folder.reset(); }

    static std::unique_ptr<FixtureFolder> folder;
};

std::unique_ptr<FixtureFolder> DecodingFixtures::folder;

struct DecodeCase {
    const char* file;
    // Frames of the source when the maker fixes them exactly (lossless files); lossy files
    // are counted by the ffmpeg program's own decode.
    std::optional<std::int64_t> sourceFrames;
    double leftTone = 0.0;
    double rightTone = 0.0;
};

std::int64_t engineFrames(std::int64_t sourceFrames, std::int64_t sourceRate)
{
    // Nearest whole frame of sourceFrames x 48000 / rate, halves rounded up.
    return (sourceFrames * 48000 * 2 + sourceRate) / (2 * sourceRate);
}

TEST_F(DecodingFixtures, DecodesEveryFormatToToneTrueStereoAt48k)
{
    // Exact counts are duration times rate: 1 s at 44100, 1.5 s at 48000 = 72000, and 2 s at 44100
    // = 88200. The Vorbis file has one sine, so both sides expect 440. Surround expects its first
    // two channels, 300 and 500 Hz, and two_streams expects its first stream.
    const DecodeCase cases[] = {
        {"mono44.wav", 44100, 440, 440},   {"stereo48.wav", 72000, 440, 660}, {"hi96.wav", 96000, 1000, 1500},
        {"surround.wav", 48000, 300, 500}, {"tone.mp3", {}, 440, 660},        {"tone.m4a", {}, 440, 660},
        {"tone.flac", 88200, 440, 660},    {"tone.ogg", {}, 440, 440},        {"tone.opus", {}, 440, 660},
        {"movie.mp4", {}, 440, 660},       {"two_streams.mkv", 88200, 440, 660},
    };
    for (const DecodeCase& row : cases) {
        SCOPED_TRACE(row.file);
        FixtureFolder::NativeDecode native;
        ASSERT_TRUE(folder->decodeWithFfmpeg(row.file, native));
        // Interleaved samples divided by channels give frames.
        const std::int64_t nativeFrames = static_cast<std::int64_t>(native.samples.size()) / native.channels;
        if (row.sourceFrames) {
            ASSERT_EQ(nativeFrames, *row.sourceFrames);
        }

        const std::shared_ptr<const PcmClip> clip = loadPcmClip(folder->path(row.file));
        ASSERT_NE(clip, nullptr);
        ASSERT_EQ(clip->samples.size(), static_cast<std::size_t>(clip->frames) * 2);
        const bool isEngineFormat = native.sampleRate == 48000 && native.channels == 2;
        // Only 48 kHz stereo skips conversion; anything else must come out at the resampled
        // length.
        const std::int64_t expectedFrames
            = isEngineFormat ? nativeFrames : engineFrames(nativeFrames, native.sampleRate);
        EXPECT_EQ(clip->frames, expectedFrames);

        if (isEngineFormat) {
            EXPECT_TRUE(clip->samples == native.samples) << "48 kHz stereo must pass through unchanged";
        }
        if (native.channels == 1) {
            bool isDuplicated = true;
            // Stops at the first frame whose left and right samples differ.
            for (std::int64_t frame = 0; frame < clip->frames && isDuplicated; ++frame)
                isDuplicated = clip->samples[frame * 2] == clip->samples[frame * 2 + 1];
            EXPECT_TRUE(isDuplicated) << "mono must give left == right";
        }

        // Measures 80% of the clip starting a tenth of the way in, leaving out the first and last
        // tenths.
        const auto analysed = static_cast<std::size_t>(clip->frames * 8 / 10);
        const auto first = static_cast<std::size_t>(clip->frames / 10);
        for (std::size_t channel = 0; channel < 2; ++channel) {
            const double tone = channel == 0 ? row.leftTone : row.rightTone;
            const double other = channel == 0 ? row.rightTone : row.leftTone;
            // Reads one channel of the interleaved two-channel clip at 48 kHz over that stretch.
            const ChannelStretch stretch{clip->samples, 2, channel, 48000.0, first, analysed};
            const double amplitude = test::toneAmplitude(stretch, tone);
            EXPECT_GT(amplitude, 0.05) << "channel " << channel;
            // Held against the sine amplitude equal to the whole stretch's level, a ratio above
            // 0.95 leaves little energy for anything but the expected tone.
            EXPECT_GT(amplitude / test::sineEquivalentAmplitude(stretch), 0.95) << "channel " << channel;
            // The other side's tone must stay below 2% of this one; the check is skipped when both
            // sides carry the same tone.
            if (other != tone) {
                EXPECT_LT(test::toneAmplitude(stretch, other), amplitude * 0.02) << "channel " << channel;
            }
        }
    }
}

// Raw and transport streams state nothing before their packets: the MPEG audio layer, for
// one, is known only once a packet is parsed, and layer II decoded as layer III gives other
// samples. At 48 kHz stereo the clip is the decoder's output unchanged, so it must equal the
// ffmpeg program's decode sample for sample.
TEST_F(DecodingFixtures, StreamsKnownOnlyFromTheirPacketsGiveTheFfmpegProgramsSamples)
{
    // These files are made here rather than in the suite setup, each at 48 kHz stereo; the
    // extension picks raw MPEG audio, a transport stream or raw ADTS AAC.
    const struct {
        const char* file;
        const char* codec;
    } cases[] = {{"layer2.mp2", "mp2"}, {"layer2.ts", "mp2"}, {"adts.aac", "aac"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        ASSERT_TRUE(folder->run("ffmpeg", ffmpegCommand(stereoTones(48000, 440, 660, "2"),
                                                        {"-c:a", row.codec, "-b:a", "192k", row.file})))
            << folder->lastError().toStdString();
        FixtureFolder::NativeDecode native;
        ASSERT_TRUE(folder->decodeWithFfmpeg(row.file, native));
        // 48 kHz stereo needs no conversion, which is what allows demanding exact equality.
        ASSERT_EQ(native.sampleRate, 48000);
        ASSERT_EQ(native.channels, 2);
        const std::shared_ptr<const PcmClip> clip = loadPcmClip(folder->path(row.file));
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->samples == native.samples);
    }
}

TEST_F(DecodingFixtures, SurroundKeepsTheFirstTwoChannelsWithoutFoldDown)
{
    FixtureFolder::NativeDecode native;
    ASSERT_TRUE(folder->decodeWithFfmpeg("surround.wav", native));
    ASSERT_EQ(native.channels, 6);
    const std::shared_ptr<const PcmClip> clip = loadPcmClip(folder->path("surround.wav"));
    ASSERT_NE(clip, nullptr);
    // There is no rate change at 48 kHz, so each clip frame matches six interleaved source
    // samples.
    ASSERT_EQ(clip->frames, static_cast<std::int64_t>(native.samples.size() / 6));
    std::int64_t mismatches = 0;
    for (std::int64_t frame = 0; frame < clip->frames; ++frame) {
        for (int channel = 0; channel < 2; ++channel) {
            // Through the conversion path every sample is scaled by 32767/32768, truncated.
            const int source = native.samples[frame * 6 + channel];
            // For example, 32767 becomes 32767 * 32767 / 32768 = 32766, -32768 becomes -32767, and
            // 100 becomes 99.
            if (clip->samples[frame * 2 + channel] != source * 32767 / 32768)
                ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Channels 2 to 5 carry 700 to 1300 Hz; any trace of them in the left channel would mean they
    // were mixed in.
    for (const double dropped : {700.0, 900.0, 1100.0, 1300.0}) {
        const ChannelStretch left{clip->samples, 2, 0, 48000.0, 0, static_cast<std::size_t>(clip->frames)};
        EXPECT_LT(test::toneAmplitude(left, dropped), 0.001) << dropped << " Hz leaked into the left channel";
    }
}

TEST_F(DecodingFixtures, PartOfATruncatedMp3StillDecodes)
{
    const QByteArray whole = folder->readBytes("tone.mp3");
    ASSERT_FALSE(whole.isEmpty());
    // Keeps the first 60% of the file's bytes.
    ASSERT_TRUE(folder->writeBytes("cut.mp3", whole.left(whole.size() * 6 / 10)));
    const auto full = loadPcmClip(folder->path("tone.mp3"));
    const auto cut = loadPcmClip(folder->path("cut.mp3"));
    ASSERT_NE(full, nullptr);
    ASSERT_NE(cut, nullptr);
    // The cut clip must be longer than 40% and shorter than 80% of the full one, around the 60% of
    // bytes kept.
    EXPECT_GT(cut->frames, full->frames * 4 / 10);
    EXPECT_LT(cut->frames, full->frames * 8 / 10);
}

// Each damage is applied to each file. The loader may return nothing, but any clip it gives must
// have frames, two samples per frame, and at most twice the undamaged length.
TEST_F(DecodingFixtures, DamagedFilesGiveAClipOrNothing)
{
    using Damage = QByteArray (*)(QByteArray);
    const struct {
        const char* description;
        Damage damage;
    } damages[] = {
        {"every 50th byte of the last two thirds flipped",
         [](QByteArray bytes) {
             // Starts a third of the way in, leaving the first third untouched.
             for (qsizetype index = bytes.size() / 3; index < bytes.size(); index += 50)
                 bytes[index] = static_cast<char>(~bytes[index]);
             return bytes;
         }},
        {"4 KiB of zeros in the middle",
         [](QByteArray bytes) { return bytes.replace(bytes.size() / 2, 4096, QByteArray(4096, '\0')); }},
        {"only the first 64 bytes", [](QByteArray bytes) { return bytes.left(64); }},
        {"only the first half", [](QByteArray bytes) { return bytes.left(bytes.size() / 2); }},
    };
    for (const char* file : {"stereo48.wav", "tone.mp3", "tone.m4a", "tone.flac", "tone.ogg", "tone.opus", "movie.mp4"}) {
        const auto whole = loadPcmClip(folder->path(file));
        ASSERT_NE(whole, nullptr) << file;
        const QByteArray bytes = folder->readBytes(file);
        for (const auto& row : damages) {
            SCOPED_TRACE(testing::Message() << file << ": " << row.description);
            // Every damage of one file writes the same name, replacing the previous damaged copy.
            const QString damaged = QString("damaged_") + file;
            ASSERT_TRUE(folder->writeBytes(damaged, row.damage(bytes)));
            const auto clip = loadPcmClip(folder->path(damaged));
            if (clip) {
                EXPECT_GT(clip->frames, 0);
                EXPECT_EQ(clip->samples.size(), static_cast<std::size_t>(clip->frames) * 2);
                EXPECT_LE(clip->frames, whole->frames * 2);
            }
        }
    }
}

}  // namespace
}  // namespace vlm

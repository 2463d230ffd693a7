/*
 * Stress-tests starting and stopping the recorder 500 times while the audio engine renders from a
 * null device whose microphone plays a prepared tone file. DrainTarget stands in for the window
 * and routes the recorder's drain requests back to RecordingChannelHost, while the render-report
 * signal drains directly. Afterwards, every microphone use must be released. Each cycle must also
 * have left exactly one file, with a header matching its size, whole stereo frames, and equal left
 * and right samples.
 */
#include "audio/engine/audio_engine.h"
#include "serving/drain_request.h"
#include "channels/messenger_pair.h"
#include "host/recorder/home_folder.h"
#include "host/recorder/wav_file.h"
#include "recorder/recording_channel_host.h"
#include "recorder/recordings_folder.h"
#include "recorder/wav_writer.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

namespace vlm {
namespace {

// Stands in for the window: hands the recorder's drain requests back to it.
class DrainTarget : public QObject {
public:
    // Set only while the host exists; drain requests that arrive at other times go to the default
    // handler.
    RecordingChannelHost* host = nullptr;

    bool event(QEvent* event) override
    {
        // Only the recorder's drain request type is handled here; every other event goes to
        // QObject.
        if (host != nullptr && event->type() == eventType(DrainRequest::Recorder)) {
            host->drainEvents();
            return true;
        }
        return QObject::event(event);
    }
};

// A 1 kHz mono tone for the null microphone, so that every recorded frame carries sound
// and a left/right slip would show.
QString writeMicrophoneTone(const QString& folder)
{
    const QString path = folder + QStringLiteral("/tone.wav");
    WavWriter writer;
    if (!writer.open(path, 48000, 1)) {
        return {};
    }
    std::vector<std::int16_t> samples(48000);
    // One second of 1000 Hz sampled at 48000 Hz with amplitude 8000, which is 48 samples per
    // cycle.
    for (std::size_t index = 0; index < samples.size(); ++index) {
        samples[index] = static_cast<std::int16_t>(
            8000.0 * std::sin(2.0 * std::numbers::pi * 1000.0 * double(index) / 48000.0));
    }
    writer.write(samples.data(), samples.size());
    // The path is returned only if finalize succeeded, so a failed write or close shows up as an
    // empty path.
    return writer.finalize() ? path : QString();
}

TEST(RecorderStress, StartStopCyclesWhileRenderingLeaveOnlyWellFormedFiles)
{
    testing::TemporaryHome home;
    const QString tone = writeMicrophoneTone(home.path());
    ASSERT_FALSE(tone.isEmpty());
    // These variables select the null audio device and point its microphone at the tone file for
    // this scope.
    const test::ScopedEnvironment audio("VELMORANT_AUDIO", "null");
    const test::ScopedEnvironment microphone("VELMORANT_NULL_MIC", tone.toLocal8Bit());
    const test::ScopedEnvironment noOutputFile("VELMORANT_NULL_OUT", std::nullopt);

    AudioEngine engine;
    ASSERT_TRUE(engine.startRenderDevice());
    engine::MessengerPair messengers;
    DrainTarget target;
    constexpr int cycles = 500;
    {
        DrainSignal renderReports([&target] {
            if (target.host != nullptr)
                target.host->drainEvents();
        });
        RecordingChannelHost host(messengers.host(), &target, engine, renderReports);
        Recorder& recorder = host.recorder();
        target.host = &host;
        // A fixed seed makes the random gaps of 0 to 20 ms repeat from run to run.
        std::mt19937 random(20261214);
        std::uniform_int_distribution<int> gap(0, 20);
        for (int cycle = 0; cycle < cycles; ++cycle) {
            ASSERT_TRUE(recorder.start()) << "cycle " << cycle;
            std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
            recorder.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
            // Lets queued drain requests reach the host between cycles.
            QCoreApplication::processEvents();
        }
        test::pumpEvents(50);
        // Cleared before the host's scope ends, so no later event reaches a destroyed host.
        target.host = nullptr;
    }
    // Every microphone use the recorder took was given back.
    EXPECT_EQ(engine.micUsers(), 0);

    const QDir folder(recordingsFolder());
    const QStringList names = folder.entryList(QDir::Files);
    // Each start created its own file, so 500 cycles give 500 files.
    ASSERT_EQ(names.size(), cycles);
    int withSound = 0;
    for (const QString& name : names) {
        const QByteArray file = testing::readFileBytes(folder.filePath(name));
        ASSERT_GE(file.size(), 44) << name.toStdString();
        const auto size = static_cast<std::uint32_t>(file.size());
        // The header must describe exactly the bytes on disk: RIFF size = file size - 8, and data
        // size = file size - 44.
        ASSERT_EQ(file.left(44), testing::expectedStereoHeader(size - 8, size - 44)) << name.toStdString();
        ASSERT_EQ((size - 44) % 4, 0u) << name.toStdString();
        // The microphone is mono: both sides of every frame are equal unless samples slipped.
        bool hasSound = false;
        for (qsizetype offset = 44; offset + 3 < file.size(); offset += 4) {
            ASSERT_EQ(file.mid(offset, 2), file.mid(offset + 2, 2)) << name.toStdString() << " at " << offset;
            // A file counts as having sound if any sample byte is non-zero.
            hasSound = hasSound || file.at(offset) != 0 || file.at(offset + 1) != 0;
        }
        withSound += hasSound ? 1 : 0;
    }
    // Most takes are long enough to catch the microphone.
    EXPECT_GT(withSound, cycles / 4);
}

}  // namespace
}  // namespace vlm

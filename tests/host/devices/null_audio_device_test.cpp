/*
 * Tests AudioDevice on its null backend: rendering paced at 48 kHz in fixed blocks, the
 * VELMORANT_NULL_OUT hook that appends rendered frames to a file, the VELMORANT_NULL_MIC hook that
 * loops a WAV file as mono 48 kHz, silence plus a message for unusable files, the start, stop and
 * destruction rules, idle pausing with wake, and the backend choice read from VELMORANT_AUDIO.
 * Each hook's variable is set through a ScopedEnvironment before the device is started and is
 * restored when it goes out of scope. The microphone tests share writeFile, ramp and
 * runMicrophone; runMicrophone captures standard error only while start runs.
 */
#include "device_test_support.h"
#include "support/wait_until.h"

#include "audio/devices/audio_device.h"
#include "audio/devices/null_audio_stream.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vlm {
namespace {

using namespace std::chrono_literals;
using test::SampleCollector;
using test::wavFile;
using test::ScopedEnvironment;

// Returns the path even when the open fails, so the test records the failure and goes on;
// WriteOnly truncates, so calling it again with the same name replaces the file.
QString writeFile(const QTemporaryDir& directory, const QString& name, const QByteArray& bytes)
{
    const QString path = directory.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(NullAudioDevice, RendersBlocksOf480FramesPacedAtTheSampleRate)
{
    // Atomics, because the callback runs on the device's own thread while the test reads them.
    std::atomic<uint64_t> frames{0};
    std::atomic<uint32_t> oddBlocks{0};
    AudioDevice device(DeviceDirection::render, AudioBackendChoice::null);
    ASSERT_TRUE(device.start([&](int16_t*, uint32_t count) {
        frames.fetch_add(count);
        // Counts every callback whose block is not exactly kBlockFrames, so a single short or long
        // block fails the test.
        if (count != NullAudioStream::kBlockFrames) {
            oddBlocks.fetch_add(1);
        }
    }));
    EXPECT_EQ(device.backend(), AudioBackend::null);
    // Lets the device thread get going before the interval that is measured begins.
    std::this_thread::sleep_for(50ms);
    const auto begin = std::chrono::steady_clock::now();
    const uint64_t framesAtBegin = frames.load();
    std::this_thread::sleep_for(1s);
    const uint64_t framesAtEnd = frames.load();
    // The expected count comes from the time that actually passed, not the nominal second, so
    // oversleeping does not fail the test.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    device.stop();

    const double expected = seconds * 48000;
    // The tolerance is two blocks, one for each edge of the interval, plus 1% for timing: for 1.0
    // s that is 48000 ± 1440 frames.
    EXPECT_NEAR(static_cast<double>(framesAtEnd - framesAtBegin), expected, 2 * 480 + expected * 0.01);
    EXPECT_EQ(oddBlocks.load(), 0u);
}

TEST(NullAudioDevice, OutputHookAppendsExactlyWhatWasRendered)
{
    QTemporaryDir directory;
    // The eight bytes already in the file check that the hook appends instead of truncating.
    const QString path = writeFile(directory, QStringLiteral("out.raw"), QByteArray("existing"));
    ScopedEnvironment output("VELMORANT_NULL_OUT", path.toStdString());

    uint64_t nextFrame = 0;
    {
        // The device lives in its own scope, so it is destroyed, and its thread has stopped,
        // before the file is read.
        AudioDevice device(DeviceDirection::render, AudioBackendChoice::null);
        ASSERT_TRUE(device.start([&](int16_t* samples, uint32_t count) {
            for (uint32_t frame = 0; frame < count; ++frame, ++nextFrame) {
                // Left is n % 30000 and right is -(n % 30000) - 1, so the two channels never hold
                // the same value and a swap or shift shows up; frame 5 gives 5 and -6.
                samples[frame * 2] = static_cast<int16_t>(nextFrame % 30000);
                samples[frame * 2 + 1] = static_cast<int16_t>(-static_cast<int>(nextFrame % 30000) - 1);
            }
        }));
        std::this_thread::sleep_for(200ms);
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("existing"));
    ASSERT_GT(nextFrame, 0u);
    // Four bytes per stereo 16-bit frame: the bytes after the prefix must equal the rendered
    // frames exactly, with nothing dropped or added.
    ASSERT_EQ(static_cast<uint64_t>(bytes.size() - 8), nextFrame * 4);
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData() + 8);
    for (uint64_t frame = 0; frame < nextFrame; ++frame) {
        ASSERT_EQ(samples[frame * 2], static_cast<int16_t>(frame % 30000)) << "frame " << frame;
        ASSERT_EQ(samples[frame * 2 + 1], static_cast<int16_t>(-static_cast<int>(frame % 30000) - 1)) << "frame " << frame;
    }
}

// One microphone scenario: a label for the trace and the WAV bytes to write.
struct MicrophoneCase {
    const char* name;
    QByteArray file;
    // What the microphone must deliver, repeated.
    std::vector<int16_t> loop;
};

// Values are offset + step × index, wrapped into int16_t; ramp(3, 7, -3000) gives -3000, -2993,
// -2986.
std::vector<int16_t> ramp(size_t count, int step, int offset = 0)
{
    std::vector<int16_t> values(count);
    for (size_t index = 0; index < count; ++index) {
        values[index] = static_cast<int16_t>(offset + step * static_cast<int>(index));
    }
    return values;
}

std::vector<MicrophoneCase> microphoneCases()
{
    // Left is the frame number and right is -3 × frame - 7, so averaging the two gives values
    // distinct from either channel.
    std::vector<int16_t> stereo;
    for (int frame = 0; frame < 1000; ++frame) {
        stereo.push_back(static_cast<int16_t>(frame));
        stereo.push_back(static_cast<int16_t>(-3 * frame - 7));
    }
    std::vector<int16_t> stereoAverage;
    for (int frame = 0; frame < 1000; ++frame) {
        // Integer division truncates toward zero: frame 0 gives (0 - 7) / 2 = -3 and frame 1 gives
        // (1 - 10) / 2 = -4.
        stereoAverage.push_back(static_cast<int16_t>((frame + (-3 * frame - 7)) / 2));
    }
    // 24 kHz doubles every sample, the new ones half-way between their neighbours.
    std::vector<int16_t> upsampled;
    for (int index = 0; index < 1000; ++index) {
        // The 500 source samples 0, 10, …, 4990 become 5 × index; the last new sample, index 999,
        // is capped at 4990 and so repeats the final value instead of heading back toward the
        // loop's start.
        upsampled.push_back(static_cast<int16_t>(std::min(5 * index, 4990)));
    }
    // Plain PCM, the 0xFFFE extensible header, stereo downmixed to mono, and a rate converted from
    // 24 kHz.
    return {
        {"mono 48 kHz", wavFile(1, 1, 48000, 16, ramp(1000, 7, -3000)), ramp(1000, 7, -3000)},
        {"extensible mono 48 kHz", wavFile(0xFFFE, 1, 48000, 16, ramp(700, -11, 2000)), ramp(700, -11, 2000)},
        {"stereo 48 kHz", wavFile(1, 2, 48000, 16, stereo), stereoAverage},
        {"mono 24 kHz", wavFile(1, 1, 24000, 16, ramp(500, 10)), upsampled},
    };
}

TEST(NullAudioDevice, MicrophoneHookLoopsTheWavFileAsMono48k)
{
    QTemporaryDir directory;
    // Every case writes the same mic.wav in one directory; the environment variable and the device
    // are both scoped to one iteration.
    for (const MicrophoneCase& microphone : microphoneCases()) {
        SCOPED_TRACE(microphone.name);
        const QString path = writeFile(directory, QStringLiteral("mic.wav"), microphone.file);
        ScopedEnvironment input("VELMORANT_NULL_MIC", path.toStdString());
        // Room for one second of mono; 150 ms delivers about 7200 samples.
        SampleCollector collector(48000);
        AudioDevice device(DeviceDirection::capture, AudioBackendChoice::null);
        ASSERT_TRUE(device.start([&](int16_t* samples, uint32_t count) { collector.capture(samples, count); }));
        std::this_thread::sleep_for(150ms);
        device.stop();

        const std::vector<int16_t> captured = collector.samples();
        // At least three passes through the loop, so the wrap from the last sample back to the
        // first is checked more than once.
        ASSERT_GE(captured.size(), microphone.loop.size() * 3);
        for (size_t index = 0; index < captured.size(); ++index) {
            // The modulo requires the loop to start at its first sample and to repeat with no gap
            // or extra sample at the seam.
            ASSERT_EQ(captured[index], microphone.loop[index % microphone.loop.size()]) << "sample " << index;
        }
    }
}

struct MicrophoneRun {
    bool isStarted = false;
    // What the device said on standard error when it started.
    std::string message;
    std::vector<int16_t> samples;
};

// Runs the null capture device on the file for a while.
MicrophoneRun runMicrophone(const QString& path, std::chrono::milliseconds duration)
{
    ScopedEnvironment input("VELMORANT_NULL_MIC", path.toStdString());
    SampleCollector collector(48000);
    AudioDevice device(DeviceDirection::capture, AudioBackendChoice::null);
    MicrophoneRun run;
    // Only what start prints is kept; the capture must end before the sleep, since
    // GetCapturedStderr is what stops it.
    testing::internal::CaptureStderr();
    run.isStarted = device.start([&](int16_t* samples, uint32_t count) { collector.capture(samples, count); });
    run.message = testing::internal::GetCapturedStderr();
    std::this_thread::sleep_for(duration);
    device.stop();
    run.samples = collector.samples();
    return run;
}

// An ffmpeg encoder name, a sample rate and a channel count for one generated file.
struct EncodedMicrophoneCase {
    const char* codec;
    int rate;
    int channels;
};

// A 1 kHz sine of half the full scale on every channel, written by the ffmpeg program.
QString writeSineWav(const QTemporaryDir& directory, const EncodedMicrophoneCase& row)
{
    // The name encodes all three fields, so the files of different rows never overwrite each
    // other.
    const QString path = directory.filePath(QStringLiteral("%1_%2_%3.wav").arg(row.codec).arg(row.rate).arg(row.channels));
    QStringList expressions;
    // aevalsrc takes one expression per channel, joined by '|'.
    for (int channel = 0; channel < row.channels; ++channel)
        expressions << QStringLiteral("0.5*sin(2*PI*1000*t)");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("aevalsrc=%1:s=%2:d=0.1").arg(expressions.join('|')).arg(row.rate), "-c:a",
                  QString::fromLatin1(row.codec), path});
    // On a failure or a timeout the ffmpeg error text is printed, and the path is still returned.
    EXPECT_TRUE(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();
    return path;
}

TEST(NullAudioDevice, MicrophoneHookTakesEveryPcmAndFloatWavAtAnyRateAndChannelCount)
{
    // Covers 8-, 16-, 24- and 32-bit integers, 32- and 64-bit floats, rates from 22050 to 96000 Hz
    // and one to eight channels.
    const EncodedMicrophoneCase cases[] = {
        {"pcm_s32le", 48000, 1}, {"pcm_s24le", 48000, 2}, {"pcm_u8", 48000, 1},   {"pcm_f32le", 48000, 2},
        {"pcm_f64le", 44100, 1}, {"pcm_s16le", 44100, 6}, {"pcm_s24le", 96000, 3}, {"pcm_f32le", 22050, 8},
    };
    QTemporaryDir directory;
    for (const EncodedMicrophoneCase& row : cases) {
        SCOPED_TRACE(std::string(row.codec) + " " + std::to_string(row.rate) + " Hz " + std::to_string(row.channels)
                     + " channels");
        const MicrophoneRun run = runMicrophone(writeSineWav(directory, row), 150ms);
        ASSERT_TRUE(run.isStarted);
        // No mention of silence means the file was accepted as audio.
        EXPECT_EQ(run.message.find("silence"), std::string::npos) << run.message;
        const std::vector<int16_t>& captured = run.samples;
        // 4800 samples are 100 ms at 48 kHz, the span that the checks below examine.
        ASSERT_GE(captured.size(), 4800u);
        // Half the full scale, 48 samples a period: the peak is near 16384 and the sound
        // crosses zero about 200 times in 4800 samples.
        int peak = 0;
        int crossings = 0;
        for (size_t index = 0; index < 4800; ++index) {
            peak = std::max(peak, std::abs(static_cast<int>(captured[index])));
            if (index > 0 && (captured[index - 1] < 0) != (captured[index] < 0))
                ++crossings;
        }
        EXPECT_NEAR(peak, 16384, 700);
        EXPECT_NEAR(crossings, 200, 10);
    }
}

TEST(NullAudioDevice, UnusableMicrophoneFileGivesSilenceAndSaysWhy)
{
    QTemporaryDir directory;
    // The header-only file is cut at 20 bytes, just after the fmt chunk's id and size, so none of
    // its format fields are present.
    const std::vector<std::pair<const char*, QString>> files = {
        {"text", writeFile(directory, QStringLiteral("notes.wav"), QByteArray("just some text, not audio"))},
        {"header only", writeFile(directory, QStringLiteral("cut.wav"), wavFile(1, 1, 48000, 16, ramp(100, 1)).left(20))},
        {"no samples", writeFile(directory, QStringLiteral("empty.wav"), wavFile(1, 1, 48000, 16, {}))},
        {"missing", directory.filePath(QStringLiteral("absent.wav"))},
    };
    for (const auto& [name, path] : files) {
        SCOPED_TRACE(name);
        const MicrophoneRun run = runMicrophone(path, 60ms);
        const std::string& message = run.message;
        ASSERT_TRUE(run.isStarted);

        // The message has to name the file and say that silence follows.
        EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
        EXPECT_NE(message.find("silence"), std::string::npos) << message;
        const std::vector<int16_t>& captured = run.samples;
        // At least one 480-frame block; 60 ms gives about 2880 samples.
        ASSERT_GE(captured.size(), 480u);
        // An unusable file still lets start succeed, but every delivered sample is zero.
        EXPECT_TRUE(std::all_of(captured.begin(), captured.end(), [](int16_t sample) { return sample == 0; }));
    }
}

TEST(NullAudioDevice, TruncatedDataChunkLoopsTheSamplesThatArePresent)
{
    QTemporaryDir directory;
    // The data chunk claims 1000 samples, the file holds 600 and half of another.
    const QByteArray whole = wavFile(1, 1, 48000, 16, ramp(1000, 3, 100));
    // 44 bytes are the RIFF header (12), the fmt chunk (8 + 16) and the data chunk header (8);
    // 1201 more bytes hold 600 whole samples and one byte.
    const QString path = writeFile(directory, QStringLiteral("cut.wav"), whole.left(44 + 1201));
    ScopedEnvironment input("VELMORANT_NULL_MIC", path.toStdString());
    SampleCollector collector(48000);
    AudioDevice device(DeviceDirection::capture, AudioBackendChoice::null);
    ASSERT_TRUE(device.start([&](int16_t* samples, uint32_t count) { collector.capture(samples, count); }));
    std::this_thread::sleep_for(60ms);
    device.stop();

    // The odd byte is dropped, so the loop is exactly the 600 complete samples.
    const std::vector<int16_t> expected = ramp(600, 3, 100);
    const std::vector<int16_t> captured = collector.samples();
    // At least two passes through the 600-sample loop.
    ASSERT_GE(captured.size(), 1200u);
    for (size_t index = 0; index < captured.size(); ++index) {
        ASSERT_EQ(captured[index], expected[index % expected.size()]) << "sample " << index;
    }
}

TEST(AudioDevice, StartingARunningDeviceKeepsTheFirstCallback)
{
    std::atomic<int> firstCalls{0};
    std::atomic<int> secondCalls{0};
    AudioDevice device(DeviceDirection::render, AudioBackendChoice::null);
    ASSERT_TRUE(device.start([&](int16_t*, uint32_t) { firstCalls.fetch_add(1); }));
    // Starting again while running still reports success, but the second callback is never called.
    EXPECT_TRUE(device.start([&](int16_t*, uint32_t) { secondCalls.fetch_add(1); }));
    std::this_thread::sleep_for(100ms);
    device.stop();
    EXPECT_GT(firstCalls.load(), 0);
    EXPECT_EQ(secondCalls.load(), 0);
}

TEST(AudioDevice, StopEndsTheCallbacksAndAStartAfterItRunsTheNewCallback)
{
    // Both directions must follow the same start and stop rules.
    for (DeviceDirection direction : {DeviceDirection::render, DeviceDirection::capture}) {
        std::atomic<int> firstCalls{0};
        std::atomic<int> secondCalls{0};
        AudioDevice device(direction, AudioBackendChoice::null);
        ASSERT_TRUE(device.start([&](int16_t*, uint32_t) { firstCalls.fetch_add(1); }));
        std::this_thread::sleep_for(50ms);
        device.stop();
        const int callsAtStop = firstCalls.load();
        EXPECT_GT(callsAtStop, 0);
        std::this_thread::sleep_for(50ms);
        // After stop returns, no further callback may run, even one already under way.
        EXPECT_EQ(firstCalls.load(), callsAtStop);

        ASSERT_TRUE(device.start([&](int16_t*, uint32_t) { secondCalls.fetch_add(1); }));
        std::this_thread::sleep_for(50ms);
        device.stop();
        EXPECT_GT(secondCalls.load(), 0);
        // The restart uses only the new callback; the old one stays silent.
        EXPECT_EQ(firstCalls.load(), callsAtStop);
    }
}

TEST(AudioDevice, DestroyingARunningDeviceEndsItsThread)
{
    std::atomic<int> calls{0};
    {
        AudioDevice device(DeviceDirection::capture, AudioBackendChoice::null);
        ASSERT_TRUE(device.start([&](int16_t*, uint32_t) { calls.fetch_add(1); }));
        std::this_thread::sleep_for(50ms);
    }
    const int callsAtDestruction = calls.load();
    EXPECT_GT(callsAtDestruction, 0);
    std::this_thread::sleep_for(50ms);
    // The destructor stops the thread, so the count does not grow once the scope has ended.
    EXPECT_EQ(calls.load(), callsAtDestruction);
}

// An idle render device renders nothing until woken; each wake gives a block at once.
TEST(NullAudioDevice, IdleRenderPausesUntilEachWakeAndResumesWhenBusy)
{
    // Cleared, because a device that saves its output never pauses (see the next test).
    const ScopedEnvironment noOutputFile("VELMORANT_NULL_OUT", std::nullopt);
    std::atomic<int> blocks{0};
    std::atomic<bool> isIdle{true};
    AudioDevice device(DeviceDirection::render, AudioBackendChoice::null);
    // The second argument is the idle predicate that the device consults.
    ASSERT_TRUE(device.start([&](int16_t*, uint32_t) { blocks.fetch_add(1); }, [&] { return isIdle.load(); }));
    ASSERT_TRUE(test::waitUntil([&] { return blocks.load() == 1; }));
    test::pumpEvents(300);
    // After its first block the idle device renders nothing for 300 ms.
    EXPECT_EQ(blocks.load(), 1);

    for (int wake = 1; wake <= 3; ++wake) {
        device.wake();
        ASSERT_TRUE(test::waitUntil([&] { return blocks.load() >= 1 + wake; }, 1000)) << wake;
    }
    test::pumpEvents(100);
    // Exactly four blocks: each of the three wakes gave one block and no more.
    EXPECT_EQ(blocks.load(), 4);

    isIdle.store(false);
    device.wake();
    // Twenty blocks of 480 frames are 200 ms of continuous rendering once the device is no longer
    // idle.
    EXPECT_TRUE(test::waitUntil([&] { return blocks.load() >= 20; }));
    // A stop reaches a paused device too.
    isIdle.store(true);
    // Waits until the count holds still over 30 ms, showing that the device paused again without a
    // wake.
    ASSERT_TRUE(test::waitUntil([&] {
        const int seen = blocks.load();
        std::this_thread::sleep_for(30ms);
        return blocks.load() == seen;
    }));
    const auto stopBegin = std::chrono::steady_clock::now();
    device.stop();
    // Stop must reach the paused thread quickly instead of waiting for a wake.
    EXPECT_LT(std::chrono::steady_clock::now() - stopBegin, 1s);
}

// The saved output is a timeline of the device's clock, so a device that saves it never pauses.
TEST(NullAudioDevice, RenderThatSavesItsOutputKeepsItsClockWhileIdle)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("out.raw"));
    const ScopedEnvironment outputFile("VELMORANT_NULL_OUT", path.toUtf8());
    std::atomic<int> blocks{0};
    AudioDevice device(DeviceDirection::render, AudioBackendChoice::null);
    // The idle predicate is always true, yet blocks keep coming because the output is being saved.
    ASSERT_TRUE(device.start([&](int16_t*, uint32_t) { blocks.fetch_add(1); }, [] { return true; }));
    EXPECT_TRUE(test::waitUntil([&] { return blocks.load() >= 20; }));
    device.stop();
    // The directory is new, so the file holds only the rendered frames: blocks × 480 frames × 4
    // bytes.
    EXPECT_EQ(QFile(path).size(), blocks.load() * 480 * 4);
}

TEST(AudioBackendChoice, ComesFromVelmorantAudio)
{
    // Only the exact strings "pulse" and "null" choose a backend; unset, empty, different case,
    // extra spaces or unknown names all give automatic.
    const std::vector<std::pair<std::optional<std::string>, AudioBackendChoice>> cases = {
        {std::nullopt, AudioBackendChoice::automatic},
        {std::string(), AudioBackendChoice::automatic},
        {std::string("pulse"), AudioBackendChoice::pulse},
        {std::string("null"), AudioBackendChoice::null},
        {std::string("Pulse "), AudioBackendChoice::automatic},
        {std::string("alsa"), AudioBackendChoice::automatic},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.value_or("(unset)"));
        ScopedEnvironment choice("VELMORANT_AUDIO", value);
        testing::internal::CaptureStderr();
        EXPECT_EQ(audioBackendChoiceFromEnvironment(), expected);
        // The captured text is thrown away; only the returned choice is checked.
        testing::internal::GetCapturedStderr();
    }
}

}  // namespace
}  // namespace vlm

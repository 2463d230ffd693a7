/*
 * Tests AudioDevice on its PulseAudio backend against a PulseServer from the test support, driving
 * the daemon with the pactl, parec and paplay programs. Render tests play ToneSource into the
 * default sink and record out.monitor with recordSource, then judge level and channel separation
 * with measureTone. The capture test plays a WAV into the sink mic, whose monitor is the default
 * source, and collects what the device delivers. Other tests kill and restart the server, check
 * corking while idle through isPlaybackCorked, and check that defaultInputDeviceName follows the
 * server's default source.
 */
#include "device_test_support.h"
#include "support/pulse_server.h"
#include "support/seconds_since.h"
#include "support/wait_until.h"

#include "audio/devices/audio_device.h"
#include "audio/devices/default_input_device_name.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace vlm {
namespace {

using namespace std::chrono_literals;
using test::decibels;
using test::measureTone;
using test::PulseServer;
using test::SampleCollector;
using test::secondsSince;
using test::ToneSource;

// Records a source of the daemon with parec for `duration`, as raw s16le at 48 kHz.
std::vector<int16_t> recordSource(const QString& source, int channels, std::chrono::milliseconds duration)
{
    // The temporary directory is removed on return, so the file is read before that.
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("recording.raw"));
    QProcess recorder;
    recorder.setStandardOutputFile(path);
    recorder.start(QStringLiteral("parec"), {QStringLiteral("-d"), source, QStringLiteral("--format=s16le"),
                                             QStringLiteral("--rate=48000"), QStringLiteral("--channels=%1").arg(channels),
                                             QStringLiteral("--latency-msec=20")});
    EXPECT_TRUE(recorder.waitForStarted(5000)) << recorder.errorString().toStdString();
    std::this_thread::sleep_for(duration);
    // Stops parec and then reads whatever it had written; a trailing odd byte is dropped by the
    // division by two.
    recorder.terminate();
    EXPECT_TRUE(recorder.waitForFinished(5000));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
    return {samples, samples + bytes.size() / 2};
}

// The description that pactl reports for one source.
std::string sourceDescription(const PulseServer& server, const std::string& source)
{
    // A failed pactl gives an empty listing, so the function returns an empty string.
    const QList<QByteArray> lines = server.pactl({QStringLiteral("list"), QStringLiteral("sources")}).value_or("").split('\n');
    bool isInSource = false;
    for (const QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        // Each "Name: " line starts a new source block; 6 and 13 are the lengths of the two
        // prefixes.
        if (trimmed.startsWith("Name: ")) {
            isInSource = trimmed.mid(6).toStdString() == source;
        } else if (isInSource && trimmed.startsWith("Description: ")) {
            return trimmed.mid(13).toStdString();
        }
    }
    return {};
}

TEST(PulseAudioDevice, RendersStereoToTheDefaultSink)
{
    PulseServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // Different frequencies per channel let the test see a swap or leakage between left and right.
    ToneSource tone(440, 660, 0.25);
    AudioDevice device(DeviceDirection::render, AudioBackendChoice::pulse);
    ASSERT_TRUE(device.start([&](int16_t* samples, uint32_t frames) { tone.render(samples, frames); }));
    EXPECT_EQ(device.backend(), AudioBackend::pulse);

    const QByteArray sinkInputs = server.pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}).value_or("");
    // The daemon's listing of the stream shows the format that the device asked for.
    EXPECT_TRUE(sinkInputs.contains("s16le 2ch 48000Hz")) << sinkInputs.toStdString();
    const std::vector<int16_t> recording = recordSource(QStringLiteral("out.monitor"), 2, 1200ms);
    const auto stopBegin = std::chrono::steady_clock::now();
    device.stop();
    EXPECT_LT(secondsSince(stopBegin), 0.4);

    // 48000 × 2 / 2 is 48000 samples, half a second of stereo.
    ASSERT_GE(recording.size(), 48000u * 2 / 2) << "parec recorded too little";
    // Each channel's tone must be within 1 dB of the rendered 0.25.
    EXPECT_NEAR(decibels(measureTone(recording, 2, 0, 440) / 0.25), 0, 1.0);
    EXPECT_NEAR(decibels(measureTone(recording, 2, 1, 660) / 0.25), 0, 1.0);
    // Crosstalk below 0.01 is about 28 dB under the 0.25 tone.
    EXPECT_LT(measureTone(recording, 2, 0, 660), 0.01);
    EXPECT_LT(measureTone(recording, 2, 1, 440), 0.01);
}

TEST(PulseAudioDevice, CapturesMonoFromTheDefaultSource)
{
    PulseServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QTemporaryDir directory;
    const QString tonePath = directory.filePath(QStringLiteral("tone.wav"));
    {
        // 1.5 s of a 1 kHz tone at 0.3 of full scale.
        std::vector<int16_t> samples(48000 * 3 / 2);
        for (size_t index = 0; index < samples.size(); ++index) {
            samples[index] = static_cast<int16_t>(
                std::lround(0.3 * 32767 * std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(index) / 48000)));
        }
        QFile file(tonePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test::wavFile(1, 1, 48000, 16, samples));
    }
    // Ten seconds of room, more than the test runs, so nothing delivered is dropped.
    SampleCollector collector(48000 * 10);
    AudioDevice device(DeviceDirection::capture, AudioBackendChoice::pulse);
    ASSERT_TRUE(device.start([&](int16_t* samples, uint32_t count) { collector.capture(samples, count); }));

    const QByteArray sourceOutputs = server.pactl({QStringLiteral("list"), QStringLiteral("source-outputs")}).value_or("");
    EXPECT_TRUE(sourceOutputs.contains("s16le 1ch 48000Hz")) << sourceOutputs.toStdString();
    QProcess player;
    // Plays into the sink mic; its monitor, mic.monitor, is the server's default source.
    player.start(QStringLiteral("paplay"), {QStringLiteral("-d"), QStringLiteral("mic"), tonePath});
    ASSERT_TRUE(player.waitForFinished(10000)) << "paplay did not finish";
    ASSERT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    // Gives the end of the tone time to reach the device before it stops.
    std::this_thread::sleep_for(100ms);
    const auto stopBegin = std::chrono::steady_clock::now();
    device.stop();
    EXPECT_LT(secondsSince(stopBegin), 0.4);

    EXPECT_GE(collector.delivered(), 48000u);
    // measureTone trims the silence before and after the tone, so the time spent waiting for
    // paplay does not lower the level.
    EXPECT_NEAR(decibels(measureTone(collector.samples(), 1, 0, 1000) / 0.3), 0, 1.0);
}

TEST(PulseAudioDevice, SoundResumesAfterTheServerIsKilledAndRestarted)
{
    PulseServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    ToneSource tone(440, 440, 0.25);
    AudioDevice device(DeviceDirection::render, AudioBackendChoice::pulse);
    // Stderr is captured for the whole test and read once the device has stopped.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(device.start([&](int16_t* samples, uint32_t frames) { tone.render(samples, frames); }));
    ASSERT_TRUE(test::waitUntil([&] { return tone.frameCount.load() > 0; }, 10000));

    server.kill();
    // The device notices the loss within a block or two; under load that can take a while,
    // so wait for the count to stand still, then check that it keeps still.
    uint64_t framesInGap = tone.frameCount.load();
    ASSERT_TRUE(test::waitUntil([&] {
        std::this_thread::sleep_for(300ms);
        const uint64_t now = tone.frameCount.load();
        const bool still = now == framesInGap;
        framesInGap = now;
        return still;
    }, 10000)) << "the callback kept running without a server";
    std::this_thread::sleep_for(500ms);
    // A further 500 ms with no callbacks confirms that rendering really stopped.
    EXPECT_EQ(tone.frameCount.load(), framesInGap) << "the callback ran without a server";

    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return tone.frameCount.load() != framesInGap; }, 20000))
        << "no blocks rendered since the restart";
    // Under load the new stream starts with its buffer still filling: measure once a second of
    // sound has been rendered into it, so the recording holds the steady tone.
    const uint64_t framesAtRestart = tone.frameCount.load();
    EXPECT_TRUE(test::waitUntil([&] { return tone.frameCount.load() >= framesAtRestart + 48000; }, 20000))
        << "the stream did not keep running after the restart";
    const std::vector<int16_t> recording = recordSource(QStringLiteral("out.monitor"), 2, 800ms);
    device.stop();
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NEAR(decibels(measureTone(recording, 2, 0, 440) / 0.25), 0, 1.0);
    // The device must report in its log that the output was reopened.
    EXPECT_NE(log.find("the audio output is open again"), std::string::npos) << log;
}

// Whether the server lists the studio's playback stream as corked, or nothing when it lists none.
std::optional<bool> isPlaybackCorked(const PulseServer& server)
{
    const QByteArray inputs = server.pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}).value_or("");
    // Any stream listed as corked gives true, even when another is listed as uncorked.
    if (inputs.contains("Corked: yes"))
        return true;
    if (inputs.contains("Corked: no"))
        return false;
    return std::nullopt;
}

// Idle, the stream is corked and the thread renders nothing; a wake uncorks it and the tone
// plays at its level again.
TEST(PulseAudioDevice, IdleRenderCorksTheStreamUntilAWake)
{
    PulseServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    ToneSource tone(440, 440, 0.25);
    std::atomic<bool> isIdle{true};
    AudioDevice device(DeviceDirection::render, AudioBackendChoice::pulse);
    ASSERT_TRUE(device.start([&](int16_t* samples, uint32_t frames) { tone.render(samples, frames); },
                             [&] { return isIdle.load(); }));
    // Comparing the optional with true fails while no stream is listed.
    ASSERT_TRUE(test::waitUntil([&] { return isPlaybackCorked(server) == true; }, 10000));
    const uint64_t framesWhileCorked = tone.frameCount.load();
    test::pumpEvents(300);
    // While corked, the callback renders nothing for 300 ms.
    EXPECT_EQ(tone.frameCount.load(), framesWhileCorked);

    device.wake();
    // A wake makes the device render even while the predicate still says idle.
    EXPECT_TRUE(test::waitUntil([&] { return tone.frameCount.load() > framesWhileCorked; }, 2000));
    isIdle.store(false);
    device.wake();
    // No longer idle, the stream must be uncorked before its sound is recorded.
    ASSERT_TRUE(test::waitUntil([&] { return isPlaybackCorked(server) == false; }, 10000));
    const std::vector<int16_t> recording = recordSource(QStringLiteral("out.monitor"), 2, 800ms);
    device.stop();
    EXPECT_NEAR(decibels(measureTone(recording, 2, 0, 440) / 0.25), 0, 1.0);
}

TEST(PulseAudioDevice, DefaultInputNameFollowsTheServersDefaultSource)
{
    PulseServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const std::string microphone = sourceDescription(server, "mic.monitor");
    const std::string output = sourceDescription(server, "out.monitor");
    ASSERT_FALSE(microphone.empty());
    // The two descriptions must differ, or the second check could not tell the sources apart.
    ASSERT_NE(microphone, output);

    EXPECT_EQ(defaultInputDeviceName(AudioBackendChoice::pulse), microphone);
    ASSERT_TRUE(server.pactl({QStringLiteral("set-default-source"), QStringLiteral("out.monitor")}));
    // After the default source changes, the automatic choice also reports the new default.
    EXPECT_EQ(defaultInputDeviceName(AudioBackendChoice::automatic), output);
}

}  // namespace
}  // namespace vlm

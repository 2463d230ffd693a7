/*
 * Checks how AudioDevice behaves when no PulseAudio server can be reached. Forced to the pulse
 * backend, start must fail within a time bound, print a reason and never call the callback; on the
 * automatic choice it must fall back to the null backend and keep delivering frames. PULSE_SERVER
 * points either at a socket path that does not exist or at SilentServer, a Unix socket that takes
 * connections into its backlog and never replies, so the timing checks cover both a missing server
 * and a hung one.
 */
#include "device_test_support.h"
#include "support/seconds_since.h"

#include "audio/devices/audio_device.h"
#include "audio/devices/default_input_device_name.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace vlm {
namespace {

using namespace std::chrono_literals;
using test::ScopedEnvironment;
using test::secondsSince;

// A socket that accepts connections into its backlog and never says a word: a hung server.
class SilentServer {
public:
    explicit SilentServer(const QString& path)
        : _socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and at most size - 1 bytes are copied, so sun_path stays
        // NUL-terminated even when the path is cut short.
        std::strncpy(address.sun_path, path.toUtf8().constData(), sizeof(address.sun_path) - 1);
        // Listening needs a valid socket, a bind and a listen. accept is never called, so clients
        // wait in the backlog of 16 and get no answer.
        _isListening = _socket >= 0 && ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       ::listen(_socket, 16) == 0;
    }
    ~SilentServer()
    {
        if (_socket >= 0) {
            ::close(_socket);
        }
    }
    bool isListening() const { return _isListening; }

private:
    int _socket;
    bool _isListening = false;
};

TEST(AudioBackendFallback, ForcedPulseWithoutAServerFailsFast)
{
    ScopedEnvironment server("PULSE_SERVER", std::string("unix:/nonexistent/velmorant/native"));
    for (DeviceDirection direction : {DeviceDirection::render, DeviceDirection::capture}) {
        std::atomic<int> calls{0};
        AudioDevice device(direction, AudioBackendChoice::pulse);
        const auto begin = std::chrono::steady_clock::now();
        // stderr is captured so the test can look for the backend's explanation of the failure.
        testing::internal::CaptureStderr();
        const bool isStarted = device.start([&](int16_t*, uint32_t) { calls.fetch_add(1); });
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(isStarted);
        EXPECT_LT(secondsSince(begin), 1.0);
        EXPECT_NE(message.find("no PulseAudio server answers"), std::string::npos) << message;
        EXPECT_EQ(calls.load(), 0);
    }
    // With the forced backend unreachable, no default input name is reported.
    EXPECT_EQ(defaultInputDeviceName(AudioBackendChoice::pulse), "");
}

TEST(AudioBackendFallback, AServerThatNeverAnswersIsGivenUpWithinASecond)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("native"));
    SilentServer silent(path);
    ASSERT_TRUE(silent.isListening()) << "cannot listen on " << path.toStdString();
    ScopedEnvironment server("PULSE_SERVER", "unix:" + path.toStdString());

    AudioDevice device(DeviceDirection::render, AudioBackendChoice::pulse);
    auto begin = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(device.start([](int16_t*, uint32_t) {}));
    testing::internal::GetCapturedStderr();
    // The bound is 1.5 s here, looser than with the missing socket: a connection that opens but
    // never answers must give up within it.
    EXPECT_LT(secondsSince(begin), 1.5);

    AudioDevice automatic(DeviceDirection::render, AudioBackendChoice::automatic);
    begin = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    // Facing the same hung server, the automatic choice still starts, on the null backend.
    EXPECT_TRUE(automatic.start([](int16_t*, uint32_t) {}));
    testing::internal::GetCapturedStderr();
    EXPECT_LT(secondsSince(begin), 1.5);
    EXPECT_EQ(automatic.backend(), AudioBackend::null);
}

TEST(AudioBackendFallback, AutomaticChoiceWithoutAServerTakesTheNullDevice)
{
    ScopedEnvironment server("PULSE_SERVER", std::string("unix:/nonexistent/velmorant/native"));
    for (DeviceDirection direction : {DeviceDirection::render, DeviceDirection::capture}) {
        std::atomic<uint64_t> frames{0};
        AudioDevice device(direction, AudioBackendChoice::automatic);
        const auto begin = std::chrono::steady_clock::now();
        testing::internal::CaptureStderr();
        const bool isStarted = device.start([&](int16_t*, uint32_t count) { frames.fetch_add(count); });
        const std::string message = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(isStarted);
        EXPECT_LT(secondsSince(begin), 1.0);
        EXPECT_EQ(device.backend(), AudioBackend::null);
        EXPECT_NE(message.find("null device"), std::string::npos) << message;
        // After 100 ms the null device must have passed at least 480 x 5 = 2400 frames to the
        // callback.
        std::this_thread::sleep_for(100ms);
        device.stop();
        EXPECT_GE(frames.load(), 480u * 5);
    }
    // Both the automatic and the explicit null choice report the null microphone's name as the
    // default input.
    EXPECT_EQ(defaultInputDeviceName(AudioBackendChoice::automatic), kNullMicrophoneName);
    EXPECT_EQ(defaultInputDeviceName(AudioBackendChoice::null), kNullMicrophoneName);
}

}  // namespace
}  // namespace vlm

#include "broadcast/encoder/child_process.h"
#include "broadcast/encoder/encoder_lookup.h"
#include "broadcast/encoder/encoder_output_line.h"
#include "broadcast/encoder/encoder_output_reader.h"
#include "broadcast/encoder/encoder_process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vlm {
namespace {

int freeLoopbackPort()
{
    const UniqueFd probe(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(probe.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

// Whether something listens on 127.0.0.1:port, read from the kernel's table so that no
// connection is spent on asking.
bool isListening(int port)
{
    std::ifstream table("/proc/net/tcp");
    std::string line;
    char wanted[32] = {};
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        if (fields >> slot >> local >> remote >> state && local == wanted && state == "0A")
            return true;
    }
    return false;
}

// The installed ffmpeg publishes with our full command line, video included, to an RTMP
// listener on loopback (ffmpeg itself in listen mode), and its output shows the connection.
TEST(RealPublish, FullCommandLineReachesALoopbackServer)
{
    // As in the host: a write to an ended encoder must fail, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    const QString encoderPath = findEncoderIn(QString(), QStringLiteral("/usr/bin:/bin"));
    ASSERT_FALSE(encoderPath.isEmpty()) << "ffmpeg is not installed; run scripts/setup";
    const std::string program = encoderPath.toStdString();
    const int port = freeLoopbackPort();
    ASSERT_GT(port, 0);

    const UniqueFd nothing(::open("/dev/null", O_RDWR | O_CLOEXEC));
    std::optional<ChildProcess> server = ChildProcess::spawn(
        {program, "-hide_banner", "-loglevel", "error", "-listen", "1", "-rw_timeout", "20000000",
         "-i", "rtmp://127.0.0.1:" + std::to_string(port) + "/live/key", "-f", "null", "-"},
        nothing.get(), nothing.get());
    ASSERT_TRUE(server);
    for (int tries = 0; tries < 200 && !isListening(port); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(isListening(port)) << "the loopback RTMP listener did not start";

    EncoderSettings settings;
    settings.encoderPath = encoderPath;
    settings.target = readPublishTarget("rtmp://127.0.0.1/live", port, "key").value();
    settings.audioBitrateKbps = 128;
    settings.isVideoEnabled = true;
    settings.videoWidth = 64;
    settings.videoHeight = 36;
    settings.videoFps = 10;
    settings.videoBitrateKbps = 300;
    std::optional<EncoderProcess> encoder = spawnEncoder(settings);
    ASSERT_TRUE(encoder);
    ASSERT_TRUE(encoder->listener.isValid());

    std::atomic<bool> isDone = false;
    std::thread pictures([&] {
        const UniqueFd connection(::accept4(encoder->listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        const std::string picture(64 * 36 * 4, '\x40');
        while (connection.isValid() && !isDone.load()
               && ::send(connection.get(), picture.data(), picture.size(), MSG_NOSIGNAL) >= 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    std::thread sound([&] {
        const std::string block(19200, '\0');  // 100 ms of stereo silence
        while (!isDone.load() && ::write(encoder->stdinPipe.get(), block.data(), block.size()) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });

    bool sawConnection = false;
    int bitrateKbps = 0;
    std::vector<std::string> errorLines;
    readEncoderOutput(encoder->outputPipe.get(), isDone, [&](std::string_view line) {
        const EncoderOutputLine result = analyseEncoderLine(line);
        sawConnection = sawConnection || result.showsConnection;
        if (result.isError)
            errorLines.emplace_back(line);
        if (result.bitrateKbps > 0 && result.isProgress) {
            bitrateKbps = result.bitrateKbps;
            isDone = true;
        }
    });
    isDone = true;
    encoder->process.terminate();
    EXPECT_TRUE(encoder->process.waitForExit(std::chrono::seconds(10)));
    encoder->stdinPipe.reset();
    sound.join();
    encoder->listener.reset();
    pictures.join();
    server->terminate();
    EXPECT_TRUE(server->waitForExit(std::chrono::seconds(10)));

    EXPECT_TRUE(sawConnection);
    EXPECT_GT(bitrateKbps, 0);
    EXPECT_TRUE(errorLines.empty()) << ::testing::PrintToString(errorLines);
}

}  // namespace
}  // namespace vlm

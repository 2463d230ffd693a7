#include "broadcast/encoder/encoder_lookup.h"
#include "broadcast/encoder/encoder_output_line.h"
#include "broadcast/encoder/encoder_output_reader.h"
#include "broadcast/encoder/encoder_process.h"
#include "broadcast/publish/secret_mask.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vlm {
namespace {

struct RealRun {
    std::vector<std::string> errorLines;
    std::vector<std::string> allLines;
    std::optional<ChildExitStatus> status;
};

// Feeds a little silence (and, with video, a few pictures) so the encoder sets up its inputs
// before it opens the output, then collects its masked output until it ends.
RealRun runRealEncoder(const EncoderSettings& settings)
{
    RealRun run;
    std::optional<EncoderProcess> process = spawnEncoder(settings);
    if (!process) {
        ADD_FAILURE() << "the encoder did not start";
        return run;
    }

    std::thread pictureServer;
    if (process->listener.isValid()) {
        pictureServer = std::thread([&process, &settings] {
            const UniqueFd connection(::accept4(process->listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
            const std::string picture(static_cast<std::size_t>(settings.videoWidth * settings.videoHeight * 4), '\x40');
            for (int index = 0; connection.isValid() && index < 10; ++index) {
                if (::send(connection.get(), picture.data(), picture.size(), MSG_NOSIGNAL) < 0)
                    break;
            }
        });
    }

    EXPECT_EQ(::fcntl(process->stdinPipe.get(), F_SETFL, O_NONBLOCK), 0);
    const std::string silence(48000, '\0');
    [[maybe_unused]] const auto written = ::write(process->stdinPipe.get(), silence.data(), silence.size());
    process->stdinPipe.reset();

    const SecretMask mask(settings.target.serverUrl, settings.target.streamKey);
    std::atomic<bool> stopRequested = false;
    readEncoderOutput(process->outputPipe.get(), stopRequested, [&](std::string_view line) {
        run.allLines.push_back(mask.apply(line));
        if (analyseEncoderLine(line).logSeverity() == "ERROR")
            run.errorLines.push_back(mask.apply(line));
    });
    run.status = process->process.waitForExit(std::chrono::seconds(20));
    if (pictureServer.joinable())
        pictureServer.join();
    return run;
}

void expectRefusedWithoutSecrets(const RealRun& run)
{
    ASSERT_TRUE(run.status);
    EXPECT_NE(run.status->exitCode, 0);
    ASSERT_FALSE(run.errorLines.empty()) << ::testing::PrintToString(run.allLines);
    EXPECT_NE(run.errorLines.back().find("Connection refused"), std::string::npos) << run.errorLines.back();
    for (const std::string& line : run.allLines) {
        EXPECT_EQ(line.find("S3CRET"), std::string::npos) << line;
        EXPECT_EQ(line.find("Unrecognized option"), std::string::npos) << line;
        EXPECT_EQ(line.find("Option not found"), std::string::npos) << line;
        EXPECT_EQ(line.find("Unknown encoder"), std::string::npos) << line;
    }
}

EncoderSettings unreachableSettings()
{
    EncoderSettings settings;
    settings.encoderPath = findEncoderIn(QString(), QStringLiteral("/usr/bin:/bin"));
    settings.target = readPublishTarget("rtmp://viewer:S3CRETPW@127.0.0.1:1/live", 1935, "S3CRETKEY").value();
    settings.audioBitrateKbps = 128;
    return settings;
}

// The installed ffmpeg started with our command line against a port where nothing listens:
// it must accept every option, fail on the connection, and that failure must come out as an
// error line without the secrets.
TEST(RealEncoder, UnreachableServerGivesAMaskedErrorLine)
{
    EncoderSettings settings = unreachableSettings();
    ASSERT_FALSE(settings.encoderPath.isEmpty()) << "ffmpeg is not installed; run scripts/setup";
    settings.isStereo = false;
    expectRefusedWithoutSecrets(runRealEncoder(settings));
}

TEST(RealEncoder, VideoInputsAreAcceptedUpToTheConnection)
{
    EncoderSettings settings = unreachableSettings();
    ASSERT_FALSE(settings.encoderPath.isEmpty()) << "ffmpeg is not installed; run scripts/setup";
    settings.isVideoEnabled = true;
    settings.videoWidth = 64;
    settings.videoHeight = 36;
    settings.videoFps = 10;
    settings.videoBitrateKbps = 300;
    expectRefusedWithoutSecrets(runRealEncoder(settings));
}

}  // namespace
}  // namespace vlm

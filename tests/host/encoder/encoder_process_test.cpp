#include "fake_encoder.h"

#include "broadcast/encoder/encoder_process.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vlm {
namespace {

std::string readAll(int descriptor)
{
    std::string text;
    char buffer[512];
    ssize_t count = 0;
    while ((count = ::read(descriptor, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(count));
    return text;
}

int openDescriptorCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

EncoderSettings settingsFor(const QString& encoderPath)
{
    EncoderSettings settings;
    settings.encoderPath = encoderPath;
    settings.target = readPublishTarget("rtmp://127.0.0.1/live", 1935, "k").value();
    settings.audioBitrateKbps = 128;
    return settings;
}

TEST(EncoderProcessStart, ChildGetsOnlyItsPipesAsStandardDescriptors)
{
    QTemporaryDir folder;
    const test::FakeEncoder encoder(folder.path(), {.outputText = "done\n", .exitCode = 0});
    // A descriptor opened without close-on-exec, as some library might, must still not leak.
    const int stray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 0);

    std::optional<EncoderProcess> process = spawnEncoder(settingsFor(encoder.path()));
    ::close(stray);
    ASSERT_TRUE(process);
    EXPECT_EQ(readAll(process->outputPipe.get()), "done\n");
    ASSERT_TRUE(process->process.waitForExit(std::chrono::seconds(10)));

    const std::vector<std::string> descriptors = encoder.recordedDescriptors();
    ASSERT_EQ(descriptors.size(), 3u) << ::testing::PrintToString(descriptors);
    EXPECT_TRUE(descriptors[0].starts_with("0 -> pipe:")) << descriptors[0];
    EXPECT_TRUE(descriptors[1].starts_with("1 -> pipe:")) << descriptors[1];
    // Standard output and standard error share the one output pipe.
    EXPECT_EQ(descriptors[2].substr(1), descriptors[1].substr(1));
    EXPECT_NE(descriptors[0].substr(1), descriptors[1].substr(1));
}

TEST(EncoderProcessStart, StandardInputReachesTheEncoderAndItsEndIsSeen)
{
    QTemporaryDir folder;
    const test::FakeEncoder encoder(folder.path(), {.outputText = "late line\n", .exitCode = 7, .listsOpenH264 = false, .recordsInput = true});
    std::optional<EncoderProcess> process = spawnEncoder(settingsFor(encoder.path()));
    ASSERT_TRUE(process);

    const std::string pcm("\x01\x00\xff\x7f\x00\x80", 6);
    ASSERT_EQ(::write(process->stdinPipe.get(), pcm.data(), pcm.size()), static_cast<ssize_t>(pcm.size()));
    process->stdinPipe.reset();

    // The output ends only when the encoder has ended: the host holds no write end of its own.
    EXPECT_EQ(readAll(process->outputPipe.get()), "late line\n");
    const std::optional<ChildExitStatus> status = process->process.waitForExit(std::chrono::seconds(10));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->exitCode, 7);
    EXPECT_FALSE(status->wasSignalled());
    EXPECT_EQ(encoder.recordedInput(), pcm);
}

TEST(EncoderProcessStart, MissingEncoderFailsAndLeavesNothingOpen)
{
    QTemporaryDir folder;
    const int before = openDescriptorCount();
    for (const bool isVideoEnabled : {false, true}) {
        EncoderSettings settings = settingsFor(folder.path() + QStringLiteral("/ffmpeg"));
        settings.isVideoEnabled = isVideoEnabled;
        settings.videoWidth = 640;
        settings.videoHeight = 360;
        settings.videoFps = 24;
        EXPECT_FALSE(spawnEncoder(settings)) << "video " << isVideoEnabled;
    }
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(EncoderProcessEnd, TerminateEndsAHungEncoderAndWaitReapsIt)
{
    QTemporaryDir folder;
    // Reads its input for ever: it ends only when it is ended.
    const test::FakeEncoder encoder(folder.path(), {.outputText = {}, .exitCode = 0, .listsOpenH264 = false, .recordsInput = true});
    std::optional<EncoderProcess> process = spawnEncoder(settingsFor(encoder.path()));
    ASSERT_TRUE(process);
    const pid_t processId = process->process.processId();

    EXPECT_FALSE(process->process.waitForExit(std::chrono::milliseconds(200)));
    EXPECT_TRUE(process->process.terminate());
    const std::optional<ChildExitStatus> status = process->process.waitForExit(std::chrono::seconds(10));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->signalNumber, SIGKILL);
    // Reaped: no zombie is left under this pid.
    EXPECT_EQ(::waitpid(processId, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_FALSE(process->process.terminate());
}

TEST(EncoderProcessEnd, DroppingARunningEncoderEndsAndReapsIt)
{
    QTemporaryDir folder;
    const test::FakeEncoder encoder(folder.path(), {.outputText = {}, .exitCode = 0, .listsOpenH264 = false, .recordsInput = true});
    pid_t processId = -1;
    {
        std::optional<EncoderProcess> process = spawnEncoder(settingsFor(encoder.path()));
        ASSERT_TRUE(process);
        processId = process->process.processId();
    }
    EXPECT_EQ(::waitpid(processId, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(EncoderProcessEnd, TerminateFromAnotherThreadWakesTheWaiter)
{
    QTemporaryDir folder;
    const test::FakeEncoder encoder(folder.path(), {.outputText = {}, .exitCode = 0, .listsOpenH264 = false, .recordsInput = true});
    std::optional<EncoderProcess> process = spawnEncoder(settingsFor(encoder.path()));
    ASSERT_TRUE(process);

    std::optional<ChildExitStatus> status;
    std::thread waiter([&] { status = process->process.waitForExit(std::chrono::seconds(30)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(process->process.terminate());
    waiter.join();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->signalNumber, SIGKILL);
}

}  // namespace
}  // namespace vlm

/*
 * Tests writeWhole and writeWholeAt, which write a whole byte span and report a WholeWrite holding
 * the bytes written, an errno value and isComplete. A writer thread sends a payload through a pipe
 * cut down to 4096 bytes while the test thread reads it back. Per case, the pipe is made
 * non-blocking or the writer is hit by SIGUSR1 after each read, so short writes, EAGAIN and EINTR
 * happen along the way. The two guard classes change signal handling only while they are alive.
 * Later tests cover a reader that hangs up, descriptors that refuse writes, and a positioned
 * write.
 */
#include "platform/unique_fd.h"
#include "platform/whole_write.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <pthread.h>
#include <span>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vlm {
namespace {

// Incremented by the handler; the interrupting cases check it is above zero, so they fail if no
// signal was ever handled.
std::atomic<int> signalsSeen{0};

void countSignal(int)
{
    signalsSeen.fetch_add(1);
}

// Installs a handler that interrupts system calls (no SA_RESTART) for the test's length.
class InterruptingSignal {
public:
    InterruptingSignal()
    {
        struct sigaction action = {};
        action.sa_handler = countSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        // The old action saved here is put back by the destructor, so later tests see SIGUSR1
        // handled as before.
        sigaction(SIGUSR1, &action, &_previous);
    }
    ~InterruptingSignal() { sigaction(SIGUSR1, &_previous, nullptr); }
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;

private:
    struct sigaction _previous = {};
};

// While alive, SIGPIPE is ignored, so writing to a pipe with no reader fails with EPIPE instead of
// ending the process.
class IgnoredBrokenPipe {
public:
    IgnoredBrokenPipe() { _previous = std::signal(SIGPIPE, SIG_IGN); }
    ~IgnoredBrokenPipe() { std::signal(SIGPIPE, _previous); }
    IgnoredBrokenPipe(const IgnoredBrokenPipe&) = delete;
    IgnoredBrokenPipe& operator=(const IgnoredBrokenPipe&) = delete;

private:
    void (*_previous)(int) = nullptr;
};

// Several times a pipe's capacity, with no byte repeating in step with it, so a lost, doubled
// or reordered piece shows.
std::vector<std::byte> payload()
{
    // Just over 3 MiB; the extra 7 bytes keep the length from being a multiple of the 4096-byte
    // pipe or the 1024-byte read chunk, so the last piece is partial.
    std::vector<std::byte> bytes(3 * 1024 * 1024 + 7);
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<std::byte>((index * 2654435761u) >> 13);
    return bytes;
}

Pipe smallPipe()
{
    std::optional<Pipe> pipe = createPipe();
    EXPECT_TRUE(pipe.has_value());
    // The smallest capacity the kernel gives, so the writer fills it over and over.
    ::fcntl(pipe->writeEnd.get(), F_SETPIPE_SZ, 4096);
    return std::move(*pipe);
}

struct ReaderCase {
    const char* name;
    bool isNonBlocking;
    bool interruptsWriter;
};

TEST(WholeWrite, EveryByteArrivesInOrderWhateverStopsTheWriterOnTheWay)
{
    const ReaderCase cases[] = {
        {"a full non-blocking pipe (short writes, EAGAIN)", true, false},
        {"a blocking pipe whose writer is hit by signals (short writes, EINTR)", false, true},
        {"a non-blocking pipe whose writer is hit by signals", true, true},
    };
    const InterruptingSignal interrupting;
    const std::vector<std::byte> sent = payload();
    for (const ReaderCase& readerCase : cases) {
        SCOPED_TRACE(readerCase.name);
        Pipe pipe = smallPipe();
        if (readerCase.isNonBlocking)
            ::fcntl(pipe.writeEnd.get(), F_SETFL, ::fcntl(pipe.writeEnd.get(), F_GETFL) | O_NONBLOCK);
        signalsSeen = 0;
        WholeWrite result;
        std::atomic<bool> isWriting{true};
        std::thread writer([&]() {
            result = writeWhole(pipe.writeEnd.get(), sent);
            isWriting = false;
            // The reader sees the end of the stream however the write ended.
            pipe.writeEnd.reset();
        });
        std::vector<std::byte> received;
        std::byte chunk[1024];
        while (true) {
            // EINTR is retried. A count of 0 means the only write end has closed, which happens
            // once the writer thread resets it.
            const ssize_t count = ::read(pipe.readEnd.get(), chunk, sizeof chunk);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            received.insert(received.end(), chunk, chunk + count);
            // One signal per chunk read, so the writer is interrupted again and again while the
            // pipe refills.
            if (readerCase.interruptsWriter && isWriting)
                pthread_kill(writer.native_handle(), SIGUSR1);
        }
        writer.join();
        EXPECT_TRUE(result.isComplete()) << "error " << result.error;
        EXPECT_EQ(result.error, 0);
        EXPECT_EQ(result.written, sent.size());
        EXPECT_TRUE(received == sent);
        if (readerCase.interruptsWriter) {
            EXPECT_GT(signalsSeen.load(), 0);
        }
    }
}

TEST(WholeWrite, AReaderThatGoesAwayIsAnErrorWithTheBytesThatGotThrough)
{
    // The reader takes at least 10000 bytes, then closes the only read end, and the writer's next
    // write fails with EPIPE. So written must lie between what was read and the full payload.
    constexpr std::size_t kTakenBeforeHangUp = 10000;
    const IgnoredBrokenPipe ignored;
    const std::vector<std::byte> sent = payload();
    Pipe pipe = smallPipe();
    std::thread reader([&pipe]() {
        std::byte chunk[1000];
        // Takes a little of the stream, then hangs up mid-way.
        for (std::size_t taken = 0; taken < kTakenBeforeHangUp;) {
            const ssize_t count = ::read(pipe.readEnd.get(), chunk, sizeof chunk);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            taken += static_cast<std::size_t>(count);
        }
        pipe.readEnd.reset();
    });
    const WholeWrite result = writeWhole(pipe.writeEnd.get(), sent);
    pipe.writeEnd.reset();
    reader.join();
    EXPECT_FALSE(result.isComplete());
    EXPECT_EQ(result.error, EPIPE);
    EXPECT_GE(result.written, kTakenBeforeHangUp);
    EXPECT_LT(result.written, sent.size());
}

TEST(WholeWrite, ADescriptorThatTakesNothingIsAnError)
{
    // Each case passes one byte. Both descriptors fail with EBADF before anything is written, so
    // written stays 0.
    const std::byte one[1] = {std::byte{1}};
    struct Case {
        const char* name;
        int descriptor;
        int error;
    };
    UniqueFd readOnly(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const Case cases[] = {
        {"closed descriptor", -1, EBADF},
        {"read-only descriptor", readOnly.get(), EBADF},
    };
    for (const Case& writeCase : cases) {
        SCOPED_TRACE(writeCase.name);
        const WholeWrite result = writeWhole(writeCase.descriptor, one);
        EXPECT_FALSE(result.isComplete());
        EXPECT_EQ(result.error, writeCase.error);
        EXPECT_EQ(result.written, 0u);
    }
}

TEST(WholeWrite, AtAPositionWritesThereAndLeavesTheOffsetAlone)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.write("0123456789"), 10);
    ASSERT_TRUE(file.flush());
    const int descriptor = file.handle();
    // The offset is set to 3 before the write at position 6, so a write that used or moved the
    // shared offset would show. pread then reads back without moving it.
    ASSERT_EQ(::lseek(descriptor, 3, SEEK_SET), 3);
    const char patch[] = {'a', 'b', 'c'};
    const WholeWrite result = writeWholeAt(descriptor, std::as_bytes(std::span(patch)), 6);
    EXPECT_TRUE(result.isComplete());
    EXPECT_EQ(result.written, 3u);
    EXPECT_EQ(::lseek(descriptor, 0, SEEK_CUR), 3);
    char contents[11] = {};
    ASSERT_EQ(::pread(descriptor, contents, 10, 0), 10);
    EXPECT_STREQ(contents, "012345abc9");
}

}  // namespace
}  // namespace vlm

/*
 * Tests the loopback video server, which streams raw pictures from a VideoFrameSlot to one TCP
 * client, the encoder. ServerRun builds a listener and a server, calls run() on its own thread and
 * records how and when the run ended. PictureClient stands in for the encoder and rebuilds
 * pictures from the byte stream. Tests offer solid-colour frames to the slot and check timing
 * against the frame rate: a new picture goes out at once, the last one repeats each empty
 * interval, and black starts half a second after connecting when nothing was offered. Others cover
 * size mismatches, the sent-picture observer, turning away other processes, timeouts, lost
 * connections and prompt stops.
 */
#include "picture_client.h"

#include "broadcast/video/loopback_listener.h"
#include "broadcast/video/loopback_video_server.h"
#include "support/wait_until.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace vlm {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::PictureClient;

constexpr int smallWidth = 64;
constexpr int smallHeight = 36;
// 64 × 36 pixels of 4 bytes each gives 9216 bytes per picture.
constexpr std::size_t smallBytes = smallWidth * smallHeight * 4;

// Builds a width × height frame of one repeated RGBA pixel; for 64 × 36 that is 2304 copies, 9216
// bytes, handed to VideoFrame::adopt.
SharedVideoFrame solid(int width, int height, std::array<std::uint8_t, 4> pixel)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int index = 0; index < width * height; ++index)
        bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    return VideoFrame::adopt(std::move(bytes), width, height);
}

constexpr std::array<std::uint8_t, 4> red = {255, 0, 0, 255};
constexpr std::array<std::uint8_t, 4> green = {0, 255, 0, 255};
constexpr std::array<std::uint8_t, 4> blue = {0, 0, 255, 255};
// Alpha is 0 too, and the server's black pictures are expected to match these bytes exactly.
constexpr std::array<std::uint8_t, 4> black = {0, 0, 0, 0};

// One server on its own thread, as a session runs it for an attempt.
class ServerRun {
public:
    // encoder defaults to this process, so the test's own PictureClient is served as the encoder.
    ServerRun(VideoFrameSlot& slot, int fps, LoopbackVideoTimings timings = {}, pid_t encoder = ::getpid())
        : _listener(createLoopbackListener()),
          _server(_listener ? _listener->socket.get() : -1, slot, fps, encoder, timings),
          _thread([this] {
              _end = _server.run();
              _endedAt = Clock::now();
              _hasEnded = true;
          })
    {
    }

    ~ServerRun()
    {
        // The stop is requested before joining so that a run still waiting or sending returns;
        // after stopAndJoin the thread is no longer joinable and the join is skipped.
        _server.requestStop();
        if (_thread.joinable())
            _thread.join();
    }

    std::uint16_t port() const { return _listener ? _listener->port : 0; }
    bool hasEnded() const { return _hasEnded; }

    // How long a stop takes from the request until run() has returned.
    Clock::duration stopAndJoin()
    {
        const Clock::time_point asked = Clock::now();
        _server.requestStop();
        _thread.join();
        // _endedAt was written by the thread before it returned, and the join makes that write
        // visible here.
        return _endedAt - asked;
    }

    bool waitForEnd(std::chrono::milliseconds timeout)
    {
        return test::waitUntil([this] { return _hasEnded.load(); }, static_cast<int>(timeout.count()));
    }

    LoopbackVideoEnd end() const { return _end; }
    Clock::time_point endedAt() const { return _endedAt; }

private:
    std::optional<LoopbackListener> _listener;
    LoopbackVideoServer _server;
    // _end and _endedAt are written before _hasEnded is set, so a caller that saw _hasEnded true
    // reads them complete.
    LoopbackVideoEnd _end = LoopbackVideoEnd::stopped;
    Clock::time_point _endedAt;
    std::atomic<bool> _hasEnded = false;
    std::thread _thread;
};

TEST(LoopbackVideoServer, IntervalFollowsTheFrameRate)
{
    // Intervals are 1000 ms divided by the rate and truncated, as 24 fps giving 41 ms shows; zero
    // and negative rates get the fixed 42 ms the test expects.
    const std::pair<int, int> cases[] = {{24, 41}, {30, 33}, {25, 40}, {60, 16}, {0, 42}, {-5, 42}};
    for (const auto& [fps, milliseconds] : cases) {
        SCOPED_TRACE(fps);
        EXPECT_EQ(LoopbackVideoServer::intervalFor(fps), std::chrono::milliseconds(milliseconds));
    }
}

TEST(LoopbackVideoServer, SendsANewPictureAtOnceAndRepeatsTheLastOneEachEmptyInterval)
{
    VideoFrameSlot slot(smallWidth, smallHeight);
    ServerRun run(slot, 4);  // 250 ms between repeats
    PictureClient client(run.port(), smallBytes, true);
    ASSERT_TRUE(client.isConnected());

    // The client is already connected when red is offered, so red must go out on the offer, within
    // 150 ms, not at the next tick.
    std::this_thread::sleep_for(100ms);
    const Clock::time_point offeredRed = Clock::now();
    ASSERT_TRUE(slot.offer(solid(smallWidth, smallHeight, red)));
    ASSERT_TRUE(client.waitForPictures(1, 2s));
    EXPECT_LT(client.pictures().front().arrival - offeredRed, 150ms);

    // Over 1100 ms at 250 ms spacing, the first red plus about four repeats arrive, so 4 to 6
    // pictures are accepted, each 200 to 400 ms after the one before.
    std::this_thread::sleep_for(1100ms);
    const std::vector<PictureClient::Picture> repeated = client.pictures();
    ASSERT_GE(repeated.size(), 4U);
    EXPECT_LE(repeated.size(), 6U);
    for (std::size_t index = 0; index < repeated.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(repeated[index].firstPixel, red);
        EXPECT_TRUE(repeated[index].isUniform);
        if (index > 0) {
            const auto gap = repeated[index].arrival - repeated[index - 1].arrival;
            EXPECT_GT(gap, 200ms);
            EXPECT_LT(gap, 400ms);
        }
    }

    // A new picture does not wait for the rest of the interval.
    const std::size_t before = client.pictures().size();
    const Clock::time_point offeredGreen = Clock::now();
    ASSERT_TRUE(slot.offer(solid(smallWidth, smallHeight, green)));
    ASSERT_TRUE(client.waitForPictures(before + 1, 2s));
    const PictureClient::Picture next = client.pictures()[before];
    EXPECT_EQ(next.firstPixel, green);
    // Green must arrive within 150 ms even though the next repeat tick could be up to 250 ms away.
    EXPECT_LT(next.arrival - offeredGreen, 150ms);
}

TEST(LoopbackVideoServer, SendsNothingForHalfASecondThenBlackUntilThePictureComes)
{
    VideoFrameSlot slot(smallWidth, smallHeight);
    ServerRun run(slot, 10);  // 100 ms intervals: black starts after five of them
    PictureClient client(run.port(), smallBytes, true);
    ASSERT_TRUE(client.isConnected());

    // In 1200 ms black begins near 500 ms and then comes about every 100 ms, so about seven
    // pictures arrive; at least four are required.
    std::this_thread::sleep_for(1200ms);
    const std::vector<PictureClient::Picture> blacks = client.pictures();
    ASSERT_GE(blacks.size(), 4U);
    const auto firstDelay = blacks.front().arrival - client.connectedAt();
    // Black is due five 100 ms intervals after the connection; the bounds allow slack on both
    // sides.
    EXPECT_GT(firstDelay, 450ms);
    EXPECT_LT(firstDelay, 800ms);
    for (std::size_t index = 0; index < blacks.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(blacks[index].firstPixel, black);
        EXPECT_TRUE(blacks[index].isUniform);
        if (index > 0) {
            const auto gap = blacks[index].arrival - blacks[index - 1].arrival;
            EXPECT_GT(gap, 50ms);
            EXPECT_LT(gap, 200ms);
        }
    }

    ASSERT_TRUE(slot.offer(solid(smallWidth, smallHeight, blue)));
    std::this_thread::sleep_for(400ms);
    const std::vector<PictureClient::Picture> all = client.pictures();
    std::size_t firstBlue = blacks.size();
    // Skips any black sent after the snapshot. At most one such picture is allowed, and every
    // picture from the first blue on must be blue.
    while (firstBlue < all.size() && all[firstBlue].firstPixel == black)
        ++firstBlue;
    ASSERT_LT(firstBlue, all.size());
    EXPECT_LE(firstBlue, blacks.size() + 1) << "black went on after the picture came";
    for (std::size_t index = firstBlue; index < all.size(); ++index)
        EXPECT_EQ(all[index].firstPixel, blue) << index;
}

TEST(LoopbackVideoServer, PicturesOfAnotherSizeAreDroppedAndTheLastOneGoesOn)
{
    VideoFrameSlot slot(smallWidth, smallHeight);
    ServerRun run(slot, 10);
    PictureClient client(run.port(), smallBytes, true);
    ASSERT_TRUE(client.isConnected());
    ASSERT_TRUE(slot.offer(solid(smallWidth, smallHeight, red)));
    ASSERT_TRUE(client.waitForPictures(1, 2s));

    // The swapped size and the doubled size both differ from the slot's 64 × 36, so offer refuses
    // both.
    EXPECT_FALSE(slot.offer(solid(smallHeight, smallWidth, blue)));
    EXPECT_FALSE(slot.offer(solid(smallWidth * 2, smallHeight * 2, blue)));
    const std::size_t before = client.pictures().size();
    // Three more pictures after the refused offers show the stream went on, and every picture so
    // far is still red.
    ASSERT_TRUE(client.waitForPictures(before + 3, 2s));
    for (const PictureClient::Picture& picture : client.pictures()) {
        EXPECT_EQ(picture.firstPixel, red);
        EXPECT_TRUE(picture.isUniform);
    }
}

TEST(LoopbackVideoServer, ReportsEachWholePictureThatWentOutAndNothingElse)
{
    VideoFrameSlot slot(smallWidth, smallHeight);
    std::optional<LoopbackListener> listener = createLoopbackListener();
    ASSERT_TRUE(listener);
    // Built directly rather than through ServerRun so the observer can be set before run() starts.
    LoopbackVideoServer server(listener->socket.get(), slot, 10, ::getpid());
    std::mutex reportedMutex;
    std::vector<const VideoFrame*> reported;
    std::vector<std::array<std::uint8_t, 4>> reportedPixels;
    // The observer runs on the sender thread, so both vectors are filled under reportedMutex; it
    // keeps the frame's address and its first four bytes.
    server.setPictureSentObserver([&](const VideoFrame& picture) {
        std::lock_guard lock(reportedMutex);
        reported.push_back(&picture);
        reportedPixels.push_back({picture.bytes()[0], picture.bytes()[1], picture.bytes()[2], picture.bytes()[3]});
    });
    std::thread sender([&] { server.run(); });

    PictureClient client(listener->port, smallBytes, true);
    ASSERT_TRUE(client.isConnected());
    // Black first, then red with its repeats, then green.
    ASSERT_TRUE(client.waitForPictures(2, 2s));
    const SharedVideoFrame redPicture = solid(smallWidth, smallHeight, red);
    const SharedVideoFrame greenPicture = solid(smallWidth, smallHeight, green);
    ASSERT_TRUE(slot.offer(redPicture));
    // Red plus at least two repeats at 100 ms intervals.
    ASSERT_TRUE(client.waitForPictures(client.pictures().size() + 3, 2s));
    ASSERT_TRUE(slot.offer(greenPicture));
    ASSERT_TRUE(client.waitForPictures(client.pictures().size() + 2, 2s));
    server.requestStop();
    sender.join();
    // The server closing the socket ends the client's reader, so received holds every picture that
    // fully arrived.
    ASSERT_TRUE(client.waitForEnd(2s));

    // Every picture the encoder's end read was reported once, in order, as the very picture
    // handed over; a send cut short by the stop is not.
    const std::vector<PictureClient::Picture> received = client.pictures();
    std::lock_guard lock(reportedMutex);
    // One report for each picture that fully arrived, no more, in the same order.
    ASSERT_EQ(reported.size(), received.size());
    bool sawRed = false;
    bool sawGreen = false;
    for (std::size_t index = 0; index < received.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(reportedPixels[index], received[index].firstPixel);
        if (received[index].firstPixel == red) {
            // Coloured pictures must be reported as the very frame offered, compared by address;
            // black has no frame of the test's to compare with.
            EXPECT_EQ(reported[index], redPicture.get());
            sawRed = true;
        } else if (received[index].firstPixel == green) {
            EXPECT_EQ(reported[index], greenPicture.get());
            sawGreen = true;
        } else {
            EXPECT_EQ(received[index].firstPixel, black);
        }
    }
    EXPECT_EQ(received.front().firstPixel, black);
    EXPECT_TRUE(sawRed);
    EXPECT_TRUE(sawGreen);
}

// Whether a TCP connection to the loopback port completes its handshake.
bool isAccepted(std::uint16_t port)
{
    const UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // connect returns 0 only when the handshake with the port completes.
    return ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

TEST(LoopbackVideoServer, NoOtherConnectionIsTakenOnceTheEncoderIsServed)
{
    VideoFrameSlot slot(smallWidth, smallHeight);
    ServerRun run(slot, 10);
    ASSERT_TRUE(slot.offer(solid(smallWidth, smallHeight, red)));
    PictureClient encoder(run.port(), smallBytes, true);
    ASSERT_TRUE(encoder.isConnected());
    ASSERT_TRUE(encoder.waitForPictures(1, 2s));

    // Both tries are expected to fail while the server serves the encoder, and the encoder's own
    // pictures must keep coming.
    EXPECT_FALSE(isAccepted(run.port()));
    EXPECT_FALSE(isAccepted(run.port()));
    // The encoder's own connection goes on.
    const std::size_t before = encoder.pictures().size();
    EXPECT_TRUE(encoder.waitForPictures(before + 2, 2s));
    EXPECT_FALSE(run.hasEnded());
}

TEST(LoopbackVideoServer, NoConnectionWithinTheTimeoutEndsTheRun)
{
    VideoFrameSlot slot(smallWidth, smallHeight);
    const Clock::time_point started = Clock::now();
    ServerRun run(slot, 24, {.acceptTimeout = 200ms});
    ASSERT_TRUE(run.waitForEnd(3s));
    EXPECT_EQ(run.end(), LoopbackVideoEnd::noConnection);
    // The run must last at least 190 ms, a 10 ms margin below the 200 ms acceptTimeout.
    EXPECT_GE(run.endedAt() - started, 190ms);
}

TEST(LoopbackVideoServer, AnotherLocalProgramIsTurnedAwayAndTheWaitGoesOn)
{
    VideoFrameSlot slot(smallWidth, smallHeight);
    ASSERT_TRUE(slot.offer(solid(smallWidth, smallHeight, red)));
    // The expected encoder is some other process, so this test's own connection is an intruder.
    const pid_t otherProcess = ::getppid();
    ServerRun run(slot, 24, {}, otherProcess);
    PictureClient intruder(run.port(), smallBytes, true);
    ASSERT_TRUE(intruder.isConnected());

    // The server must drop the intruder's connection without sending a picture and keep waiting
    // for its encoder.
    ASSERT_TRUE(intruder.waitForEnd(2s)) << "the intruder was not sent away";
    EXPECT_TRUE(intruder.pictures().empty());
    EXPECT_FALSE(run.hasEnded());
    // A stop from that wait still returns stopped within 250 ms.
    EXPECT_LT(run.stopAndJoin(), 250ms);
    EXPECT_EQ(run.end(), LoopbackVideoEnd::stopped);
}

TEST(LoopbackVideoServer, TheEncoderProcessIsServedAfterAnIntruderWasTurnedAway)
{
    VideoFrameSlot slot(smallWidth, smallHeight);
    ASSERT_TRUE(slot.offer(solid(smallWidth, smallHeight, green)));
    std::optional<LoopbackListener> listener = createLoopbackListener();
    ASSERT_TRUE(listener);

    // Another process in the encoder's place: it waits for a line, connects and reads one picture.
    QProcess encoder;
    // The script reads one line from stdin before connecting, so the intruder below reaches the
    // server first. It then reads until it has argv[2] bytes or the connection closes, and prints
    // the count.
    encoder.start("/usr/bin/python3", {"-c",
                              "import socket, sys\n"
                              "sys.stdin.readline()\n"
                              "s = socket.create_connection(('127.0.0.1', int(sys.argv[1])))\n"
                              "n = 0\n"
                              "while n < int(sys.argv[2]):\n"
                              "    b = s.recv(65536)\n"
                              "    if not b: break\n"
                              "    n += len(b)\n"
                              "print(n)\n",
                              QString::number(listener->port), QString::number(smallBytes)});
    ASSERT_TRUE(encoder.waitForStarted(5000)) << "python3 is needed for this test";

    // The child's process id is the one the server will serve.
    LoopbackVideoServer server(listener->socket.get(), slot, 24, static_cast<pid_t>(encoder.processId()));
    LoopbackVideoEnd end = LoopbackVideoEnd::noConnection;
    std::thread sender([&] { end = server.run(); });

    PictureClient intruder(listener->port, smallBytes, true);
    EXPECT_TRUE(intruder.waitForEnd(2s));
    EXPECT_TRUE(intruder.pictures().empty());

    // Only now may the child connect, after the intruder was turned away.
    encoder.write("go\n");
    encoder.closeWriteChannel();
    EXPECT_TRUE(encoder.waitForFinished(20000));
    // The child must have read exactly one picture, 9216 bytes.
    EXPECT_EQ(encoder.readAllStandardOutput().trimmed().toULongLong(), smallBytes);

    server.requestStop();
    sender.join();
    // The run reached the encoder, so it did not end for lack of a connection.
    EXPECT_NE(end, LoopbackVideoEnd::noConnection);
}

TEST(LoopbackVideoServer, AClosedConnectionEndsTheRunWithoutKillingTheProcess)
{
    // The fault would be a SIGPIPE with its default action, which ends the whole program.
    const auto previous = std::signal(SIGPIPE, SIG_DFL);
    VideoFrameSlot slot(smallWidth, smallHeight);
    ASSERT_TRUE(slot.offer(solid(smallWidth, smallHeight, red)));
    {
        // The inner scope destroys ServerRun, joining the server thread, before the previous
        // SIGPIPE action is restored.
        ServerRun run(slot, 30);
        PictureClient client(run.port(), smallBytes, true);
        ASSERT_TRUE(client.waitForPictures(1, 2s));
        // Shuts down this end, so the server's next send fails.
        client.close();
        ASSERT_TRUE(run.waitForEnd(3s));
        EXPECT_EQ(run.end(), LoopbackVideoEnd::connectionLost);
    }
    std::signal(SIGPIPE, previous);
}

TEST(LoopbackVideoServer, AReaderThatStallsEndsTheRunAfterTheSendTimeout)
{
    // A 1280 × 720 picture is 3686400 bytes, far more than a non-reading client with a 4096-byte
    // receive buffer takes in, so the send blocks.
    VideoFrameSlot slot(1280, 720);
    ASSERT_TRUE(slot.offer(solid(1280, 720, green)));
    ServerRun run(slot, 24, {.sendTimeout = 300ms});
    PictureClient stalled(run.port(), 1280 * 720 * 4, false);
    ASSERT_TRUE(stalled.isConnected());
    // With sendTimeout 300 ms the blocked send ends the run as connectionLost.
    ASSERT_TRUE(run.waitForEnd(5s));
    EXPECT_EQ(run.end(), LoopbackVideoEnd::connectionLost);
}

enum class ServerState { waitingForEncoder, waitingForFirstPicture, repeating, stalledInSend };

TEST(LoopbackVideoServer, StopIsPromptInEveryState)
{
    const std::pair<ServerState, const char*> states[] = {
        {ServerState::waitingForEncoder, "waiting for the encoder"},
        {ServerState::waitingForFirstPicture, "waiting for the first picture"},
        {ServerState::repeating, "repeating the last picture"},
        {ServerState::stalledInSend, "in a send to a reader that stalls"},
    };
    for (const auto& [state, name] : states) {
        SCOPED_TRACE(name);
        // Only the stalled case uses the large picture and a client that does not read.
        const bool isLarge = state == ServerState::stalledInSend;
        const int width = isLarge ? 1280 : smallWidth;
        const int height = isLarge ? 720 : smallHeight;
        VideoFrameSlot slot(width, height);
        if (state == ServerState::repeating || state == ServerState::stalledInSend) {
            ASSERT_TRUE(slot.offer(solid(width, height, red)));
        }
        // A long frame interval makes the repeating server sleep most of the time.
        ServerRun run(slot, state == ServerState::repeating ? 1 : 24);
        std::optional<PictureClient> client;
        // With no client, the server stays in its wait for the encoder.
        if (state != ServerState::waitingForEncoder)
            client.emplace(run.port(), static_cast<std::size_t>(width) * height * 4, !isLarge);
        // The 700 ms gives the large send time to fill the buffers and block; hasEnded then checks
        // that no timeout ended the run before the stop.
        std::this_thread::sleep_for(state == ServerState::stalledInSend ? 700ms : 200ms);
        if (state == ServerState::repeating) {
            ASSERT_TRUE(client->waitForPictures(1, 2s));
        }
        ASSERT_FALSE(run.hasEnded());
        // Whatever the state, the run returns stopped within 250 ms of the request.
        EXPECT_LT(run.stopAndJoin(), 250ms);
        EXPECT_EQ(run.end(), LoopbackVideoEnd::stopped);
    }
}

TEST(LoopbackVideoServer, AStopBeforeTheRunEndsItAtOnce)
{
    VideoFrameSlot slot(smallWidth, smallHeight);
    std::optional<LoopbackListener> listener = createLoopbackListener();
    ASSERT_TRUE(listener);
    LoopbackVideoServer server(listener->socket.get(), slot, 24, ::getpid());
    // A stop requested before run() makes run() return stopped within 100 ms, without waiting for
    // a connection.
    server.requestStop();
    const Clock::time_point started = Clock::now();
    EXPECT_EQ(server.run(), LoopbackVideoEnd::stopped);
    EXPECT_LT(Clock::now() - started, 100ms);
}

}  // namespace
}  // namespace vlm

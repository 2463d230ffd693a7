/*
 * Drives MjpegHttpServer over real loopback sockets with HttpTestClient, which sends raw request
 * bytes and splits the reply into status line, head and body. The fixture starts a server on a
 * port chosen by the system before each test; cases that need their own frame state or address
 * pairing build a separate server. Frames given to addFrame are byte blobs compared byte for byte
 * after parseMultipartBody splits the multipart body. The tests cover one-shot answers, the
 * streaming path, the connection limit with a slot kept for the paired controller address, stop
 * and restart, port clashes, address filtering and the request-head timeout.
 */
#include "services/mjpeg/mjpeg_http_server.h"

#include "http_test_client.h"
#include "support/wait_until.h"

#include <QNetworkInterface>
#include <algorithm>
#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using test::HttpTestClient;
using test::parseMultipartBody;
using test::waitUntil;

// The two blobs share their leading and trailing bytes and differ in filler and length (300 'a'
// against 500 'b'), so a received body equal to one of them shows which frame was served.
const QByteArray kJpegA = QByteArray::fromHex("ffd8ffe000104a4649460001") + QByteArray(300, 'a') + QByteArray::fromHex("ffd9");
const QByteArray kJpegB = QByteArray::fromHex("ffd8ffe000104a4649460001") + QByteArray(500, 'b') + QByteArray::fromHex("ffd9");

class MjpegHttpServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port; errorText is printed when start fails.
        const MjpegHttpServer::StartResult started = server.start(0);
        ASSERT_TRUE(started.port.has_value()) << started.errorText.toStdString();
        port = *started.port;
    }

    MjpegHttpServer server;
    quint16 port = 0;
};

// request is sent raw, withFrame says whether a frame is added before connecting, and status is
// the exact status line expected.
struct OneShotCase {
    const char* request;
    bool withFrame;
    const char* status;
    // The picture follows the head (GET of a snapshot).
    bool sendsPicture = false;
};

TEST_F(MjpegHttpServerTest, AnswersSnapshotAndUnknownPathsOnceAndCloses)
{
    // A snapshot without a frame gives 503. Paths must match exactly, so an extra segment gives
    // 404, while a query string is ignored. Methods other than GET and HEAD get 405, and a request
    // line that cannot be parsed gets 400.
    const OneShotCase cases[] = {
        {"GET /snapshot.jpg HTTP/1.1\r\nHost: x\r\n\r\n", false, "HTTP/1.1 503 Service Unavailable"},
        {"GET /foo HTTP/1.1\r\n\r\n", true, "HTTP/1.1 404 Not Found"},
        {"GET /stream.mjpeg/extra HTTP/1.1\r\n\r\n", true, "HTTP/1.1 404 Not Found"},
        {"GET /snapshot.jpg HTTP/1.1\r\n\r\n", true, "HTTP/1.1 200 OK", true},
        {"HEAD /snapshot.jpg?x=1&t=99 HTTP/1.0\r\n\r\n", true, "HTTP/1.1 200 OK"},
        {"garbage\r\n\r\n", true, "HTTP/1.1 400 Bad Request"},
        {"POST /snapshot.jpg HTTP/1.1\r\nContent-Length: 0\r\n\r\n", true, "HTTP/1.1 405 Method Not Allowed"},
        {"PUT /stream.mjpeg HTTP/1.1\r\n\r\n", true, "HTTP/1.1 405 Method Not Allowed"},
        {"DELETE /foo HTTP/1.1\r\n\r\n", true, "HTTP/1.1 405 Method Not Allowed"},
        {"OPTIONS /stream.mjpeg HTTP/1.1\r\n\r\n", true, "HTTP/1.1 405 Method Not Allowed"},
        // Methods are case-sensitive.
        {"get /snapshot.jpg HTTP/1.1\r\n\r\n", true, "HTTP/1.1 405 Method Not Allowed"},
        {"HEAD /stream.mjpeg HTTP/1.1\r\n\r\n", true, "HTTP/1.1 200 OK"},
    };
    for (const OneShotCase& oneShot : cases) {
        SCOPED_TRACE(oneShot.request);
        // A separate server per case keeps frames and connections from carrying over, and leaves
        // the fixture server unused, which the final check relies on.
        MjpegHttpServer fresh;
        const auto started = fresh.start(0);
        ASSERT_TRUE(started.port);
        if (oneShot.withFrame)
            fresh.addFrame(kJpegA);
        HttpTestClient client(*started.port);
        ASSERT_TRUE(client.isConnected);
        client.send(oneShot.request);
        // Every one-shot answer closes the connection, so waiting for the close collects the full
        // reply.
        ASSERT_TRUE(client.waitForClose());
        EXPECT_EQ(client.statusLine(), QByteArray(oneShot.status));
        // Only a GET of the snapshot carries a body; HEAD answers and error answers end after the
        // head.
        EXPECT_EQ(client.body(), oneShot.sendsPicture ? kJpegA : QByteArray());
        if (QByteArray(oneShot.request).contains(" /snapshot.jpg") && client.statusLine().endsWith("200 OK")) {
            EXPECT_TRUE(client.head().contains("Content-Type: image/jpeg\r\n"));
            EXPECT_TRUE(client.head().contains("Content-Length: " + QByteArray::number(kJpegA.size()) + "\r\n"));
        }
        if (client.statusLine().endsWith("405 Method Not Allowed")) {
            EXPECT_TRUE(client.head().contains("Allow: GET, HEAD\r\n"));
        }
        if (QByteArray(oneShot.request).startsWith("HEAD /stream.mjpeg")) {
            EXPECT_TRUE(client.head().contains("Content-Type: multipart/x-mixed-replace; boundary=velmorantframe\r\n"));
        }
    }
    EXPECT_EQ(server.streamClientCount(), 0);
}

TEST_F(MjpegHttpServerTest, StreamSendsHeadAtOnceThenEveryNewestFrameAsOnePart)
{
    HttpTestClient client(port);
    client.send("GET /stream.mjpeg?ignored=1 HTTP/1.1\r\nHost: node\r\n\r\n");
    // The wait is for the blank line that ends the head plus one CRLF the server writes before any
    // part, which is why the body is exactly "\r\n" before the first frame.
    ASSERT_TRUE(client.waitForBytes("\r\n\r\n\r\n"));
    EXPECT_EQ(client.statusLine(), "HTTP/1.1 200 OK");
    EXPECT_TRUE(client.head().contains("Content-Type: multipart/x-mixed-replace; boundary=velmorantframe\r\n"));
    EXPECT_TRUE(client.head().contains("Cache-Control: no-cache\r\n"));
    EXPECT_EQ(client.body(), "\r\n");
    // The server counts the stream client only after it has read the request, so the count is
    // polled rather than read once.
    ASSERT_TRUE(waitUntil([&]() { return server.streamClientCount() == 1; }));

    server.addFrame(kJpegA);
    ASSERT_TRUE(waitUntil([&]() { return parseMultipartBody(client.body()).jpegs.size() == 1; }));
    server.addFrame(kJpegB);
    ASSERT_TRUE(waitUntil([&]() { return parseMultipartBody(client.body()).jpegs.size() == 2; }));
    const auto parsed = parseMultipartBody(client.body());
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.jpegs, (QList<QByteArray>{kJpegA, kJpegB}));
    // No closing boundary and no close: the stream stays open for further frames.
    EXPECT_FALSE(client.body().contains("--velmorantframe--"));
    EXPECT_FALSE(client.isClosed);
}

TEST_F(MjpegHttpServerTest, NewViewerGetsTheNewestFrameFirst)
{
    // Only the newest frame is kept, so a viewer joining after both frames gets B as its first
    // part.
    server.addFrame(kJpegA);
    server.addFrame(kJpegB);
    HttpTestClient client(port);
    client.send("GET /stream.mjpeg HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitUntil([&]() { return parseMultipartBody(client.body()).jpegs.size() == 1; }));
    EXPECT_EQ(parseMultipartBody(client.body()).jpegs.front(), kJpegB);
}

TEST_F(MjpegHttpServerTest, OversizedRequestHeadIsRefused)
{
    HttpTestClient client(port);
    // 64 KiB of header with no closing blank line must be refused with 431 while the head is still
    // incomplete, so no stream client is ever counted.
    client.send("GET /stream.mjpeg HTTP/1.1\r\nX-Padding: " + QByteArray(64 * 1024, 'p'));
    ASSERT_TRUE(client.waitForClose());
    EXPECT_EQ(client.statusLine(), "HTTP/1.1 431 Request Header Fields Too Large");
    EXPECT_EQ(server.streamClientCount(), 0);
}

// 127.0.0.2 stands in for the paired Main: the slot is kept for the paired address, whatever it is.
const QHostAddress kPairedMain(QStringLiteral("127.0.0.2"));

TEST_F(MjpegHttpServerTest, OthersFillAllButThePairedMainsSlotAndALeavingViewerFreesItsPlace)
{
    server.setPairedControllerAddress(kPairedMain);
    std::vector<std::unique_ptr<HttpTestClient>> viewers;
    // kMaxConnections - 1 ordinary viewers take every slot except the reserved one.
    for (int index = 0; index < MjpegHttpServer::kMaxConnections - 1; ++index) {
        viewers.push_back(std::make_unique<HttpTestClient>(port));
        viewers.back()->send("GET /stream.mjpeg HTTP/1.1\r\n\r\n");
    }
    ASSERT_TRUE(waitUntil([&]() { return server.streamClientCount() == MjpegHttpServer::kMaxConnections - 1; }));
    // The next ordinary viewer is refused with 503 even though one slot is still free, because
    // that slot is kept for the paired address.
    HttpTestClient eighth(port);
    eighth.send("GET /stream.mjpeg HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(eighth.waitForClose());
    EXPECT_EQ(eighth.statusLine(), "HTTP/1.1 503 Service Unavailable");

    HttpTestClient pairedMain(port, QHostAddress::LocalHost, kPairedMain);
    ASSERT_TRUE(pairedMain.isConnected);
    pairedMain.send("GET /stream.mjpeg HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(pairedMain.waitForBytes("\r\n\r\n\r\n"));
    EXPECT_EQ(pairedMain.statusLine(), "HTTP/1.1 200 OK");
    ASSERT_TRUE(waitUntil([&]() { return server.streamClientCount() == MjpegHttpServer::kMaxConnections; }));
    // Eight in all, the Main's included.
    HttpTestClient secondFromTheMain(port, QHostAddress::LocalHost, kPairedMain);
    // With every slot in use, a second connection from the paired address is refused, even for a
    // one-shot snapshot.
    secondFromTheMain.send("GET /snapshot.jpg HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(secondFromTheMain.waitForClose());
    EXPECT_EQ(secondFromTheMain.statusLine(), "HTTP/1.1 503 Service Unavailable");

    // Destroying the client closes its socket, and the server must release that viewer's place.
    viewers.pop_back();
    ASSERT_TRUE(waitUntil([&]() { return server.streamClientCount() == MjpegHttpServer::kMaxConnections - 1; }));
    HttpTestClient replacement(port);
    replacement.send("GET /stream.mjpeg HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(replacement.waitForBytes("\r\n\r\n\r\n"));
    EXPECT_EQ(replacement.statusLine(), "HTTP/1.1 200 OK");
}

TEST_F(MjpegHttpServerTest, TwoHundredSlowLoopbackConnectionsLeaveThePairedMainItsSlot)
{
    struct Case {
        const char* name;
        // What each of the slow connections sends before it holds on.
        QByteArray request;
    };
    const Case cases[] = {
        {"heads never finished", "GET /stream.mjpeg HTTP/1.1\r\nX-Slow: "},
        {"streams held open", "GET /stream.mjpeg HTTP/1.1\r\n\r\n"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        MjpegHttpServer node;
        const auto started = node.start(0);
        ASSERT_TRUE(started.port);
        node.setPairedControllerAddress(kPairedMain);
        node.addFrame(kJpegA);
        std::vector<std::unique_ptr<HttpTestClient>> slow;
        // 200 connections each send a partial head, or a full stream request, and then keep the
        // socket open.
        for (int index = 0; index < 200; ++index) {
            slow.push_back(std::make_unique<HttpTestClient>(*started.port));
            ASSERT_TRUE(slow.back()->isConnected);
            slow.back()->send(testCase.request);
            // The node accepts as they come, as it would between the attacker's connects.
            QCoreApplication::processEvents();
        }
        // Every slow connection has its answer or its place before the Main asks.
        ASSERT_TRUE(waitUntil([&]() {
            // Exactly kMaxConnections - 1 connections may keep a place; every other one must
            // already be closed. An unfinished head therefore takes a place just as an open stream
            // does.
            return std::count_if(slow.begin(), slow.end(), [](const auto& client) { return client->isClosed; }) ==
                   200 - (MjpegHttpServer::kMaxConnections - 1);
        }, 10000));
        for (const auto& client : slow) {
            if (client->isClosed) {
                // Every closed connection was refused with 503, not timed out or answered in some
                // other way.
                EXPECT_EQ(client->statusLine(), "HTTP/1.1 503 Service Unavailable");
            }
        }
        // Even with 200 connections held, the paired address still gets 200 for both a snapshot
        // and a stream. Each pairedMain is destroyed before the next request, so the stream does
        // not hold the slot for the following one.
        for (const char* request : {"GET /snapshot.jpg HTTP/1.1\r\n\r\n", "GET /stream.mjpeg HTTP/1.1\r\n\r\n"}) {
            HttpTestClient pairedMain(*started.port, QHostAddress::LocalHost, kPairedMain);
            pairedMain.send(request);
            ASSERT_TRUE(pairedMain.waitForBytes("\r\n\r\n"));
            EXPECT_EQ(pairedMain.statusLine(), "HTTP/1.1 200 OK") << request;
        }
    }
}

TEST_F(MjpegHttpServerTest, StopEndsEveryStreamAndALaterStartServesAgain)
{
    HttpTestClient first(port);
    HttpTestClient second(port);
    first.send("GET /stream.mjpeg HTTP/1.1\r\n\r\n");
    second.send("GET /stream.mjpeg HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitUntil([&]() { return server.streamClientCount() == 2; }));
    server.stop();
    // stop drops the stream clients before it returns, so the count is zero without waiting.
    EXPECT_EQ(server.streamClientCount(), 0);
    EXPECT_TRUE(first.waitForClose());
    EXPECT_TRUE(second.waitForClose());

    // After stop the same object can start again on a new port.
    const auto restarted = server.start(0);
    ASSERT_TRUE(restarted.port);
    HttpTestClient later(*restarted.port);
    later.send("GET /snapshot.jpg HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(later.waitForClose());
    // The stop forgot the newest frame.
    EXPECT_EQ(later.statusLine(), "HTTP/1.1 503 Service Unavailable");
}

TEST_F(MjpegHttpServerTest, TakenPortIsReportedAsAddressInUse)
{
    MjpegHttpServer other;
    // Starting a second server on a port already in use must fail with no port and with
    // addressInUse set.
    const auto clash = other.start(port);
    EXPECT_FALSE(clash.port.has_value());
    EXPECT_TRUE(clash.addressInUse);
}

// A host other than loopback and the paired Main is refused: this machine's own LAN address
// stands in for a third host.
TEST_F(MjpegHttpServerTest, OnlyLoopbackAndThePairedMainAreServed)
{
    QHostAddress lanAddress;
    // Takes the first IPv4 address that is not loopback. The client binds to that address and
    // connects to it, so the server sees a peer that is neither loopback nor paired.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            lanAddress = address;
            break;
        }
    }
    if (lanAddress.isNull())
        GTEST_SKIP() << "this machine has no IPv4 address besides loopback";
    server.addFrame(kJpegA);

    HttpTestClient stranger(port, lanAddress, lanAddress);
    ASSERT_TRUE(stranger.isConnected);
    stranger.send("GET /snapshot.jpg HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(stranger.waitForClose());
    EXPECT_EQ(stranger.statusLine(), "HTTP/1.1 403 Forbidden");

    // Pairing a different address does not admit this peer.
    server.setPairedControllerAddress(QHostAddress(QStringLiteral("10.99.99.99")));
    HttpTestClient otherStranger(port, lanAddress, lanAddress);
    otherStranger.send("GET /snapshot.jpg HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(otherStranger.waitForClose());
    EXPECT_EQ(otherStranger.statusLine(), "HTTP/1.1 403 Forbidden");

    // Once its address is the paired one, the same peer is served the snapshot in full.
    server.setPairedControllerAddress(lanAddress);
    HttpTestClient pairedMain(port, lanAddress, lanAddress);
    pairedMain.send("GET /snapshot.jpg HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(pairedMain.waitForClose());
    EXPECT_EQ(pairedMain.statusLine(), "HTTP/1.1 200 OK");
    EXPECT_EQ(pairedMain.body(), kJpegA);
}

}  // namespace
}  // namespace vlm::app

namespace vlm::app {
namespace {

TEST(MjpegHttpServerHeadLimit, HeadThatNeverEndsIsCutAfterTenSeconds)
{
    MjpegHttpServer server;
    const auto started = server.start(0);
    ASSERT_TRUE(started.port);
    test::HttpTestClient client(*started.port);
    client.send("GET /stream.mjpeg HTTP/1.1\r\nHost: slow");
    // Sending an unfinished head and pumping until 1.5 s before the timeout shows the connection
    // is still open at that point.
    test::pumpEvents(MjpegHttpServer::kHeadTimeoutMs - 1500);
    EXPECT_FALSE(client.isClosed);
    // The 408 must then arrive within the next 3 s, so the cut falls within about 1.5 s of
    // kHeadTimeoutMs.
    ASSERT_TRUE(client.waitForClose(3000));
    EXPECT_EQ(client.statusLine(), "HTTP/1.1 408 Request Timeout");
}

}  // namespace
}  // namespace vlm::app

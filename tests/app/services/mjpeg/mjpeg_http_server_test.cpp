#include "services/mjpeg/mjpeg_http_server.h"

#include "http_test_client.h"
#include "support/wait_until.h"

#include <QNetworkInterface>
#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using test::HttpTestClient;
using test::parseMultipartBody;
using test::waitUntil;

const QByteArray kJpegA = QByteArray::fromHex("ffd8ffe000104a4649460001") + QByteArray(300, 'a') + QByteArray::fromHex("ffd9");
const QByteArray kJpegB = QByteArray::fromHex("ffd8ffe000104a4649460001") + QByteArray(500, 'b') + QByteArray::fromHex("ffd9");

class MjpegHttpServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const MjpegHttpServer::StartResult started = server.start(0);
        ASSERT_TRUE(started.port.has_value()) << started.errorText.toStdString();
        port = *started.port;
    }

    MjpegHttpServer server;
    quint16 port = 0;
};

struct OneShotCase {
    const char* request;
    bool withFrame;
    const char* status;
};

TEST_F(MjpegHttpServerTest, AnswersSnapshotAndUnknownPathsOnceAndCloses)
{
    const OneShotCase cases[] = {
        {"GET /snapshot.jpg HTTP/1.1\r\nHost: x\r\n\r\n", false, "HTTP/1.1 503 Service Unavailable"},
        {"GET /foo HTTP/1.1\r\n\r\n", true, "HTTP/1.1 404 Not Found"},
        {"GET /stream.mjpeg/extra HTTP/1.1\r\n\r\n", true, "HTTP/1.1 404 Not Found"},
        {"GET /snapshot.jpg HTTP/1.1\r\n\r\n", true, "HTTP/1.1 200 OK"},
        {"HEAD /snapshot.jpg?x=1&t=99 HTTP/1.0\r\n\r\n", true, "HTTP/1.1 200 OK"},
        {"garbage\r\n\r\n", true, "HTTP/1.1 400 Bad Request"},
    };
    for (const OneShotCase& oneShot : cases) {
        SCOPED_TRACE(oneShot.request);
        MjpegHttpServer fresh;
        const auto started = fresh.start(0);
        ASSERT_TRUE(started.port);
        if (oneShot.withFrame)
            fresh.addFrame(kJpegA);
        HttpTestClient client(*started.port);
        ASSERT_TRUE(client.isConnected);
        client.send(oneShot.request);
        ASSERT_TRUE(client.waitForClose());
        EXPECT_EQ(client.statusLine(), QByteArray(oneShot.status));
        if (QByteArray(oneShot.status).endsWith("200 OK")) {
            EXPECT_TRUE(client.head().contains("Content-Type: image/jpeg\r\n"));
            EXPECT_EQ(client.body(), kJpegA);
        } else {
            EXPECT_TRUE(client.body().isEmpty());
        }
    }
}

TEST_F(MjpegHttpServerTest, StreamSendsHeadAtOnceThenEveryNewestFrameAsOnePart)
{
    HttpTestClient client(port);
    client.send("POST /stream.mjpeg?ignored=1 HTTP/1.1\r\nHost: node\r\n\r\n");
    ASSERT_TRUE(client.waitForBytes("\r\n\r\n\r\n"));
    EXPECT_EQ(client.statusLine(), "HTTP/1.1 200 OK");
    EXPECT_TRUE(client.head().contains("Content-Type: multipart/x-mixed-replace; boundary=velmorantframe\r\n"));
    EXPECT_TRUE(client.head().contains("Cache-Control: no-cache\r\n"));
    EXPECT_EQ(client.body(), "\r\n");
    ASSERT_TRUE(waitUntil([&]() { return server.streamClientCount() == 1; }));

    server.addFrame(kJpegA);
    ASSERT_TRUE(waitUntil([&]() { return parseMultipartBody(client.body()).jpegs.size() == 1; }));
    server.addFrame(kJpegB);
    ASSERT_TRUE(waitUntil([&]() { return parseMultipartBody(client.body()).jpegs.size() == 2; }));
    const auto parsed = parseMultipartBody(client.body());
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.jpegs, (QList<QByteArray>{kJpegA, kJpegB}));
    EXPECT_FALSE(client.body().contains("--velmorantframe--"));
    EXPECT_FALSE(client.isClosed);
}

TEST_F(MjpegHttpServerTest, NewViewerGetsTheNewestFrameFirst)
{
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
    client.send("GET /stream.mjpeg HTTP/1.1\r\nX-Padding: " + QByteArray(64 * 1024, 'p'));
    ASSERT_TRUE(client.waitForClose());
    EXPECT_EQ(client.statusLine(), "HTTP/1.1 431 Request Header Fields Too Large");
    EXPECT_EQ(server.streamClientCount(), 0);
}

TEST_F(MjpegHttpServerTest, NinthConnectionIsRefusedAndALeavingViewerFreesItsPlace)
{
    std::vector<std::unique_ptr<HttpTestClient>> viewers;
    for (int index = 0; index < MjpegHttpServer::kMaxConnections; ++index) {
        viewers.push_back(std::make_unique<HttpTestClient>(port));
        viewers.back()->send("GET /stream.mjpeg HTTP/1.1\r\n\r\n");
    }
    ASSERT_TRUE(waitUntil([&]() { return server.streamClientCount() == MjpegHttpServer::kMaxConnections; }));
    HttpTestClient ninth(port);
    ninth.send("GET /stream.mjpeg HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(ninth.waitForClose());
    EXPECT_EQ(ninth.statusLine(), "HTTP/1.1 503 Service Unavailable");

    viewers.pop_back();
    ASSERT_TRUE(waitUntil([&]() { return server.streamClientCount() == MjpegHttpServer::kMaxConnections - 1; }));
    HttpTestClient replacement(port);
    replacement.send("GET /stream.mjpeg HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(replacement.waitForBytes("\r\n\r\n\r\n"));
    EXPECT_EQ(replacement.statusLine(), "HTTP/1.1 200 OK");
}

TEST_F(MjpegHttpServerTest, StopEndsEveryStreamAndALaterStartServesAgain)
{
    HttpTestClient first(port);
    HttpTestClient second(port);
    first.send("GET /stream.mjpeg HTTP/1.1\r\n\r\n");
    second.send("GET /stream.mjpeg HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitUntil([&]() { return server.streamClientCount() == 2; }));
    server.stop();
    EXPECT_EQ(server.streamClientCount(), 0);
    EXPECT_TRUE(first.waitForClose());
    EXPECT_TRUE(second.waitForClose());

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
    const auto clash = other.start(port);
    EXPECT_FALSE(clash.port.has_value());
    EXPECT_TRUE(clash.addressInUse);
}

// A host other than loopback and the paired Main is refused: this machine's own LAN address
// stands in for a third host.
TEST_F(MjpegHttpServerTest, OnlyLoopbackAndThePairedMainAreServed)
{
    QHostAddress lanAddress;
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

    server.setPairedControllerAddress(QHostAddress(QStringLiteral("10.99.99.99")));
    HttpTestClient otherStranger(port, lanAddress, lanAddress);
    otherStranger.send("GET /snapshot.jpg HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(otherStranger.waitForClose());
    EXPECT_EQ(otherStranger.statusLine(), "HTTP/1.1 403 Forbidden");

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
    test::pumpEvents(MjpegHttpServer::kHeadTimeoutMs - 1500);
    EXPECT_FALSE(client.isClosed);
    ASSERT_TRUE(client.waitForClose(3000));
    EXPECT_EQ(client.statusLine(), "HTTP/1.1 408 Request Timeout");
}

}  // namespace
}  // namespace vlm::app

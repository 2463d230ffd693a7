/*
 * Runs LocalCameraMjpegPublisher against the synthetic camera, whose frames carry readable frame
 * numbers, and reads its HTTP output with a raw test client. A fixed LAN address source decides
 * the host in the returned stream URL. Tests check the frame rate sent to a viewer and the slower
 * capture rate with no viewer. They also check the fallback from a taken preferred port, failed
 * starts with their reasons, and that starts and stops run in call order.
 */
#include "services/mjpeg/local_camera_mjpeg_publisher.h"

#include "http_test_client.h"
#include "services/camera/synthetic_camera_backend.h"
#include "services/camera/synthetic_frame_pattern.h"
#include "support/finish_task.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTcpServer>
#include <QUrl>
#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using test::finish;
using test::HttpTestClient;
using test::parseMultipartBody;
using test::waitUntil;

// A source that yields the given address on every call, or nullopt to act as if no LAN address was
// found.
LocalCameraMjpegPublisher::LanAddressSource fixedAddress(std::optional<QString> address)
{
    return [address]() -> QCoro::Task<std::optional<QString>> { co_return address; };
}

// A backend that lists no devices and fails every open, to drive the camera-not-found path.
class NoCameraBackend : public CameraBackend {
public:
    QList<CameraDeviceInfo> devices() override { return {}; }
    std::unique_ptr<CameraStream> open(const CameraDeviceInfo&, QSize, QString& errorText) override
    {
        errorText = QStringLiteral("no device");
        return nullptr;
    }
};

// Decodes the JPEG and reads the frame number the synthetic pattern painted into it; nullopt when
// it cannot be read.
std::optional<int> frameNumberOf(const QByteArray& jpeg)
{
    return SyntheticFramePattern::readFrameNumber(QImage::fromData(jpeg, "JPEG"));
}

quint16 portOf(const std::optional<QString>& url)
{
    // No URL yields port 0.
    return url ? static_cast<quint16>(QUrl(*url).port()) : 0;
}

TEST(LocalCameraMjpegPublisher, StreamsNumberedFramesAtEightPerSecondToAViewer)
{
    SyntheticCameraBackend backend;
    LocalCameraMjpegPublisher publisher(backend, fixedAddress(QStringLiteral("127.0.0.1")));
    // Port 0 lets the system choose a free port.
    publisher.setPreferredPort(0);
    const std::optional<QString> url = finish(publisher.start(QStringLiteral("synthetic-1")));
    ASSERT_TRUE(url.has_value()) << publisher.lastError().value_or(QString()).toStdString();
    EXPECT_TRUE(url->startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_TRUE(url->endsWith(QStringLiteral("/stream.mjpeg")));
    // controllerInUse is the camera stream opened for the device passed to start.
    ASSERT_NE(publisher.controllerInUse(), nullptr);
    EXPECT_EQ(publisher.controllerInUse()->deviceId(), QStringLiteral("synthetic-1"));

    HttpTestClient viewer(portOf(url));
    viewer.send("GET /stream.mjpeg HTTP/1.1\r\n\r\n");
    // Counting begins once two parts have arrived, so camera start-up time is left out of the
    // rate.
    ASSERT_TRUE(waitUntil([&]() { return parseMultipartBody(viewer.body()).jpegs.size() >= 2; }));
    const qsizetype partsAtStart = parseMultipartBody(viewer.body()).jpegs.size();
    test::pumpEvents(3000);
    const auto parsed = parseMultipartBody(viewer.body());
    ASSERT_TRUE(parsed.ok);
    const qsizetype partsIn3s = parsed.jpegs.size() - partsAtStart;
    // Eight frames a second over 3 s is 24; the range from 18 to 27 allows for timer jitter.
    EXPECT_GE(partsIn3s, 18);
    EXPECT_LE(partsIn3s, 27);
    std::optional<int> previous;
    for (const QByteArray& jpeg : parsed.jpegs) {
        const std::optional<int> number = frameNumberOf(jpeg);
        ASSERT_TRUE(number.has_value());
        if (previous) {
            // Numbers must strictly rise, so no frame is repeated or out of order, though gaps are
            // allowed.
            EXPECT_GT(*number, *previous);
        }
        previous = number;
    }
}

TEST(LocalCameraMjpegPublisher, WithoutViewersTakesAboutOneFrameASecond)
{
    SyntheticCameraBackend backend;
    LocalCameraMjpegPublisher publisher(backend, fixedAddress(QStringLiteral("127.0.0.1")));
    publisher.setPreferredPort(0);
    const auto url = finish(publisher.start(QString()));
    ASSERT_TRUE(url);
    // hasFrame means the server holds a picture, so the first snapshot has a body to decode.
    ASSERT_TRUE(waitUntil([&]() { return publisher.server().hasFrame(); }));
    QList<int> numbers;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3500) {
        // A fresh connection for each snapshot. waitForClose marks the body as complete before it
        // is decoded.
        HttpTestClient snapshot(portOf(url));
        snapshot.send("GET /snapshot.jpg?t=1 HTTP/1.1\r\n\r\n");
        ASSERT_TRUE(snapshot.waitForClose());
        const auto number = frameNumberOf(snapshot.body());
        ASSERT_TRUE(number);
        // Only changes are kept, so numbers lists the distinct frames captured over the 3.5 s.
        if (numbers.isEmpty() || numbers.back() != *number)
            numbers.append(*number);
        test::pumpEvents(100);
    }
    // 30 camera frames a second, one taken a second: distinct snapshots about 30 frames apart.
    ASSERT_GE(numbers.size(), 3);
    // About one capture a second over 3.5 s gives 3 to 5 distinct frames, depending on where the
    // captures fall.
    ASSERT_LE(numbers.size(), 5);
    for (qsizetype index = 1; index < numbers.size(); ++index) {
        // A gap from 24 to 40 frames allows the one-second capture to drift around 30.
        EXPECT_GE(numbers[index] - numbers[index - 1], 24);
        EXPECT_LE(numbers[index] - numbers[index - 1], 40);
    }
}

TEST(LocalCameraMjpegPublisher, TakenPreferredPortFallsBackToOneTheSystemChooses)
{
    QTcpServer squatter;
    // The squatter holds a port on all IPv4 addresses, and the publisher is then told to prefer
    // that port.
    ASSERT_TRUE(squatter.listen(QHostAddress::AnyIPv4, 0));
    SyntheticCameraBackend backend;
    LocalCameraMjpegPublisher publisher(backend, fixedAddress(QStringLiteral("10.1.2.3")));
    publisher.setPreferredPort(squatter.serverPort());
    const auto url = finish(publisher.start(QStringLiteral("synthetic-0")));
    ASSERT_TRUE(url);
    // The URL's host is exactly what the address source returned.
    EXPECT_TRUE(url->startsWith(QStringLiteral("http://10.1.2.3:")));
    EXPECT_NE(portOf(url), squatter.serverPort());
    EXPECT_NE(portOf(url), 0);
}

TEST(LocalCameraMjpegPublisher, FailedStartsEndStoppedWithTheReason)
{
    NoCameraBackend noCamera;
    LocalCameraMjpegPublisher withoutCamera(noCamera, fixedAddress(QStringLiteral("10.1.2.3")));
    withoutCamera.setPreferredPort(0);
    EXPECT_FALSE(finish(withoutCamera.start(QStringLiteral("front"))).has_value());
    // lastError holds a short code, and a failed start leaves the server not listening.
    EXPECT_EQ(withoutCamera.lastError(), QStringLiteral("camera-not-found"));
    EXPECT_FALSE(withoutCamera.server().isListening());

    SyntheticCameraBackend backend;
    LocalCameraMjpegPublisher withoutAddress(backend, fixedAddress(std::nullopt));
    withoutAddress.setPreferredPort(0);
    EXPECT_FALSE(finish(withoutAddress.start(QStringLiteral("synthetic-0"))).has_value());
    // A missing LAN address fails the start with its own code and holds no camera afterwards.
    EXPECT_EQ(withoutAddress.lastError(), QStringLiteral("no-lan-address"));
    EXPECT_FALSE(withoutAddress.server().isListening());
    EXPECT_EQ(withoutAddress.controllerInUse(), nullptr);
}

TEST(LocalCameraMjpegPublisher, StartsAndStopsRunInCallOrderAndStopEndsTheStream)
{
    SyntheticCameraBackend backend;
    LocalCameraMjpegPublisher publisher(backend, fixedAddress(QStringLiteral("127.0.0.1")));
    publisher.setPreferredPort(0);
    const auto first = finish(publisher.start(QStringLiteral("synthetic-0")));
    ASSERT_TRUE(first);
    // The same device while everything runs: the same address, the same camera.
    CameraStream* camera = publisher.controllerInUse();
    // Starting the running device again returns the same URL and keeps the same camera stream.
    EXPECT_EQ(finish(publisher.start(QStringLiteral("synthetic-0"))), first)
        << publisher.lastError().value_or(QString()).toStdString();
    EXPECT_EQ(publisher.controllerInUse(), camera);
    EXPECT_EQ(publisher.streamUrl(), first);

    HttpTestClient viewer(portOf(first));
    viewer.send("GET /stream.mjpeg HTTP/1.1\r\n\r\n");
    // Waits until the server counts the viewer, so the stop has a live stream to end.
    ASSERT_TRUE(waitUntil([&]() { return publisher.server().streamClientCount() == 1; }));

    // Queued without waiting: stop, then start another camera; the stop runs first.
    auto stopping = publisher.stop();
    auto restarting = publisher.start(QStringLiteral("synthetic-1"));
    finish(stopping);
    // The viewer's connection closes, so stop ends the stream for connected viewers.
    EXPECT_TRUE(viewer.waitForClose());
    const auto second = finish(restarting);
    ASSERT_TRUE(second);
    EXPECT_EQ(publisher.controllerInUse()->deviceId(), QStringLiteral("synthetic-1"));
    finish(publisher.stop());
    // After the last stop, no camera is held and no URL is reported.
    EXPECT_EQ(publisher.controllerInUse(), nullptr);
    EXPECT_FALSE(publisher.streamUrl().has_value());
}

}  // namespace
}  // namespace vlm::app

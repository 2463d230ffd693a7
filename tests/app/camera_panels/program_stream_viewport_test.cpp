#include "views/screens/camera/output/program_stream_viewport.h"

#include "l10n/app_localizations.h"
#include "services/mjpeg/mjpeg_frame_source.h"
#include "services/video/network_video_source.h"
#include "support/served_folder.h"
#include "support/wait_until.h"
#include "views/screens/camera/output/snapshot_picture.h"
#include "views/screens/camera/output/stream_message_box.h"
#include "views/screens/camera/output/unsupported_stream_hint.h"
#include "views/widgets/camera/mjpeg_stream_view.h"

#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using View = ProgramStreamViewport::View;

// Nothing listens on this loopback port: attempts there fail at once and leave the machine.
const QString kDeadHost = QStringLiteral("http://127.0.0.1:9");

LocalCameraSource externalCamera(const QString& url, const std::string& id = "cam-1")
{
    LocalCameraSource camera;
    camera.id = id;
    camera.name = "Stage";
    camera.streamUrl = url.toStdString();
    return camera;
}

LocalCameraSource deviceCamera(const QString& url = {})
{
    LocalCameraSource camera = externalCamera(url);
    camera.kind = LocalCameraSourceKind::deviceCamera;
    camera.deviceId = "front";
    return camera;
}

StreamViewportConfig watching(std::optional<LocalCameraSource> camera, bool active = true)
{
    return {.isProgram = false,
            .active = active,
            .camera = std::move(camera),
            .nodeName = QStringLiteral("Node A"),
            .title = QStringLiteral("Stage"),
            .isLocal = false,
            .canWatch = true,
            .statusLabel = QStringLiteral("Preview"),
            .accent = QColor(0xFF6C5CE7)};
}

QByteArray jpegBytes()
{
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

int countRequests(test::ServedFolder& server, const QString& start)
{
    int count = 0;
    for (const QString& line : server.requests())
        count += line.startsWith(start) ? 1 : 0;
    return count;
}

TEST(ProgramStreamViewport, SnapshotAddressKeepsTheOtherQueryItemsInTheirOrder)
{
    struct Case {
        QString url;
        int tick;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("http://cam/snap.jpg?a=1&velmorant_snapshot=9"), 0,
         QStringLiteral("http://cam/snap.jpg?a=1&velmorant_snapshot=0")},
        {QStringLiteral("http://cam/snap.jpg"), 3, QStringLiteral("http://cam/snap.jpg?velmorant_snapshot=3")},
        {QStringLiteral("http://cam/s.jpg?velmorant_snapshot=1&b=2&b=2"), 5,
         QStringLiteral("http://cam/s.jpg?velmorant_snapshot=5&b=2&b=2")},
        {QStringLiteral("  http://cam/s.jpg?x=%20y&z  "), 1, QStringLiteral("http://cam/s.jpg?x=%20y&z&velmorant_snapshot=1")},
        {QStringLiteral("http://cam/s.jpg?a=1#part"), 2, QStringLiteral("http://cam/s.jpg?a=1&velmorant_snapshot=2#part")},
        {QStringLiteral("   "), 4, QString()},
    };
    for (const Case& item : cases)
        EXPECT_EQ(ProgramStreamViewport::snapshotUrlFor(item.url, item.tick), item.expected) << item.url.toStdString();
}

TEST(ProgramStreamViewport, EachSourceGetsItsOwnView)
{
    struct Case {
        const char* name;
        StreamViewportConfig config;
        View expected;
    };
    StreamViewportConfig local = watching(deviceCamera(), false);
    local.isLocal = true;
    StreamViewportConfig notWatchable = watching(externalCamera(kDeadHost + QStringLiteral("/cam.mjpg")));
    notWatchable.canWatch = false;
    const Case cases[] = {
        {"local device camera", local, View::deviceCamera},
        {"remote device camera", watching(deviceCamera()), View::deviceSignal},
        {"device camera with an address", watching(deviceCamera(kDeadHost + QStringLiteral("/a.mjpeg")), false),
         View::motionJpeg},
        {"no camera", watching(std::nullopt), View::badge},
        {"blank address", watching(externalCamera(QStringLiteral("  "))), View::badge},
        {"not a URI", watching(externalCamera(QStringLiteral("foo"))), View::invalid},
        {"rtsp, idle", watching(externalCamera(QStringLiteral("rtsp://cam/live")), false), View::unsupported},
        {"mjpeg, idle", watching(externalCamera(kDeadHost + QStringLiteral("/cam.mjpg")), false), View::motionJpeg},
        {"mjpeg, not watchable", notWatchable, View::badge},
        {"snapshot, idle", watching(externalCamera(kDeadHost + QStringLiteral("/snap.jpg")), false), View::snapshot},
        {"video, idle", watching(externalCamera(kDeadHost + QStringLiteral("/clip.mp4")), false), View::badge},
        {"video, active", watching(externalCamera(kDeadHost + QStringLiteral("/clip.mp4"))), View::video},
    };
    for (const Case& item : cases) {
        ProgramStreamViewport viewport(item.config);
        EXPECT_EQ(viewport.view(), item.expected) << item.name;
    }
}

TEST(ProgramStreamViewport, TheInvalidAndUnsupportedViewsSayWhy)
{
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
    ProgramStreamViewport invalid(watching(externalCamera(QStringLiteral("foo"))));
    auto* box = qobject_cast<StreamMessageBox*>(invalid.content());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message(), QStringLiteral("Invalid stream URL."));

    ProgramStreamViewport unsupported(watching(externalCamera(QStringLiteral(" rtsp://cam:554/live "))));
    EXPECT_EQ(unsupported.error(), QStringLiteral("RTSP/SRT/WebRTC stream preview is not supported in this player."));
    auto* hint = qobject_cast<UnsupportedStreamHint*>(unsupported.content());
    ASSERT_NE(hint, nullptr);
    QString opened;
    QObject::connect(hint, &UnsupportedStreamHint::openRequested, [&opened](const QString& url) { opened = url; });
    // Only the signal is watched here: the desktop's opener is not asked from a test.
    QObject::disconnect(hint, &UnsupportedStreamHint::openRequested, &unsupported, nullptr);
    hint->openButton()->click();
    EXPECT_EQ(opened, QStringLiteral("rtsp://cam:554/live"));
    AppLocalizations::overrideActiveLocale(std::nullopt);
}

TEST(ProgramStreamViewport, OnlyTheSourceKeysSynchroniseAgainAndTheViewUpdatesInPlace)
{
    struct Case {
        const char* name;
        std::function<void(StreamViewportConfig&)> change;
        bool resynchronises;
    };
    const Case cases[] = {
        {"status label", [](StreamViewportConfig& c) { c.statusLabel = QStringLiteral("Live"); }, false},
        {"accent", [](StreamViewportConfig& c) { c.accent = Qt::red; }, false},
        {"title and node name",
         [](StreamViewportConfig& c) {
             c.title = QStringLiteral("Other");
             c.nodeName = QStringLiteral("Node B");
         },
         false},
        {"camera name", [](StreamViewportConfig& c) { c.camera->name = "Renamed"; }, false},
        {"camera id", [](StreamViewportConfig& c) { c.camera->id = "cam-2"; }, true},
        {"address", [](StreamViewportConfig& c) { c.camera->streamUrl += "?x=1"; }, true},
        {"device id", [](StreamViewportConfig& c) { c.camera->deviceId = "back"; }, true},
        {"active", [](StreamViewportConfig& c) { c.active = !c.active; }, true},
        {"isProgram", [](StreamViewportConfig& c) { c.isProgram = true; }, true},
        {"isLocal", [](StreamViewportConfig& c) { c.isLocal = true; }, true},
        {"canWatch", [](StreamViewportConfig& c) { c.canWatch = false; }, true},
    };
    for (const Case& item : cases) {
        StreamViewportConfig config = watching(externalCamera(kDeadHost + QStringLiteral("/cam.mjpg")), false);
        ProgramStreamViewport viewport(config);
        QWidget* shown = viewport.content();
        const int before = viewport.synchronisations();
        item.change(config);
        viewport.setConfig(config);
        EXPECT_EQ(viewport.synchronisations() - before, item.resynchronises ? 1 : 0) << item.name;
        if (!item.resynchronises) {
            EXPECT_EQ(viewport.content(), shown) << item.name;
        }
    }
}

TEST(ProgramStreamViewport, SnapshotsRefreshWithTheTickWhileActiveAndStopAfter)
{
    test::ServedFolder server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    ASSERT_TRUE(server.write(QStringLiteral("snap.jpg"), jpegBytes()));
    StreamViewportConfig config = watching(externalCamera(server.url(QStringLiteral("snap.jpg?a=1&velmorant_snapshot=9"))));
    ProgramStreamViewport viewport(config);
    viewport.resize(320, 180);
    ASSERT_EQ(viewport.view(), View::snapshot);
    EXPECT_TRUE(viewport.isSnapshotRefreshing());
    ASSERT_TRUE(test::waitUntil(
        [&] { return countRequests(server, QStringLiteral("GET /snap.jpg?a=1&velmorant_snapshot=1 ")) == 1; }, 15000));
    EXPECT_EQ(countRequests(server, QStringLiteral("GET /snap.jpg?a=1&velmorant_snapshot=0 ")), 1);
    auto* picture = qobject_cast<SnapshotPicture*>(viewport.content());
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return picture->hasPicture(); }, 10000));

    config.active = false;
    viewport.setConfig(config);
    EXPECT_FALSE(viewport.isSnapshotRefreshing());
    const int tick = viewport.snapshotTick();
    const int requests = countRequests(server, QStringLiteral("GET /snap.jpg"));
    test::pumpEvents(ProgramStreamViewport::kSnapshotRefreshMs + 500);
    EXPECT_EQ(viewport.snapshotTick(), tick);
    EXPECT_EQ(countRequests(server, QStringLiteral("GET /snap.jpg")), requests);
    // The picture fetched last stays.
    EXPECT_TRUE(picture->hasPicture());
}

TEST(ProgramStreamViewport, AFailedVideoShowsWhyAndTriesAgainOnlyWhenActiveReturns)
{
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
    test::ServedFolder server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    StreamViewportConfig config = watching(externalCamera(server.url(QStringLiteral("missing.mp4"))));
    ProgramStreamViewport viewport(config);
    ASSERT_TRUE(test::waitUntil([&] { return !viewport.error().isEmpty(); }, 20000));
    EXPECT_EQ(viewport.error(), QStringLiteral("Unable to open stream."));
    EXPECT_EQ(viewport.view(), View::video);
    EXPECT_EQ(viewport.player(), nullptr);
    auto* box = qobject_cast<StreamMessageBox*>(viewport.content());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message(), viewport.error());
    const int attempts = countRequests(server, QStringLiteral("GET /missing.mp4"));
    EXPECT_GE(attempts, 1);

    config.isProgram = true;  // any key: the next synchronisation is a new attempt
    config.active = false;
    viewport.setConfig(config);
    EXPECT_TRUE(viewport.error().isEmpty());
    config.active = true;
    viewport.setConfig(config);
    ASSERT_TRUE(test::waitUntil([&] { return countRequests(server, QStringLiteral("GET /missing.mp4")) > attempts; },
                                20000));
    ASSERT_TRUE(test::waitUntil([&] { return !viewport.error().isEmpty(); }, 20000));
    AppLocalizations::overrideActiveLocale(std::nullopt);
}

TEST(ProgramStreamViewport, ALaterAddressWinsOverAnEarlierOneThatFails)
{
    test::ServedFolder server;
    ASSERT_TRUE(server.error().isEmpty());
    // Accepts and never answers: the second address stays opening for the whole test.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString first = server.url(QStringLiteral("first.mp4"));
    const QString second = QStringLiteral("http://127.0.0.1:%1/second.mp4").arg(silent.serverPort());
    // Another view (the program, say) holds the first source, so it lives on and fails.
    const std::shared_ptr<NetworkVideoSource> elsewhere = NetworkVideoSources::acquire(first);
    StreamViewportConfig config = watching(externalCamera(first));
    ProgramStreamViewport viewport(config);
    EXPECT_EQ(viewport.player(), elsewhere.get());
    config.camera->streamUrl = second.toStdString();
    viewport.setConfig(config);
    ASSERT_NE(viewport.player(), nullptr);
    EXPECT_NE(viewport.player(), elsewhere.get());
    ASSERT_TRUE(test::waitUntil([&] { return elsewhere->status() == NetworkVideoSource::Status::unavailable; }, 20000));
    test::pumpEvents(100);
    EXPECT_TRUE(viewport.error().isEmpty());
    EXPECT_EQ(viewport.activeUrl(), second);
    EXPECT_EQ(viewport.view(), View::video);
}

TEST(ProgramStreamViewport, MonitorsOfOneMjpegAddressShareOneSource)
{
    const StreamViewportConfig config = watching(externalCamera(kDeadHost + QStringLiteral("/cam.mjpg")));
    QWidget window;
    auto* program = new ProgramStreamViewport(config, &window);
    StreamViewportConfig preview = config;
    preview.isProgram = true;
    preview.statusLabel = QStringLiteral("Live");
    auto* second = new ProgramStreamViewport(preview, &window);
    program->setGeometry(0, 0, 320, 180);
    second->setGeometry(0, 200, 320, 180);
    window.show();
    auto* one = qobject_cast<MjpegStreamView*>(program->content());
    auto* two = qobject_cast<MjpegStreamView*>(second->content());
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return one->source() && two->source(); }));
    EXPECT_EQ(one->source(), two->source());
}

TEST(ProgramStreamViewport, ProgramAndPreviewOfOneMjpegCameraHoldOneConnection)
{
    // Counts connections and keeps each open without answering: a second GET would be a second one.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&]() {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            socket->setParent(&server);
            ++connections;
        }
    });
    const QString url = QStringLiteral("http://127.0.0.1:%1/cam.mjpg").arg(server.serverPort());
    QWidget window;
    StreamViewportConfig program = watching(externalCamera(url));
    program.isProgram = true;
    auto* programView = new ProgramStreamViewport(program, &window);
    programView->setGeometry(0, 0, 320, 180);
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return connections >= 1; }, 5000));
    // A program switch away and back changes the keys but not the address.
    program.isProgram = false;
    programView->setConfig(program);
    program.isProgram = true;
    programView->setConfig(program);
    auto* previewView = new ProgramStreamViewport(watching(externalCamera(url)), &window);
    previewView->setGeometry(0, 200, 320, 180);
    previewView->show();
    test::pumpEvents(500);
    EXPECT_EQ(connections, 1);
}

}  // namespace
}  // namespace vlm::app

/*
 * Tests SharedCameraSessions, which gives every tile asking for the same camera one shared
 * CameraSession and keeps it open until the last user lets go. Tiles acquire a session when shown
 * or active, and release it when deleted, hidden or deactivated. The synthetic backend opens and
 * closes devices on the camera's thread, so tests wait for CameraLog counts rather than reading
 * them at once. The cases cover tiles naming a camera by id or by facing, same-named webcams keyed
 * by id, rapid toggling, and the tile's own error text when no camera exists.
 */
#include "services/camera/shared_camera_sessions.h"

#include "camera_log.h"
#include "services/camera/synthetic_camera_backend.h"
#include "services/camera/synthetic_frame_pattern.h"
#include "support/wait_until.h"
#include "views/widgets/camera/device_camera_preview_surface.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace vlm::app {
namespace {

// Builds tile settings for a device id; only the no-camera test reads errorText, so the others
// take the default.
DeviceCameraPreviewSurface::Settings tileOf(const QString& deviceId, const QString& errorText = QStringLiteral("none"))
{
    DeviceCameraPreviewSurface::Settings settings;
    settings.deviceId = deviceId;
    settings.title = QStringLiteral("Camera");
    settings.accent = Qt::blue;
    settings.errorText = errorText;
    return settings;
}

// A backend with no devices whose open always fails, used to drive the no-camera path.
class NoCameraBackend : public CameraBackend {
public:
    QList<CameraDeviceInfo> devices() override { return {}; }
    std::unique_ptr<CameraStream> open(const CameraDeviceInfo&, QSize, QString&) override { return nullptr; }
};

TEST(SharedCameraSessions, TilesOfOneCameraShareOneOpenDevice)
{
    test::CameraLog log;
    SyntheticCameraBackend backend;
    SharedCameraSessions sessions(backend);
    QWidget window;
    window.resize(600, 200);
    // Two tiles name the device, the third reaches it through its facing.
    auto* first = new DeviceCameraPreviewSurface(tileOf(QStringLiteral("synthetic-0")), sessions, &window);
    auto* second = new DeviceCameraPreviewSurface(tileOf(QStringLiteral("synthetic-0")), sessions, &window);
    auto* third = new DeviceCameraPreviewSurface(tileOf(QStringLiteral("Front")), sessions, &window);
    window.show();
    // The test waits on the third tile because it resolves its camera through the facing word and
    // is created last.
    ASSERT_TRUE(test::waitUntil([&]() { return third->session() != nullptr; }));
    EXPECT_EQ(first->session(), second->session());
    EXPECT_EQ(first->session(), third->session());
    EXPECT_EQ(sessions.openSessionCount(), 1);
    // Every tile draws the one camera's frames.
    ASSERT_TRUE(test::waitUntil([&]() { return !first->session()->latestPicture().isNull(); }));
    EXPECT_TRUE(SyntheticFramePattern::readFrameNumber(third->session()->latestPicture()).has_value());
    // Three tiles led to only one device open.
    EXPECT_EQ(log.opens(), 1);

    delete first;
    delete third;
    // Closes run on the camera's thread: time for one that should not come.
    test::pumpEvents(100);
    EXPECT_EQ(log.closes(), 0);
    EXPECT_NE(second->session(), nullptr);
    delete second;
    // The registry's count drops to zero as soon as the last tile goes, while the close line
    // reaches the log later from the camera's thread.
    EXPECT_EQ(sessions.openSessionCount(), 0);
    ASSERT_TRUE(test::waitUntil([&]() { return log.closes() == 1; }));
    EXPECT_EQ(log.opens(), 1);
}

TEST(SharedCameraSessions, IdenticalWebcamsAreKeyedApartByDeviceId)
{
    test::CameraLog log;
    SyntheticCameraBackend backend;
    SharedCameraSessions sessions(backend);
    // acquire returns either a session pointer or a CameraAcquireError.
    auto front = sessions.acquire(QStringLiteral("synthetic-0"));
    auto back = sessions.acquire(QStringLiteral("synthetic-1"));
    ASSERT_TRUE(std::holds_alternative<CameraSession*>(front));
    ASSERT_TRUE(std::holds_alternative<CameraSession*>(back));
    EXPECT_NE(std::get<CameraSession*>(front), std::get<CameraSession*>(back));
    ASSERT_TRUE(test::waitUntil([&]() { return log.opens() == 2; }));
    // Each acquired session is released once, and then each device closes once.
    sessions.release(std::get<CameraSession*>(front));
    sessions.release(std::get<CameraSession*>(back));
    ASSERT_TRUE(test::waitUntil([&]() { return log.closes() == 2; }));
}

TEST(SharedCameraSessions, TogglingATileQuicklyLeavesExactlyOneSession)
{
    test::CameraLog log;
    SyntheticCameraBackend backend;
    SharedCameraSessions sessions(backend);
    DeviceCameraPreviewSurface tile(tileOf(QStringLiteral("synthetic-1")), sessions);
    tile.show();
    ASSERT_NE(tile.session(), nullptr);
    // Five off/on pairs end with the tile active. That gives 6 opens (the first plus five reopens)
    // and 5 closes, one per deactivation.
    for (int toggle = 0; toggle < 5; ++toggle) {
        for (const bool active : {false, true}) {
            auto settings = tile.settings();
            settings.active = active;
            tile.setSettings(settings);
        }
    }
    EXPECT_EQ(sessions.openSessionCount(), 1);
    // Every open and close has run on the camera's thread once both counts stand still.
    ASSERT_TRUE(test::waitUntil([&]() { return log.opens() == 6 && log.closes() == 5; }));
    tile.hide();
    // Hiding releases the session at once; the device close then follows on the camera's thread.
    EXPECT_EQ(tile.session(), nullptr);
    ASSERT_TRUE(test::waitUntil([&]() { return log.closes() == 6; }));
    test::pumpEvents(100);
    // After extra pumping, every open has a matching close.
    EXPECT_EQ(log.opens() - log.closes(), 0);
}

TEST(SharedCameraSessions, NoCameraShowsTheTilesOwnWording)
{
    NoCameraBackend backend;
    SharedCameraSessions sessions(backend);
    // An empty id with no devices fails with the code noCameras.
    const auto acquired = sessions.acquire(QString());
    ASSERT_TRUE(std::holds_alternative<CameraAcquireError>(acquired));
    EXPECT_EQ(std::get<CameraAcquireError>(acquired).code, QStringLiteral("noCameras"));
    EXPECT_EQ(std::get<CameraAcquireError>(acquired).description, QStringLiteral("No cameras available"));

    DeviceCameraPreviewSurface tile(tileOf(QStringLiteral("front"), QStringLiteral("Camera unavailable here")), sessions);
    tile.show();
    // The tile shows the errorText from its own settings, not the registry's description.
    EXPECT_EQ(tile.shownError(), QStringLiteral("Camera unavailable here"));
    EXPECT_EQ(tile.session(), nullptr);
}

}  // namespace
}  // namespace vlm::app

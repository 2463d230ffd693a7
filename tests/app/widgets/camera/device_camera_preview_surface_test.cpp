/*
 * Tests the camera preview tile and its placeholder surface: the idle, opening, failed and live
 * states with their status text, accent and pulse; when a failed tile keeps or drops its error
 * across settings changes; the placeholder's pulse and title; and the drift of the signal grid's
 * diagonals. Tiles draw from SharedCameraSessions over one of three backends: the synthetic one,
 * which delivers pictures, StillCameraBackend, whose streams never deliver, or a
 * StillCameraBackend that fails every open with a reason. Checks read the tile's state accessors
 * and count pixels near an accent in grabbed images; one test repeats a four-tile window in a
 * child process on an X server.
 */
#include "views/widgets/camera/device_camera_preview_surface.h"

#include "services/camera/shared_camera_sessions.h"
#include "services/camera/synthetic_camera_backend.h"
#include "support/child_test_run.h"
#include "support/wait_until.h"
#include "views/widgets/camera/device_camera_signal_surface.h"
#include "views/widgets/camera/tiny_badge.h"

#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vlm::app {
namespace {

// The accent given to the tiles by tileSettings; the opening case expects it back unchanged in the
// placeholder.
constexpr QRgb kAccent = 0xFF6C5CE7;

// Opens cameras that never deliver a picture, or fails every open with a reason.
class StillCameraBackend : public CameraBackend {
public:
    // An empty reason lets every open succeed.
    explicit StillCameraBackend(QString openError = {}) : _openError(std::move(openError)) {}
    // Affects only opens that come after the call, so a test can make the next opening succeed or
    // fail.
    void setOpenError(QString openError) { _openError = std::move(openError); }

    QList<CameraDeviceInfo> devices() override { return {{QStringLiteral("still-0"), QStringLiteral("Still camera")}}; }
    // Failure is reported the way callers read it: the reason in errorText and a null stream.
    std::unique_ptr<CameraStream> open(const CameraDeviceInfo& device, QSize, QString& errorText) override
    {
        if (!_openError.isEmpty()) {
            errorText = _openError;
            return nullptr;
        }
        return std::make_unique<StillStream>(device.id);
    }

private:
    // Reports an empty frame size and no error, so the session stays open while no picture ever
    // arrives, which holds a tile in its opening state.
    class StillStream : public CameraStream {
    public:
        explicit StillStream(QString id) : _id(std::move(id)) {}
        QString deviceId() const override { return _id; }
        QSize frameSize() const override { return {}; }
        QString errorText() const override { return {}; }

    private:
        QString _id;
    };

    QString _openError;
};

// Every tile gets the same device, title and texts; only the active flag varies.
DeviceCameraPreviewSurface::Settings tileSettings(bool active)
{
    return {.deviceId = QStringLiteral("front"),
            .title = QStringLiteral("Stage left"),
            .active = active,
            .accent = QColor::fromRgba(kAccent),
            .loadingText = QStringLiteral("Opening camera…"),
            .errorText = QStringLiteral("Camera unavailable"),
            .idleText = QStringLiteral("Camera is off"),
            .showTitle = true};
}

// Creates the screenshot folder under the build tree when needed and writes the image there.
void saveTileScreenshot(const QImage& image, const QString& name)
{
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name);
}

// Pixels within a small distance of the colour, counted over the area.
int pixelsNear(const QImage& image, const QRect& area, QRgb colour, int tolerance = 40)
{
    int count = 0;
    // The area is clamped to the image; the distance is the sum of the absolute red, green and
    // blue differences, with alpha ignored, so (100,100,100) against (120,110,100) is 30 and
    // counts under the default 40.
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += std::abs(qRed(pixel) - qRed(colour)) + std::abs(qGreen(pixel) - qGreen(colour))
                             + std::abs(qBlue(pixel) - qBlue(colour))
                         <= tolerance
                ? 1
                : 0;
        }
    }
    return count;
}

TEST(DeviceCameraPreviewSurface, EachStateShowsItsPlaceholderOrThePictureWithItsBadge)
{
    SyntheticCameraBackend synthetic;
    SharedCameraSessions liveSessions(synthetic);
    StillCameraBackend still;
    SharedCameraSessions stillSessions(still);
    StillCameraBackend busy(QStringLiteral("Device or resource busy"));
    SharedCameraSessions busySessions(busy);

    struct Case {
        const char* name;
        SharedCameraSessions& sessions;
        bool active;
        QString status;
        QRgb accent;
        bool pulsing;
    };
    // Idle uses the live sessions but is inactive, so nothing opens; opening pulses in the tile's
    // own accent; failed shows the backend's reason in the error accent and still pulses.
    const Case cases[] = {
        {"idle", liveSessions, false, QStringLiteral("Camera is off"), DeviceCameraPreviewSurface::kIdleAccent, false},
        {"opening", stillSessions, true, QStringLiteral("Opening camera…"), kAccent, true},
        {"failed", busySessions, true, QStringLiteral("Device or resource busy"), DeviceCameraPreviewSurface::kErrorAccent,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceCameraPreviewSurface tile(tileSettings(c.active), c.sessions);
        tile.resize(320, 200);
        tile.show();
        test::pumpEvents(30);
        // Cameras open on their own threads: a failure comes a moment later.
        ASSERT_TRUE(test::waitUntil([&]() { return tile.placeholder().settings().status == c.status; }));
        EXPECT_FALSE(tile.isLive());
        EXPECT_TRUE(tile.placeholder().isVisible());
        EXPECT_FALSE(tile.badge().isVisible());
        // Title, status, accent and active flag are all handed on to the placeholder.
        const auto& shown = tile.placeholder().settings();
        EXPECT_EQ(shown.title, QStringLiteral("Stage left"));
        EXPECT_EQ(shown.status, c.status);
        EXPECT_EQ(shown.accent.rgba(), c.accent);
        EXPECT_EQ(shown.active, c.active);
        EXPECT_EQ(tile.placeholder().isPulsing(), c.pulsing);
        const QImage picture = tile.grab().toImage();
        saveTileScreenshot(picture, QStringLiteral("device_camera_tile_%1.png").arg(QLatin1String(c.name)));
        // The camera icon in the ring carries the state's accent.
        EXPECT_GT(pixelsNear(picture, QRect(130, 30, 60, 70), c.accent), 20);
    }

    DeviceCameraPreviewSurface live(tileSettings(true), liveSessions);
    live.resize(320, 200);
    live.show();
    // Unlike the cases above, the synthetic backend delivers pictures, so this tile becomes live,
    // hides the placeholder and shows the badge.
    ASSERT_TRUE(test::waitUntil([&]() { return live.isLive(); }));
    EXPECT_FALSE(live.placeholder().isVisible());
    ASSERT_TRUE(live.badge().isVisible());
    EXPECT_EQ(live.badge().text(), QStringLiteral("Stage left"));
    const QRect badge = live.badge().geometry();
    // QRect::right is the last pixel column, so width minus right minus 1 is the gap after the
    // badge: a badge ending at x 307 in a 320-px tile leaves 12.
    EXPECT_EQ(live.width() - badge.right() - 1, DeviceCameraPreviewSurface::kBadgeInset);
    EXPECT_EQ(live.height() - badge.bottom() - 1, DeviceCameraPreviewSurface::kBadgeInset);
    const QImage picture = live.grab().toImage();
    saveTileScreenshot(picture, QStringLiteral("device_camera_tile_live.png"));
    // The pill is nearly opaque white over the camera's colour bars.
    EXPECT_GT(pixelsNear(picture, badge.adjusted(3, 3, -3, -3), 0xFFFFFFFF, 60), badge.width());

    // Without the title the picture carries no badge.
    auto untitled = tileSettings(true);
    untitled.showTitle = false;
    live.setSettings(untitled);
    EXPECT_FALSE(live.badge().isVisible());
}

// An error stays through settings changes until a new opening starts or the tile is switched off
// on its own device.
TEST(DeviceCameraPreviewSurface, AFailedTileKeepsItsErrorUntilItOpensAgainOrIsSwitchedOff)
{
    StillCameraBackend backend(QStringLiteral("Device or resource busy"));
    SharedCameraSessions sessions(backend);
    DeviceCameraPreviewSurface tile(tileSettings(true), sessions);
    tile.show();
    ASSERT_TRUE(test::waitUntil([&]() { return !tile.shownError().isEmpty(); }));
    ASSERT_EQ(tile.shownError(), QStringLiteral("Device or resource busy"));

    // Another device and switched off in one change: only a new opening clears the error.
    auto settings = tileSettings(false);
    settings.deviceId = QStringLiteral("back");
    tile.setSettings(settings);
    // Device and active flag changed in one call keep the error and its accent, and the inactive
    // tile stops pulsing.
    EXPECT_EQ(tile.shownError(), QStringLiteral("Device or resource busy"));
    EXPECT_EQ(tile.placeholder().settings().accent.rgba(), DeviceCameraPreviewSurface::kErrorAccent);
    EXPECT_FALSE(tile.placeholder().isPulsing());

    // Opens now succeed; making the tile active starts a new opening, which clears the error and
    // creates a session at once, while the still stream keeps the status at opening.
    backend.setOpenError({});
    settings.active = true;
    tile.setSettings(settings);
    EXPECT_TRUE(tile.shownError().isEmpty());
    EXPECT_NE(tile.session(), nullptr);
    EXPECT_EQ(tile.placeholder().settings().status, QStringLiteral("Opening camera…"));

    backend.setOpenError(QStringLiteral("Device or resource busy"));
    tile.setSettings(tileSettings(true));
    ASSERT_TRUE(test::waitUntil([&]() { return !tile.shownError().isEmpty(); }));
    ASSERT_EQ(tile.shownError(), QStringLiteral("Device or resource busy"));
    // Switching off, with the device unchanged, clears the error and shows the idle text.
    tile.setSettings(tileSettings(false));
    EXPECT_TRUE(tile.shownError().isEmpty());
    EXPECT_EQ(tile.placeholder().settings().status, QStringLiteral("Camera is off"));
}

TEST(DeviceCameraSignalSurface, PulsesOnlyWhileActiveAndStopsWhereItIs)
{
    // Fields in order: title, status, active flag, accent and whether the title shows.
    DeviceCameraSignalSurface surface({QStringLiteral("Cam"), QStringLiteral("Opening"), true, Qt::blue, true});
    surface.resize(240, 160);
    surface.show();
    ASSERT_TRUE(surface.isPulsing());
    const double start = surface.pulseValue();
    // Waits up to 2 s for the value to move by more than 0.05, which shows the animation is
    // running.
    ASSERT_TRUE(test::waitUntil([&]() { return std::abs(surface.pulseValue() - start) > 0.05; }, 2000));

    surface.setSettings({QStringLiteral("Cam"), QStringLiteral("Off"), false, Qt::blue, true});
    EXPECT_FALSE(surface.isPulsing());
    // Stopping freezes the value where it was, within 0 to 1, instead of resetting it.
    const double stoppedAt = surface.pulseValue();
    test::pumpEvents(100);
    EXPECT_EQ(surface.pulseValue(), stoppedAt);
    EXPECT_GE(stoppedAt, 0.0);
    EXPECT_LE(stoppedAt, 1.0);
}

TEST(DeviceCameraSignalSurface, WithoutTheTitleOnlyTheIconShows)
{
    // The colour of the title text; with the title hidden, no pixel may come near it.
    constexpr QRgb kTitleInk = 0xFF1A1B2E;
    for (const bool showTitle : {true, false}) {
        SCOPED_TRACE(showTitle ? "with title" : "icon only");
        DeviceCameraSignalSurface surface(
            {QStringLiteral("Stage left camera"), QStringLiteral("Opening"), false, Qt::blue, showTitle});
        surface.resize(300, 200);
        const QImage picture = surface.grab().toImage();
        saveTileScreenshot(picture, showTitle ? QStringLiteral("device_camera_signal_titled.png")
                                          : QStringLiteral("device_camera_signal_icon_only.png"));
        const int titleInk = pixelsNear(picture, picture.rect(), kTitleInk, 60);
        if (showTitle)
            EXPECT_GT(titleInk, 30);
        else
            EXPECT_EQ(titleInk, 0);
    }
}

TEST(SignalGridPainter, DiagonalsDriftWithThePulseOnlyWhileActive)
{
    // Row 18 lies between the horizontal lines at 0 and 36; a diagonal that starts at x0 on
    // the top edge crosses it 42 * 18 / 100 px further left.
    struct Case {
        bool active;
        double progress;
        int firstCrossing;
    };
    // Inactive ignores the progress and draws like active at 0, first crossing at 28; at progress
    // 0.5 the crossing moves 18 px left, to 10, within 1 px.
    const Case cases[] = {{false, 0.5, 28}, {true, 0.0, 28}, {true, 0.5, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << " progress " << c.progress);
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        SignalGridPainter::paint(painter, QRectF(image.rect()), Qt::black, c.active, c.progress);
        painter.end();
        int first = -1;
        // Scans row 18 from the left and stops at the first pixel that is not transparent.
        for (int x = 0; x < image.width() && first < 0; ++x) {
            if (qAlpha(image.pixel(x, 18)) > 0)
                first = x;
        }
        EXPECT_NEAR(first, c.firstCrossing, 1);
    }
}

// The same tiles on a real X server: the screenshots a person looks at.
TEST(DeviceCameraPreviewSurfaceOnX, RendersEveryStateInAWindow)
{
    QTemporaryDir home;
    QString output;
    const int exitCode = test::runChildTest(
        {.filter = QStringLiteral("DeviceCameraPreviewSurfaceChild.DISABLED_AllStates"), .home = home.path(),
         .language = QStringLiteral("en")},
        &output);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(DeviceCameraPreviewSurfaceChild, DISABLED_AllStates)
{
    // The child insists on the X platform, so its screenshot comes from a real window and not from
    // an offscreen one.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    SyntheticCameraBackend synthetic;
    SharedCameraSessions liveSessions(synthetic);
    StillCameraBackend still;
    SharedCameraSessions stillSessions(still);
    StillCameraBackend busy(QStringLiteral("Device or resource busy"));
    SharedCameraSessions busySessions(busy);

    QWidget window;
    window.resize(660, 440);
    auto* grid = new QGridLayout(&window);
    grid->setSpacing(12);
    auto* idle = new DeviceCameraPreviewSurface(tileSettings(false), liveSessions);
    auto* opening = new DeviceCameraPreviewSurface(tileSettings(true), stillSessions);
    auto* failed = new DeviceCameraPreviewSurface(tileSettings(true), busySessions);
    auto* live = new DeviceCameraPreviewSurface(tileSettings(true), liveSessions);
    grid->addWidget(idle, 0, 0);
    grid->addWidget(opening, 0, 1);
    grid->addWidget(failed, 1, 0);
    grid->addWidget(live, 1, 1);
    window.show();
    // The opening tile never changes state, so the wait covers only the live and failed tiles.
    ASSERT_TRUE(test::waitUntil([&]() { return live->isLive() && !failed->shownError().isEmpty(); }, 5000));
    test::pumpEvents(100);
    const QImage picture = window.grab().toImage();
    saveTileScreenshot(picture, QStringLiteral("device_camera_tiles_x11.png"));
    EXPECT_TRUE(failed->placeholder().isVisible());
    EXPECT_GT(pixelsNear(picture, failed->geometry(), DeviceCameraPreviewSurface::kErrorAccent), 20);
    EXPECT_GT(pixelsNear(picture, idle->geometry(), DeviceCameraPreviewSurface::kIdleAccent), 20);
    // The badge geometry is relative to its tile, so it is moved by the tile's position into
    // window coordinates.
    EXPECT_GT(pixelsNear(picture, live->badge().geometry().translated(live->pos()), 0xFFFFFFFF, 60), 50);
}

}  // namespace
}  // namespace vlm::app

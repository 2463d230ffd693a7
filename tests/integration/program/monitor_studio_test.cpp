/*
 * Checks end to end that the logo, the scoreboard and a lower third can be dragged and sized with
 * the mouse on the console's monitor. The child session runs under Xvfb with a local RTMP server
 * and a synthetic camera cut to program. It gives each graphic a distinct colour, goes live, and
 * drags each one towards the picture's middle, then turns the wheel one notch. It then checks the
 * ProgramFx offsets and scale and the saved preferences. Frames taken from the recording before
 * and after the moves are searched for each colour and compared with where the monitor showed the
 * graphic. Finally, a tap on an empty spot must open the program source picker. The parent test
 * runs the child in a separate process with the synthetic camera selected through the environment.
 */
#include "integration/broadcast/picture_probe.h"
#include "integration/program/fx_studio.h"
#include "integration/program/monitor_window.h"
#include "support/child_test_run.h"
#include "views/program/monitor/studio_monitor.h"
#include "views/screens/live/console/director_console.h"
#include "views/screens/live/console/program_monitor.h"
#include "views/screens/live/parts/pickers/source_picker_dialog.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace vlm::test {
namespace {

using Kind = app::ProgramLayoutPass::OverlayKind;

// Colours that none of the synthetic camera's bars comes near.
constexpr Rgb kLogoColour{255, 140, 0};
constexpr Rgb kScoreboardColour{128, 0, 255};
constexpr Rgb kLowerThirdColour{0, 128, 128};

// One graphic's offsets and scale as read from a ProgramFx; all zero by default.
struct Placement {
    double x = 0;
    double y = 0;
    double scale = 0;
};

// One row per draggable graphic: name for trace output, kind to find its box on the monitor,
// colour to find it in the recorded stream, placement to read its current values, and wheelPixels
// to predict one notch's effect.
struct Graphic {
    const char* name;
    Kind kind;
    Rgb colour;
    std::function<Placement(const app::ProgramFx&)> placement;
    // Wheel pixels per unit of scale.
    double wheelPixels;
};

const std::vector<Graphic>& graphics()
{
    // Built once; the order logo, scoreboard, lower third is relied on by the index-based
    // comparisons of saved values and by the before/after vectors.
    static const std::vector<Graphic> all{
        {"logo", Kind::logo, kLogoColour,
         [](const app::ProgramFx& fx) { return Placement{fx.logoOffsetX, fx.logoOffsetY, fx.logoScale}; }, 1000},
        {"scoreboard", Kind::scoreboard, kScoreboardColour,
         [](const app::ProgramFx& fx) { return Placement{fx.scoreboardOffsetX, fx.scoreboardOffsetY, fx.scoreboardScale}; },
         600},
        {"lower third", Kind::lowerThird, kLowerThirdColour,
         [](const app::ProgramFx& fx) {
             // With no lower third the placement is all zeros rather than an out-of-range access.
             return fx.lowerThirds.empty()
                        ? Placement{}
                        : Placement{fx.lowerThirds[0].offsetX, fx.lowerThirds[0].offsetY, fx.lowerThirds[0].scale};
         },
         600},
    };
    return all;
}

std::int64_t argbOf(const Rgb& colour)
{
    // Packs the colour as opaque ARGB; for example {0, 128, 128} gives 0xFF008080.
    return 0xFF000000LL | (colour[0] << 16) | (colour[1] << 8) | colour[2];
}

std::optional<QRectF> overlayOn(const app::StudioMonitor& monitor, Kind kind)
{
    // Returns the box of the first overlay of the requested kind; nullopt means the monitor does
    // not show that graphic yet.
    for (const app::ProgramLayoutPass::OverlayBox& overlay : monitor.overlayBoxes()) {
        if (overlay.kind == kind)
            return overlay.box;
    }
    return std::nullopt;
}

// Where `area` of the monitor's picture lies, as shares of the picture's width and height.
QPointF shareOf(const app::StudioMonitor& monitor, QPointF point)
{
    const QRectF box = monitor.pictureBox();
    // Example: a box with left 100 and width 400 puts x 300 at 0.5.
    return {(point.x() - box.left()) / box.width(), (point.y() - box.top()) / box.height()};
}

// The middle of the pixels of `colour` in a picture pulled from the stream, as shares of its size.
std::optional<QPointF> colourCentre(const RgbPicture& picture, const Rgb& colour)
{
    // Samples every second pixel in both directions and grows a bounding rectangle over pixels
    // within 40 of the colour.
    QRect found;
    for (int y = 0; y < picture.height; y += 2)
        for (int x = 0; x < picture.width; x += 2)
            if (isNear(picture.at(x, y), colour, 40))
                found |= QRect(x, y, 1, 1);
    // A bounding rectangle smaller than 6 pixels on either side is treated as stray matches, not
    // the graphic.
    if (found.width() < 6 || found.height() < 6)
        return std::nullopt;
    // This is the middle of the bounding rectangle, not a pixel average. Example: left 100, right
    // 299, width 1280 gives 399 / 2 / 1280 ≈ 0.156.
    return QPointF((found.left() + found.right()) / 2.0 / picture.width, (found.top() + found.bottom()) / 2.0 / picture.height);
}

// A point of the monitor's picture that no graphic covers, away from its edges.
std::optional<QPointF> emptySpot(const app::StudioMonitor& monitor)
{
    const QRectF box = monitor.pictureBox();
    const auto overlays = monitor.overlayBoxes();
    // Scans the middle of the picture row by row in steps of 0.05, from 0.2 up to below 0.85. It
    // returns the first point whose 16×16 square touches no overlay box, and nullopt if every
    // point is covered.
    for (double y = 0.2; y < 0.85; y += 0.05)
        for (double x = 0.2; x < 0.85; x += 0.05) {
            const QPointF point(box.left() + box.width() * x, box.top() + box.height() * y);
            const QRectF clear(point - QPointF(8, 8), QSizeF(16, 16));
            if (std::none_of(overlays.begin(), overlays.end(), [&](const auto& overlay) { return overlay.box.intersects(clear); }))
                return point;
        }
    return std::nullopt;
}

QString display()
{
    // The X display that xdotool drives; the child inherits it from the Xvfb run.
    return qEnvironmentVariable("DISPLAY");
}

// Presses at `from` on the monitor, moves by `by` in two steps and lets go, as a mouse does.
bool drag(const app::StudioMonitor& monitor, QPointF from, QPointF by)
{
    // xdotool moves the real pointer, so monitor-local points are mapped to screen coordinates.
    // The midway move gives the widget a motion event between press and release.
    const QPoint start = monitor.mapToGlobal(from.toPoint());
    const QPoint half = monitor.mapToGlobal((from + by / 2).toPoint());
    const QPoint end = monitor.mapToGlobal((from + by).toPoint());
    return xdotool(display(), {"mousemove", QString::number(start.x()), QString::number(start.y()), "mousedown", "1",
                               "mousemove", QString::number(half.x()), QString::number(half.y()), "mousemove",
                               QString::number(end.x()), QString::number(end.y()), "mouseup", "1"});
}

bool wheelDown(const app::StudioMonitor& monitor, QPointF at)
{
    const QPoint point = monitor.mapToGlobal(at.toPoint());
    // X11 button 5 is a wheel step down; this sends exactly one notch.
    return xdotool(display(), {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "5"});
}

bool tap(const app::StudioMonitor& monitor, QPointF at)
{
    const QPoint point = monitor.mapToGlobal(at.toPoint());
    return xdotool(display(), {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"});
}

void shoot(FxStudio& rig, const char* name)
{
    // mkpath succeeds when the directory exists; screenshot paths are given relative to the
    // screenshots directory.
    QDir().mkpath(QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/effects"));
    EXPECT_TRUE(rig.studio.screenshot(QStringLiteral("effects/monitor_%1.png").arg(QString::fromLatin1(name)))) << name;
}

// The studio in the Main role under Xvfb with its synthetic camera on program, live to nginx on
// this machine's loopback: the logo, the scoreboard and a lower third dragged and sized with the
// mouse on the console's monitor, as saved, as shown and as broadcast.
TEST(MonitorStudioChild, DISABLED_Session)
{
    RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    FxStudio rig;
    QString failure;
    // On failure, start fills `failure` with the reason, which the assertion prints.
    ASSERT_TRUE(rig.start(server, &failure)) << failure.toStdString();
    app::ProgramMonitor& programMonitor = *rig.live->directorConsole()->programMonitor();
    app::StudioMonitor& monitor = *programMonitor.monitor();
    // Waits for the monitor's first picture before any graphic is placed, so the "empty_program"
    // screenshot shows the program alone.
    ASSERT_TRUE(waitUntil([&]() { return !monitor.shownPicture().isNull(); }, 10000));
    shoot(rig, "empty_program");

    const std::string ownNode = rig.camera->state().localNodeId;
    // The node's preview must be on before it can be cut to program, so each step waits for the
    // state to confirm it.
    app::launch(rig.camera->setRemotePreview(ownNode, true));
    ASSERT_TRUE(waitUntil([&]() {
        const auto own = rig.camera->state().localMainNode();
        return own && own->previewEnabled;
    }, 10000));
    app::launch(rig.camera->cutToProgram(ownNode));
    ASSERT_TRUE(waitUntil([&]() { return rig.camera->state().programCamera().has_value(); }, 10000));
    QTemporaryDir pictures;
    // A solid square in the logo colour, so the logo can be found by colour in the recording.
    QImage logo(160, 160, QImage::Format_RGB32);
    logo.fill(QColor(kLogoColour[0], kLogoColour[1], kLogoColour[2]));
    const QString logoPath = pictures.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(logoPath));
    app::ProgramLowerThird host;
    host.id = "host";
    host.title = "Host name";
    host.subtitle = "On air";
    host.style = app::LowerThirdStyle::boxed;
    host.accentColor = argbOf(kLowerThirdColour);
    // One call enables all three graphics with their test colours, plus video output and a ticker.
    rig.camera->setProgramFx(rig.fx().copyWith({.lowerThirds = std::vector<app::ProgramLowerThird>{host},
                                                .logoEnabled = true,
                                                .logoCustomPath = logoPath.toStdString(),
                                                .scoreboardEnabled = true,
                                                .scoreboardStyle = app::ScoreboardStyle::broadcast,
                                                .teamAColor = argbOf(kScoreboardColour),
                                                .teamBColor = argbOf(kScoreboardColour),
                                                .videoOutEnabled = true,
                                                .tickerEnabled = true,
                                                .tickerText = "Breaking news from the studio"}));
    // Drags need the boxes, so each graphic must appear on the monitor first.
    for (const Graphic& graphic : graphics())
        ASSERT_TRUE(waitUntil([&]() { return overlayOn(monitor, graphic.kind).has_value(); }, 10000)) << graphic.name;

    // The stream name "gestures" is the one whose recording is read back after the session.
    ASSERT_TRUE(rig.goLive(QStringLiteral("gestures")));
    // Measures time on air, so the late frame can be taken from near the end of the recording.
    QElapsedTimer onAir;
    onAir.start();
    // Graphics stay unmoved for 2.5 s, so the frame at 1.0 s shows their starting positions.
    pumpEvents(2500);
    shoot(rig, "graphics_live");
    const QRectF box = monitor.pictureBox();
    std::vector<QPointF> before;
    std::vector<QPointF> after;
    for (const Graphic& graphic : graphics()) {
        SCOPED_TRACE(graphic.name);
        const QRectF overlay = *overlayOn(monitor, graphic.kind);
        before.push_back(shareOf(monitor, overlay.center()));
        const Placement start = graphic.placement(rig.fx());
        // Towards the picture's middle, so no offset stops at an edge.
        const QPointF by(overlay.center().x() < box.center().x() ? 80 : -80,
                         overlay.center().y() < box.center().y() ? 40 : -40);
        ASSERT_TRUE(drag(monitor, overlay.center(), by));
        // Offsets span 2 units across the picture, so a drag of d pixels changes an offset by 2·d
        // / size. For example, 80 pixels on an 800-pixel-wide box adds 0.2; the tolerance is 0.01.
        const auto isDragged = [&]() {
            const Placement now = graphic.placement(rig.fx());
            return std::abs(now.x - start.x - 2 * by.x() / box.width()) < 0.01 &&
                   std::abs(now.y - start.y - 2 * by.y() / box.height()) < 0.01;
        };
        EXPECT_TRUE(waitUntil(isDragged, 5000)) << graphic.placement(rig.fx()).x << "," << graphic.placement(rig.fx()).y;
        // A drag must move the graphic without changing its size.
        EXPECT_DOUBLE_EQ(graphic.placement(rig.fx()).scale, start.scale);

        // Waits for the box to move, so the wheel lands on the graphic's new position rather than
        // its old one.
        ASSERT_TRUE(waitUntil([&]() { return overlayOn(monitor, graphic.kind)->center() != overlay.center(); }, 5000));
        ASSERT_TRUE(wheelDown(monitor, overlayOn(monitor, graphic.kind)->center()));
        // One notch is taken as 60 wheel pixels: the logo loses 60 / 1000 = 0.06, the others 60 /
        // 600 = 0.1, so a scale of 1 becomes 0.9.
        const double wheeled = start.scale - 60 / graphic.wheelPixels;
        EXPECT_TRUE(waitUntil([&]() { return std::abs(graphic.placement(rig.fx()).scale - wheeled) < 1e-6; }, 5000))
            << graphic.placement(rig.fx()).scale;
        // Lets the monitor redraw at the new size before its centre is recorded.
        pumpEvents(300);
        after.push_back(shareOf(monitor, overlayOn(monitor, graphic.kind)->center()));
    }
    // Saved as moved.
    const app::ProgramFx moved = rig.fx();
    // Checks one value per graphic in the preferences: the logo's x, the scoreboard's scale and
    // the lower third's y. The size check guards the fixed indexes.
    EXPECT_TRUE(waitUntil([&]() {
        const std::optional<app::ProgramFx> saved = FxStudio::savedFx();
        return saved && graphics().size() == 3 && graphics()[0].placement(*saved).x == graphics()[0].placement(moved).x &&
               graphics()[1].placement(*saved).scale == graphics()[1].placement(moved).scale &&
               graphics()[2].placement(*saved).y == graphics()[2].placement(moved).y;
    }, 3000));
    shoot(rig, "graphics_moved_live");
    // Keeps the moved graphics on air for 3 s, so the late frame shows them after the moves.
    pumpEvents(3000);
    const double liveSeconds = onAir.elapsed() / 1000.0;
    ASSERT_TRUE(rig.endLive());

    // On air: each graphic where the monitor showed it, first before and then after the moves.
    const QString recording = server.recordingPath(QStringLiteral("gestures"));
    // Both frames are decoded at 1280×720; the late one is taken 1.5 s before the end of the live
    // time.
    const std::optional<RgbPicture> early = pictureAt(recording, 1.0, 1280, 720);
    const std::optional<RgbPicture> late = pictureAt(recording, liveSeconds - 1.5, 1280, 720);
    ASSERT_TRUE(early && late);
    for (std::size_t index = 0; index < graphics().size(); ++index) {
        SCOPED_TRACE(graphics()[index].name);
        const std::optional<QPointF> earlyCentre = colourCentre(*early, graphics()[index].colour);
        const std::optional<QPointF> lateCentre = colourCentre(*late, graphics()[index].colour);
        ASSERT_TRUE(earlyCentre && lateCentre);
        // Each graphic must have moved by more than 0.05 of the picture between the two frames.
        EXPECT_GT(std::hypot(lateCentre->x() - earlyCentre->x(), lateCentre->y() - earlyCentre->y()), 0.05);
        // The coloured part lies inside the graphic's box, so its middle is near the box's.
        EXPECT_LT(std::abs(lateCentre->x() - after[index].x()), 0.12) << lateCentre->x() << " vs " << after[index].x();
        EXPECT_LT(std::abs(lateCentre->y() - after[index].y()), 0.12) << lateCentre->y() << " vs " << after[index].y();
        EXPECT_LT(std::abs(earlyCentre->x() - before[index].x()), 0.12) << earlyCentre->x() << " vs " << before[index].x();
        EXPECT_LT(std::abs(earlyCentre->y() - before[index].y()), 0.12) << earlyCentre->y() << " vs " << before[index].y();
    }

    // A tap where no graphic is still opens the program source picker.
    pumpEvents(500);
    const std::optional<QPointF> empty = emptySpot(monitor);
    ASSERT_TRUE(empty);
    // Kept to show that a tap on an empty spot changes no graphic.
    const app::ProgramFx untouched = rig.fx();
    ASSERT_TRUE(tap(monitor, *empty));
    app::SourcePickerDialog* picker = nullptr;
    EXPECT_TRUE(waitUntil([&]() {
        picker = rig.studio.window.findChild<app::SourcePickerDialog*>();
        return picker && picker->isVisible();
    }, 5000));
    // The guard avoids dereferencing null when the picker never appeared; the failed wait already
    // reports that case.
    if (picker)
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("Program source"));
    EXPECT_EQ(rig.fx(), untouched);
    shoot(rig, "program_picker");
}

TEST(MonitorStudio, GraphicsDraggedAndSizedOnTheConsolesMonitorMoveOnAirAndAreSaved)
{
    QTemporaryDir home;
    QString output;
    // The parent only launches the child and checks its result; all work happens in the child
    // process.
    EXPECT_EQ(runChildTest({.filter = QStringLiteral("MonitorStudioChild.DISABLED_Session"),
                            .home = home.path(),
                            .language = QStringLiteral("en"),
                            .adjust =
                                [](QProcessEnvironment& environment) {
                                    // Makes the child use the synthetic camera instead of a real
                                    // device.
                                    environment.insert(QStringLiteral("VELMORANT_CAMERA"), QStringLiteral("synthetic"));
                                }},
                           &output),
              0)
        << output.toStdString();
    // An exit code of 0 alone would also pass if the filter matched no test, so the output must
    // report exactly one passed test.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

}  // namespace
}  // namespace vlm::test

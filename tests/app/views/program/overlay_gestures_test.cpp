/*
 * Tests moving and sizing overlays on the program monitor, layer by layer. The pure mapping
 * functions turn a drag delta, a pinch factor or a wheel amount into a new `ProgramFx`, and return
 * nothing for a missing entry or a canvas without area. `overlayAt` picks the topmost box laid out
 * by `ProgramRenderer::layout`. `OverlayGestures` reads the look through a `ProgramFxAccess` at
 * every update and hands back one new look each time. `StudioMonitor` turns Qt mouse, wheel and
 * native zoom events into those gestures. `LookHolder` counts the looks handed back, and
 * `MonitorRig` feeds each one into the monitor's next snapshot.
 */
#include "program_scene.h"

#include "views/program/monitor/overlay_gesture_mapping.h"
#include "views/program/monitor/overlay_gestures.h"
#include "views/program/monitor/studio_monitor.h"

#include "support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>
#include <string>

// Its own namespace: the folder's tests are compiled together.
namespace vlm::app::gesture_test {
namespace {

using Kind = ProgramLayoutPass::OverlayKind;
using test::ProgramScene;

// Same canvas and time as the graphics helpers, defined again here under this namespace.
const QSizeF kGestureCanvas(624, 351);
constexpr std::int64_t kGestureNow = 1'800'000'000'000;

// Defaults put the caption at (-1, 1), the bottom-left corner, at its default scale.
ProgramLowerThird captionEntry(const std::string& id, double offsetX = -1, double offsetY = 1)
{
    ProgramLowerThird caption;
    caption.id = id;
    caption.title = "Host " + id;
    caption.subtitle = "On air";
    caption.offsetX = offsetX;
    caption.offsetY = offsetY;
    return caption;
}

// Defaults put the picture at the centre. Its path matches the one `snapshotOf` fills with a
// picture.
ProgramImageOverlay pictureEntry(const std::string& id, double offsetX = 0, double offsetY = 0)
{
    ProgramImageOverlay overlay;
    overlay.id = id;
    overlay.path = "/pictures/" + id + ".png";
    overlay.offsetX = offsetX;
    overlay.offsetY = offsetY;
    return overlay;
}

// A look with one of each movable overlay: lower thirds "a" and "b", pictures "p" and "q".
ProgramFx everyOverlay()
{
    // Captions "a" and "b" and pictures "p" and "q", plus the scoreboard and logo, so the tests
    // can check that a gesture changes only its own target.
    ProgramFx fx;
    fx.lowerThirds = {captionEntry("a", -1, 1), captionEntry("b", 0.5, 0.5)};
    fx.imageOverlays = {pictureEntry("p", 0, 0), pictureEntry("q", 0.2, 0.2)};
    fx.scoreboardEnabled = true;
    fx.logoEnabled = true;
    return fx;
}

// The target's offsets and scale as `fx` holds them.
struct Placement {
    double offsetX;
    double offsetY;
    double scale;
};

// Entries are found by comparing their id as a QString. A missing entry records a failure and
// returns an all-zero placement.
Placement placementOf(const ProgramFx& fx, const OverlayTarget& target)
{
    switch (target.kind) {
    case Kind::lowerThird:
        for (const ProgramLowerThird& entry : fx.lowerThirds)
            if (QString::fromStdString(entry.id) == target.id)
                return {entry.offsetX, entry.offsetY, entry.scale};
        break;
    case Kind::imageOverlay:
        for (const ProgramImageOverlay& entry : fx.imageOverlays)
            if (QString::fromStdString(entry.id) == target.id)
                return {entry.offsetX, entry.offsetY, entry.scale};
        break;
    case Kind::scoreboard:
        return {fx.scoreboardOffsetX, fx.scoreboardOffsetY, fx.scoreboardScale};
    case Kind::logo:
        return {fx.logoOffsetX, fx.logoOffsetY, fx.logoScale};
    }
    ADD_FAILURE() << "no entry " << target.id.toStdString();
    return {};
}

// Writes a placement into a copy of `fx` by hand, for comparing whole looks.
ProgramFx withPlacement(ProgramFx fx, const OverlayTarget& target, Placement placement)
{
    // Writes every entry with the target id, in place, leaving the order of entries alone.
    const auto write = [&](auto& entries) {
        for (auto& entry : entries)
            if (QString::fromStdString(entry.id) == target.id) {
                entry.offsetX = placement.offsetX;
                entry.offsetY = placement.offsetY;
                entry.scale = placement.scale;
            }
    };
    switch (target.kind) {
    case Kind::lowerThird:
        write(fx.lowerThirds);
        break;
    case Kind::imageOverlay:
        write(fx.imageOverlays);
        break;
    case Kind::scoreboard:
        fx.scoreboardOffsetX = placement.offsetX;
        fx.scoreboardOffsetY = placement.offsetY;
        fx.scoreboardScale = placement.scale;
        break;
    case Kind::logo:
        fx.logoOffsetX = placement.offsetX;
        fx.logoOffsetY = placement.offsetY;
        fx.logoScale = placement.scale;
        break;
    }
    return fx;
}

// `delta` is in canvas units. `startScale` is the scale when a pinch began, `factor` is the pinch
// factor so far, and `after` is the expected placement.
struct MoveCase {
    const char* name;
    OverlayTarget target;
    Placement before;
    QPointF delta;
    double startScale;
    double factor;
    Placement after;
};

TEST(OverlayGestureMapping, DragsAndPinchesMoveAndSizeOnlyTheirTargetWithinTheClamps)
{
    const OverlayTarget captionB{Kind::lowerThird, QStringLiteral("b")};
    const OverlayTarget pictureP{Kind::imageOverlay, QStringLiteral("p")};
    const OverlayTarget scoreboard{Kind::scoreboard, {}};
    const OverlayTarget logo{Kind::logo, {}};
    // An offset changes by 2 × delta ÷ canvas size: 312 of 624 is 1, and 87.75 of 351 is 0.5.
    // Results are clamped to [-1, 1]. The scale is `startScale × factor`, clamped per kind:
    // captions and scoreboard to [0.5, 2.5], logo to [0.05, 0.6], pictures to [0.1, 0.95]. A
    // factor of 1 keeps the current scale, whatever `startScale` is. For example, 1.2 × 1.5 = 1.8
    // replaces 1.9.
    const MoveCase cases[] = {
        {"half the width right from the left edge", captionB, {-1, 1, 1}, {312, 0}, 1, 1, {0, 1, 1}},
        {"half the width right from the centre", captionB, {0, 0, 1}, {312, 0}, 1, 1, {1, 0, 1}},
        {"further right stops at the edge", captionB, {1, 0, 1}, {100, 0}, 1, 1, {1, 0, 1}},
        {"far left stops at the edge", captionB, {0.5, 0, 1}, {-2000, 0}, 1, 1, {-1, 0, 1}},
        {"down by a quarter of the height", captionB, {0, -1, 1}, {0, 87.75}, 1, 1, {0, -0.5, 1}},
        {"up past the top", captionB, {0, 0.5, 1}, {0, -351}, 1, 1, {0, -1, 1}},
        {"a plain drag keeps the scale whatever the start", captionB, {0, 0, 1.7}, {0, 0}, 0.8, 1, {0, 0, 1.7}},
        {"caption pinch to three times", captionB, {0, 0, 1}, {0, 0}, 1, 3, {0, 0, 2.5}},
        {"caption pinch to a tenth", captionB, {0, 0, 1}, {0, 0}, 1, 0.1, {0, 0, 0.5}},
        {"caption pinch from its start scale, with a move", captionB, {0, 0, 1.9}, {62.4, 0}, 1.2, 1.5,
         {0.2, 0, 1.8}},
        {"scoreboard drag", scoreboard, {0, -1, 1}, {-156, 35.1}, 1, 1, {-0.5, -0.8, 1}},
        {"scoreboard pinch", scoreboard, {0, -1, 1}, {0, 0}, 1, 4, {0, -1, 2.5}},
        {"logo drag", logo, {1, 1, 0.14}, {-624, -351}, 0.14, 1, {-1, -1, 0.14}},
        {"logo pinch up", logo, {1, 1, 0.14}, {0, 0}, 0.14, 10, {1, 1, 0.6}},
        {"logo pinch down", logo, {1, 1, 0.14}, {0, 0}, 0.14, 0.1, {1, 1, 0.05}},
        {"picture drag", pictureP, {0, 0, 0.3}, {31.2, -17.55}, 0.3, 1, {0.1, -0.1, 0.3}},
        {"picture pinch up", pictureP, {0, 0, 0.3}, {0, 0}, 0.3, 5, {0, 0, 0.95}},
        {"picture pinch down", pictureP, {0, 0, 0.3}, {0, 0}, 0.3, 0.2, {0, 0, 0.1}},
    };
    // Each row starts from the full look with only its target placed at `before`.
    for (const MoveCase& row : cases) {
        const ProgramFx fx = withPlacement(everyOverlay(), row.target, row.before);
        const std::optional<ProgramFx> moved = movedOverlay(fx, row.target, kGestureCanvas, row.delta, row.startScale, row.factor);
        ASSERT_TRUE(moved) << row.name;
        const Placement after = placementOf(*moved, row.target);
        EXPECT_NEAR(after.offsetX, row.after.offsetX, 1e-9) << row.name;
        EXPECT_NEAR(after.offsetY, row.after.offsetY, 1e-9) << row.name;
        EXPECT_NEAR(after.scale, row.after.scale, 1e-9) << row.name;
        // Everything else, the other entries and their order included, stays as it was.
        EXPECT_EQ(*moved, withPlacement(fx, row.target, after)) << row.name;
    }
}

struct WheelCase {
    const char* name;
    OverlayTarget target;
    double scaleBefore;
    double scrollDown;
    double scaleAfter;
};

// Positive scroll makes things smaller. One 60-unit notch changes captions and the scoreboard by
// 0.1, and the logo and pictures by 0.06. Each is clamped to the same ranges as pinches: 1 − 6000
// ÷ 600 stops at 0.5, and 0.14 − 100 ÷ 1000 stops at 0.05.
TEST(OverlayGestureMapping, TheWheelSizesCaptionsBySixHundredthsAndPicturesByThousandthsWithinTheirRanges)
{
    const OverlayTarget captionA{Kind::lowerThird, QStringLiteral("a")};
    const OverlayTarget pictureQ{Kind::imageOverlay, QStringLiteral("q")};
    const OverlayTarget scoreboard{Kind::scoreboard, {}};
    const OverlayTarget logo{Kind::logo, {}};
    const WheelCase cases[] = {
        {"caption one notch down", captionA, 1, 60, 0.9},
        {"caption one notch up", captionA, 1, -60, 1.1},
        {"caption long scroll down", captionA, 1, 6000, 0.5},
        {"caption long scroll up", captionA, 1, -6000, 2.5},
        {"scoreboard one notch down", scoreboard, 1, 60, 0.9},
        {"scoreboard long scroll up", scoreboard, 2, -600, 2.5},
        {"logo +100 stops at its least", logo, 0.14, 100, 0.05},
        {"logo one notch up", logo, 0.14, -60, 0.2},
        {"logo long scroll up", logo, 0.5, -1000, 0.6},
        {"picture +100", pictureQ, 0.3, 100, 0.2},
        {"picture one notch down", pictureQ, 0.3, 60, 0.24},
        {"picture long scroll down", pictureQ, 0.3, 5000, 0.1},
        {"picture long scroll up", pictureQ, 0.3, -5000, 0.95},
    };
    for (const WheelCase& row : cases) {
        // Offsets are fixed at (0.25, -0.5) so the second check can also prove that scrolling
        // never moves the target.
        const ProgramFx fx = withPlacement(everyOverlay(), row.target, {0.25, -0.5, row.scaleBefore});
        const std::optional<ProgramFx> scrolled = scrolledOverlay(fx, row.target, row.scrollDown);
        ASSERT_TRUE(scrolled) << row.name;
        EXPECT_NEAR(placementOf(*scrolled, row.target).scale, row.scaleAfter, 1e-9) << row.name;
        EXPECT_EQ(*scrolled, withPlacement(fx, row.target, {0.25, -0.5, placementOf(*scrolled, row.target).scale}))
            << row.name;
    }
}

// A Qt notch is an angle delta of 120 and becomes 60. The sign is flipped so that wheeling down
// gives a positive value. A non-zero pixel delta wins over the angle and is negated too, so -7
// becomes 7. Horizontal-only scrolling gives 0.
TEST(OverlayGestureMapping, ANotchIsSixtyPixelsAndATouchpadScrollsByItsOwnPixels)
{
    struct Case {
        QPoint angleDelta;
        QPoint pixelDelta;
        double scrollDown;
    };
    const Case cases[] = {
        {{0, -120}, {}, 60},     {{0, 120}, {}, -60},     {{0, -240}, {}, 120}, {{0, -60}, {}, 30},
        {{0, -120}, {0, -7}, 7}, {{0, 120}, {0, 25}, -25}, {{120, 0}, {}, 0},
    };
    for (const Case& row : cases)
        EXPECT_DOUBLE_EQ(wheelScrollDown(row.angleDelta, row.pixelDelta), row.scrollDown)
            << row.angleDelta.y() << " " << row.pixelDelta.y();
}

// An unknown caption or picture id gives no result from any mapping or from `overlayScale`. A
// canvas with zero width or height, or a default empty size, gives no result for a drag or even a
// logo pinch.
TEST(OverlayGestureMapping, AGoneEntryOrACanvasWithoutAreaChangesNothing)
{
    const ProgramFx fx = everyOverlay();
    const OverlayTarget goneCaption{Kind::lowerThird, QStringLiteral("gone")};
    const OverlayTarget gonePicture{Kind::imageOverlay, QStringLiteral("gone")};
    for (const OverlayTarget& target : {goneCaption, gonePicture}) {
        EXPECT_FALSE(movedOverlay(fx, target, kGestureCanvas, {10, 10}, 1, 1));
        EXPECT_FALSE(movedOverlay(fx, target, kGestureCanvas, {0, 0}, 1, 2));
        EXPECT_FALSE(scrolledOverlay(fx, target, 60));
        EXPECT_FALSE(overlayScale(fx, target));
    }
    const OverlayTarget caption{Kind::lowerThird, QStringLiteral("a")};
    for (const QSizeF canvas : {QSizeF(0, 351), QSizeF(624, 0), QSizeF()}) {
        EXPECT_FALSE(movedOverlay(fx, caption, canvas, {10, 10}, 1, 1));
        EXPECT_FALSE(movedOverlay(fx, {Kind::logo, {}}, canvas, {0, 0}, 0.14, 2));
    }
}

// --- Hit order, on the boxes the renderer lays out. ---

ProgramSnapshot snapshotOf(const ProgramFx& fx)
{
    // `ProgramScene` supplies the rest of the snapshot. Its look is replaced by `fx`, and every
    // image overlay path gets a picture so its box is laid out.
    ProgramScene scene;
    scene.fx() = fx;
    QImage square(100, 100, QImage::Format_ARGB32_Premultiplied);
    // Fully transparent: a picture takes its box all the same.
    square.fill(Qt::transparent);
    for (const ProgramImageOverlay& overlay : fx.imageOverlays)
        scene.snapshot.pictures.insert(QString::fromStdString(overlay.path), square);
    return scene.snapshot;
}

OverlayGestures::Overlays overlaysOf(const ProgramSnapshot& snapshot)
{
    // Overlay boxes in canvas units, in the order `overlayAt` works from.
    return ProgramRenderer::layout(snapshot, kGestureCanvas).overlays;
}

// Returns the first box matching both kind and id. A missing one records a failure and returns an
// empty rectangle.
QRectF boxOf(const OverlayGestures::Overlays& overlays, const OverlayTarget& target)
{
    for (const auto& overlay : overlays)
        if (overlay.kind == target.kind && overlay.id == target.id)
            return overlay.box;
    ADD_FAILURE() << "no box for " << target.id.toStdString();
    return {};
}

// All layers are stacked in one corner and added one kind at a time. Each newly added kind must
// take the point: the later caption over the earlier, then the scoreboard, then the logo, then the
// later of two pictures.
TEST(OverlayHitOrder, TheTopmostBoxUnderThePointerTakesItInReverseStackingOrder)
{
    ProgramFx fx;
    // Everything in the bottom-right corner, so every box holds the corner point.
    fx.lowerThirds = {captionEntry("under", 1, 1), captionEntry("over", 1, 1)};
    // Twelve canvas units in from the bottom-right corner.
    const QPointF corner(kGestureCanvas.width() - 12, kGestureCanvas.height() - 12);
    const OverlayTarget over{Kind::lowerThird, QStringLiteral("over")};
    EXPECT_EQ(overlayAt(overlaysOf(snapshotOf(fx)), corner), over);

    fx.scoreboardEnabled = true;
    fx.scoreboardOffsetX = 1;
    fx.scoreboardOffsetY = 1;
    EXPECT_EQ(overlayAt(overlaysOf(snapshotOf(fx)), corner), (OverlayTarget{Kind::scoreboard, {}}));

    fx.logoEnabled = true;
    EXPECT_EQ(overlayAt(overlaysOf(snapshotOf(fx)), corner), (OverlayTarget{Kind::logo, {}}));

    fx.imageOverlays = {pictureEntry("first", 1, 1), pictureEntry("second", 1, 1)};
    EXPECT_EQ(overlayAt(overlaysOf(snapshotOf(fx)), corner), (OverlayTarget{Kind::imageOverlay, QStringLiteral("second")}));

    // Animated layers and the fade to black lie above all of them and take nothing.
    fx.tickerEnabled = true;
    fx.tickerText = "Breaking news across the bottom";
    fx.standbyEnabled = true;
    fx.tiktokEnabled = true;
    fx.fadeToBlack = true;
    fx.clockMode = ProgramClockMode::clock;
    ProgramSnapshot busy = snapshotOf(fx);
    // A running burst, added to the snapshot's animation rather than the look.
    busy.animation.bursts.push_back({1, QStringLiteral("🎉"), kGestureNow});
    EXPECT_EQ(overlayAt(overlaysOf(busy), corner), (OverlayTarget{Kind::imageOverlay, QStringLiteral("second")}));

    // Away from every box nothing is hit.
    EXPECT_FALSE(overlayAt(overlaysOf(busy), QPointF(2, 2)));
}

// --- The gesture handler against a stand-in for the view model. ---

// Holds the look as the view model does and counts the looks handed over.
struct LookHolder {
    // The current look; `access` reads it and replaces it.
    ProgramFx fx;
    // Number of looks handed over through `set`.
    int sets = 0;

    // The getter returns a copy of `fx`, and the setter counts and replaces it. Both capture
    // `this`, so the holder must stay at its address while the access is in use.
    ProgramFxAccess access()
    {
        return {[this]() { return fx; }, [this](ProgramFx next) {
                    ++sets;
                    fx = std::move(next);
                }};
    }
};

// Both captions default to the same bottom-left box, so pressing its centre takes "over", the
// later one. Three moves of 104 give three looks and add up to 312, half the width, taking offsetX
// from -1 to 0.
TEST(OverlayGestures, EachDragUpdateHandsOverOneLookReadAfreshAndOnlyTheLaterOfTwoOverlappingCaptionsMoves)
{
    LookHolder holder;
    holder.fx.lowerThirds = {captionEntry("under"), captionEntry("over")};
    OverlayGestures gestures;
    gestures.setAccess(holder.access());
    const OverlayGestures::Overlays overlays = overlaysOf(snapshotOf(holder.fx));
    const QPointF start = boxOf(overlays, {Kind::lowerThird, QStringLiteral("over")}).center();

    // Returns true when the press lands on an overlay.
    ASSERT_TRUE(gestures.press(overlays, kGestureCanvas, start));
    gestures.move(start + QPointF(104, 0));
    EXPECT_EQ(holder.sets, 1);
    // A change made elsewhere between two updates is kept: nothing is held across them.
    holder.fx.lowerThirds[1].title = "Renamed meanwhile";
    // offsetY is reset here and stays 0 after the later moves. Each update therefore changes the
    // look read at that moment, and never writes back a placement saved at the press.
    holder.fx.lowerThirds[1].offsetY = 0;
    gestures.move(start + QPointF(208, 0));
    gestures.move(start + QPointF(312, 0));
    EXPECT_EQ(holder.sets, 3);
    // Returns true after a press that became a drag.
    EXPECT_TRUE(gestures.release());

    EXPECT_NEAR(holder.fx.lowerThirds[1].offsetX, 0, 1e-9);
    EXPECT_EQ(holder.fx.lowerThirds[1].offsetY, 0);
    EXPECT_EQ(holder.fx.lowerThirds[1].title, "Renamed meanwhile");
    // The caption underneath is untouched.
    EXPECT_EQ(holder.fx.lowerThirds[0], captionEntry("under"));
}

// A one-unit wobble is not a drag. `release` returns false, which the monitor treats as a tap, and
// no look is handed over.
TEST(OverlayGestures, APressThatStaysIsATapAndMovesNothing)
{
    LookHolder holder;
    holder.fx.lowerThirds = {captionEntry("a")};
    OverlayGestures gestures;
    gestures.setAccess(holder.access());
    const OverlayGestures::Overlays overlays = overlaysOf(snapshotOf(holder.fx));
    const QPointF start = boxOf(overlays, {Kind::lowerThird, QStringLiteral("a")}).center();

    ASSERT_TRUE(gestures.press(overlays, kGestureCanvas, start));
    gestures.move(start + QPointF(1, 1));
    EXPECT_FALSE(gestures.release());
    EXPECT_EQ(holder.sets, 0);

    // Outside every overlay a press holds nothing, and dragging there moves nothing.
    EXPECT_FALSE(gestures.press(overlays, kGestureCanvas, QPointF(600, 10)));
    // A press that took nothing leaves nothing to drag.
    gestures.move(QPointF(300, 200));
    EXPECT_FALSE(gestures.release());
    EXPECT_EQ(holder.sets, 0);
}

// The pressed caption is removed from the look before the move. The move's mapping finds no entry,
// so no look is handed over and the empty list stays empty.
TEST(OverlayGestures, AnEntryRemovedMidDragOrACanvasWithoutAreaChangesNothing)
{
    LookHolder holder;
    holder.fx.lowerThirds = {captionEntry("a")};
    OverlayGestures gestures;
    gestures.setAccess(holder.access());
    const OverlayGestures::Overlays overlays = overlaysOf(snapshotOf(holder.fx));
    const QPointF start = boxOf(overlays, {Kind::lowerThird, QStringLiteral("a")}).center();

    ASSERT_TRUE(gestures.press(overlays, kGestureCanvas, start));
    holder.fx.lowerThirds.clear();
    gestures.move(start + QPointF(50, 0));
    gestures.release();
    EXPECT_EQ(holder.sets, 0);
    EXPECT_TRUE(holder.fx.lowerThirds.empty());

    holder.fx.lowerThirds = {captionEntry("a")};
    // The press result is not checked. With a canvas without area, neither the drag nor the pinch
    // started afterwards hands over a look.
    gestures.press(overlays, QSizeF(), start);
    gestures.move(start + QPointF(50, 0));
    gestures.release();
    gestures.beginPinch(overlays, QSizeF(0, 351), start);
    gestures.updatePinch({}, 2);
    gestures.endPinch();
    EXPECT_EQ(holder.sets, 0);
    EXPECT_EQ(holder.fx.lowerThirds[0], captionEntry("a"));
}

// The wheel sizes only "over", from 1 to 0.9. The pinch then takes 0.9 as its start scale. Each
// update hands over one look: 3 looks in all, counting the wheel.
TEST(OverlayGestures, EachWheelEventAndPinchUpdateIsOneLookAndAPinchScalesFromItsStart)
{
    LookHolder holder;
    holder.fx.lowerThirds = {captionEntry("under"), captionEntry("over")};
    OverlayGestures gestures;
    gestures.setAccess(holder.access());
    const OverlayGestures::Overlays overlays = overlaysOf(snapshotOf(holder.fx));
    const QPointF centre = boxOf(overlays, {Kind::lowerThird, QStringLiteral("over")}).center();

    gestures.wheel(overlays, centre, 60);
    EXPECT_EQ(holder.sets, 1);
    EXPECT_NEAR(holder.fx.lowerThirds[1].scale, 0.9, 1e-9);
    EXPECT_EQ(holder.fx.lowerThirds[0].scale, 1);

    ASSERT_TRUE(gestures.beginPinch(overlays, kGestureCanvas, centre));
    gestures.updatePinch(QPointF(31.2, 0), 1.5);
    gestures.updatePinch(QPointF(31.2, 0), 2);
    gestures.endPinch();
    EXPECT_EQ(holder.sets, 3);
    // 0.9 at the start, twice that at the end: the factors are not multiplied up.
    EXPECT_NEAR(holder.fx.lowerThirds[1].scale, 1.8, 1e-9);
    // Each pinch update's 31.2 is 0.1 of offset, and the two updates add up: -1 + 0.1 + 0.1 =
    // -0.8. The pinch's point movement is applied to the current look each time, while the scale
    // always comes from the start.
    EXPECT_NEAR(holder.fx.lowerThirds[1].offsetX, -0.8, 1e-9);
    EXPECT_EQ(holder.fx.lowerThirds[0], captionEntry("under"));
}

// --- The monitor forwarding Qt's events. ---

// A monitor over a program camera, its box 640 x 360 at (8, 8), whose look lives in a holder
// that also feeds its snapshots, as the view model would.
class MonitorRig {
public:
    // The scene and the holder start from the same look. The monitor's access wraps the holder's
    // setter. After each look it copies the new look into the scene and gives the monitor a fresh
    // snapshot, so the next hit test and drawing see the moved overlay.
    explicit MonitorRig(const ProgramFx& fx, bool isThai = false)
    {
        _scene.fx() = fx;
        _scene.snapshot.thai = isThai;
        holder.fx = fx;
        monitor.resize(656, 385);
        monitor.setSnapshot(std::make_shared<ProgramSnapshot>(_scene.snapshot));
        ProgramFxAccess access = holder.access();
        monitor.setProgramFxAccess({access.current, [this, set = access.set](ProgramFx next) {
                                        set(std::move(next));
                                        _scene.fx() = holder.fx;
                                        monitor.setSnapshot(std::make_shared<ProgramSnapshot>(_scene.snapshot));
                                    }});
        // Each plain click on the picture asks for the source picker, and `taps` counts those
        // requests.
        QObject::connect(&monitor, &StudioMonitor::assignProgramSourceRequested, [this]() { ++taps; });
    }

    // Where a canvas point shows in the widget.
    QPointF widgetPoint(QPointF canvasPoint) const
    {
        // Both axes use the width factor, 640 ÷ 624. 640 × 360 and 624 × 351 have the same shape,
        // so the factors are equal.
        const QRectF box = monitor.pictureBox();
        return box.topLeft() + canvasPoint * (box.width() / kGestureCanvas.width());
    }

    QPointF centreOf(const OverlayTarget& target)
    {
        // Centre of the target's current box, laid out from the scene's latest snapshot, in widget
        // coordinates.
        return widgetPoint(boxOf(overlaysOf(_scene.snapshot), target).center());
    }

    QPointF captionCentre(const char* id) { return centreOf({Kind::lowerThird, QString::fromLatin1(id)}); }

    // The target's box in the monitor's shown picture, whose pixels match the widget's here.
    QRect shownBoxOf(const OverlayTarget& target) const
    {
        const QRectF box = boxOf(overlaysOf(_scene.snapshot), target);
        const double scale = monitor.pictureBox().width() / kGestureCanvas.width();
        // Scaled without the picture box's (8, 8) offset, because the shown picture starts at its
        // own origin. `toAlignedRect` rounds out to the smallest whole-pixel rectangle that covers
        // the box.
        return QRectF(box.topLeft() * scale, box.size() * scale).toAlignedRect();
    }

    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // Delivered synchronously with `sendEvent`, so its effects are visible as soon as this
        // returns.
        QMouseEvent event(type, at, monitor.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&monitor, &event);
    }

    void wheel(QPointF at, QPoint angleDelta)
    {
        // An empty pixel delta, so the angle delta alone decides the scroll amount.
        QWheelEvent event(at, monitor.mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&monitor, &event);
    }

    void nativeGesture(Qt::NativeGestureType type, QPointF at, double value)
    {
        // A two-finger native gesture. For a zoom, Qt's value is a change added to 1, so 1.0 and
        // 0.5 become factors 2 and 1.5.
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at, monitor.mapToGlobal(at),
                                  value, QPointF());
        QApplication::sendEvent(&monitor, &event);
    }

    LookHolder holder;
    StudioMonitor monitor;
    // Number of source-picker requests.
    int taps = 0;

private:
    ProgramScene _scene;
};

// 320 widget pixels are 312 canvas units, half the width, so the caption goes from offsetX -1 to 0
// in three looks with no tap. A press and release on the moved caption is a tap and hands over no
// look.
TEST(StudioMonitorGestures, ADragMovesTheCaptionWithoutATapWhileAPlainClickStillAsksForThePicker)
{
    ProgramFx fx;
    fx.lowerThirds = {captionEntry("a")};
    MonitorRig rig(fx);
    const QPointF start = rig.captionCentre("a");

    // Half the picture's width, in three moves.
    rig.send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 3; ++step)
        rig.send(QEvent::MouseMove, start + QPointF(320.0 * step / 3, 0), Qt::NoButton, Qt::LeftButton);
    rig.send(QEvent::MouseButtonRelease, start + QPointF(320, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(rig.holder.sets, 3);
    EXPECT_NEAR(rig.holder.fx.lowerThirds[0].offsetX, 0, 1e-9);
    EXPECT_EQ(rig.taps, 0);

    const QPointF moved = rig.captionCentre("a");
    rig.send(QEvent::MouseButtonPress, moved, Qt::LeftButton, Qt::LeftButton);
    rig.send(QEvent::MouseButtonRelease, moved, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(rig.taps, 1);
    EXPECT_EQ(rig.holder.sets, 3);
}

TEST(StudioMonitorGestures, WheelNotchesAndTouchpadZoomsSizeTheCaptionOneLookPerEvent)
{
    ProgramFx fx;
    fx.lowerThirds = {captionEntry("a", 0, 0)};
    MonitorRig rig(fx);
    const QPointF centre = rig.captionCentre("a");

    // An angle delta of -120 is wheeling down by 60, from scale 1 to 0.9.
    rig.wheel(centre, QPoint(0, -120));
    EXPECT_EQ(rig.holder.sets, 1);
    EXPECT_NEAR(rig.holder.fx.lowerThirds[0].scale, 0.9, 1e-9);
    for (int notch = 0; notch < 10; ++notch)
        rig.wheel(rig.captionCentre("a"), QPoint(0, -120));
    // Also those past the limit: the view model drops a look equal to its own.
    EXPECT_EQ(rig.holder.sets, 11);
    // 0.9 minus ten further notches of 0.1 stops at 0.5.
    EXPECT_NEAR(rig.holder.fx.lowerThirds[0].scale, 0.5, 1e-9);

    const QPointF small = rig.captionCentre("a");
    // Begin and end hand over nothing. Each of the two zoom updates hands over one look, making
    // 13.
    rig.nativeGesture(Qt::BeginNativeGesture, small, 0);
    rig.nativeGesture(Qt::ZoomNativeGesture, small, 1.0);
    rig.nativeGesture(Qt::ZoomNativeGesture, small, 0.5);
    rig.nativeGesture(Qt::EndNativeGesture, small, 0);
    EXPECT_EQ(rig.holder.sets, 13);
    // 0.5 x 2 x 1.5
    EXPECT_NEAR(rig.holder.fx.lowerThirds[0].scale, 1.5, 1e-9);
    EXPECT_EQ(rig.taps, 0);
}

// Pixels of `area` in `picture` that are not the program camera's plain red.
int paintedPixels(const QImage& picture, const QRect& area)
{
    // Clamped to the picture, so boxes reaching past its edges are counted only where they overlap
    // it.
    int painted = 0;
    for (int y = std::max(0, area.top()); y <= std::min(picture.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(picture.width() - 1, area.right()); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            // A pixel counts as painted when it is not close to pure red: red under 200, or green
            // or blue over 40.
            if (colour.red() < 200 || colour.green() > 40 || colour.blue() > 40)
                ++painted;
        }
    return painted;
}

// Runs in English and Thai. With the monitor shown, the caption's and scoreboard's boxes from the
// layout must match what the monitor paints, both before and after a drag and a wheel notch. The
// test waits up to 5 s for pictures to appear, and grabs of the monitor are saved before and
// after.
TEST(StudioMonitorGestures, WhatTakesAGestureIsWhereTheMonitorDrawsItBeforeAndAfterTheMove)
{
    struct Language {
        const char* name;
        bool isThai;
        std::string title;
        std::string subtitle;
        std::string teamA;
        std::string teamB;
    };
    const Language languages[] = {
        {"en", false, "Host name", "On air", "Home", "Away"},
        {"th", true, "ชื่อผู้ดำเนินรายการ", "ออกอากาศ", "เจ้าบ้าน", "ทีมเยือน"},
    };
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/monitor_graphics");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const Language& language : languages) {
        ProgramFx fx;
        ProgramLowerThird host = captionEntry("host");
        host.title = language.title;
        host.subtitle = language.subtitle;
        fx.lowerThirds = {host};
        fx.scoreboardEnabled = true;
        fx.teamAName = language.teamA;
        fx.teamBName = language.teamB;
        fx.teamAScore = 2;
        fx.teamBScore = 1;
        fx.logoEnabled = true;
        MonitorRig rig(fx, language.isThai);
        rig.monitor.show();
        const OverlayTarget caption{Kind::lowerThird, QStringLiteral("host")};
        const OverlayTarget scoreboard{Kind::scoreboard, {}};
        ASSERT_TRUE(vlm::test::waitUntil([&]() { return !rig.monitor.shownPicture().isNull(); }, 5000)) << language.name;
        const QRect captionBefore = rig.shownBoxOf(caption);
        const QRect scoreboardBefore = rig.shownBoxOf(scoreboard);
        // More than a quarter of the caption's box must be painted over the camera.
        EXPECT_GT(paintedPixels(rig.monitor.shownPicture(), captionBefore), captionBefore.width() * captionBefore.height() / 4)
            << language.name;
        rig.monitor.grab().save(folder + QStringLiteral("/monitor_before_%1.png").arg(QString::fromLatin1(language.name)));

        // The caption to the middle, the scoreboard a notch smaller.
        const QPointF start = rig.captionCentre("host");
        rig.send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // 320 and -180 widget pixels are 312 and 175.5 canvas units, half of each dimension. The
        // caption goes from (-1, 1) to the centre (0, 0).
        rig.send(QEvent::MouseMove, start + QPointF(320, -180), Qt::NoButton, Qt::LeftButton);
        rig.send(QEvent::MouseButtonRelease, start + QPointF(320, -180), Qt::LeftButton, Qt::NoButton);
        // One notch down on the scoreboard makes it 0.1 smaller.
        rig.wheel(rig.centreOf(scoreboard), QPoint(0, -120));
        ASSERT_EQ(rig.holder.sets, 2) << language.name;
        const QRect captionAfter = rig.shownBoxOf(caption);
        // The caption's new box must not overlap the old one, so the two pixel checks below
        // measure different places.
        ASSERT_FALSE(captionAfter.intersects(captionBefore)) << language.name;
        EXPECT_LT(rig.shownBoxOf(scoreboard).width(), scoreboardBefore.width()) << language.name;
        // The picture follows: the caption is drawn in its new box and gone from the old one.
        ASSERT_TRUE(vlm::test::waitUntil([&]() {
            const QImage shown = rig.monitor.shownPicture();
            return paintedPixels(shown, captionAfter) > captionAfter.width() * captionAfter.height() / 4
                   // Only the picture's rounded corner is left there.
                   && paintedPixels(shown, captionBefore) < captionBefore.width() * captionBefore.height() / 50;
        }, 5000)) << language.name;
        rig.monitor.grab().save(folder + QStringLiteral("/monitor_after_%1.png").arg(QString::fromLatin1(language.name)));
    }
}

}  // namespace
}  // namespace vlm::app::gesture_test

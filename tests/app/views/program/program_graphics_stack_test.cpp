/*
 * Checks how program graphics stack on the 1280 x 720 frame: captions over a slate, a burst over
 * the standby card, fade to black over everything, and the order of the movable boxes in the
 * layout pass. Each test builds a ProgramScene, changes its snapshot's fx or animation, renders at
 * one fixed time, and then compares frames by their largest channel difference or samples pixels.
 */
#include "views/program/graphics/program_graphics.h"

#include "app/views/program/program_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace vlm::app::test {
namespace {

// A fixed render time, so time-dependent graphics draw the same in every frame of a test.
constexpr std::int64_t kStackNow = 1'800'000'000'000;

QImage frameOf(const ProgramSnapshot& snapshot, std::int64_t timeMs = kStackNow)
{
    return ProgramRenderer::renderFrame(snapshot, QSize(1280, 720), timeMs);
}

ProgramLowerThird hostCaption()
{
    ProgramLowerThird caption;
    caption.id = "host";
    caption.title = "Host name";
    caption.subtitle = "On air";
    return caption;
}

// Returns the largest red, green or blue difference over all pixels, with alpha ignored. It reads
// b at a's coordinates, so both images need a's size. For pixels (200, 10, 10) and (40, 10, 10) it
// returns 160.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST(ProgramGraphicsStack, CaptionsShowOverTheSlateAndBurstsOverTheStandbyCard)
{
    ProgramScene scene;
    scene.snapshot.state.programFx.slate = ProgramSlate::beRightBack;
    const QImage slate = frameOf(scene.snapshot);
    scene.snapshot.state.programFx.lowerThirds = {hostCaption()};
    const QImage captioned = frameOf(scene.snapshot);
    EXPECT_GT(largestDifference(captioned, slate), 150);

    // The 95 % card all but hides the caption; the burst flies over the card.
    scene.snapshot.state.programFx.standbyEnabled = true;
    const QImage standby = frameOf(scene.snapshot);
    scene.snapshot.state.programFx.lowerThirds.clear();
    // Removing the caption under the card may change no channel by more than 14.
    EXPECT_LE(largestDifference(frameOf(scene.snapshot), standby), 14);
    // A burst numbered 0 that started 800 ms before the render time, so it is live in the frame.
    scene.snapshot.animation.bursts = {{0, QStringLiteral("🎉"), kStackNow - 800}};
    EXPECT_GT(largestDifference(frameOf(scene.snapshot), standby), 150);
}

TEST(ProgramGraphicsStack, FadeToBlackHidesEveryGraphic)
{
    ProgramScene scene;
    ProgramFx& fx = scene.snapshot.state.programFx;
    fx.lowerThirds = {hostCaption()};
    fx.logoEnabled = true;
    fx.tickerEnabled = true;
    fx.tickerText = "Breaking news";
    fx.standbyEnabled = true;
    fx.fadeToBlack = true;
    fx.roundedCorners = false;
    // The fade starts from opacity 0 and changed 1 s before the render time; every graphic,
    // including the burst started 800 ms earlier, must end up under the black.
    scene.snapshot.animation.fadeFromOpacity = 0;
    scene.snapshot.animation.fadeChangedMs = kStackNow - 1000;
    scene.snapshot.animation.bursts = {{0, QStringLiteral("🎉"), kStackNow - 800}};
    const QImage frame = frameOf(scene.snapshot);
    // Samples every 7th pixel in each direction; a red plus green plus blue sum of 6 or less
    // counts as black.
    for (int y = 0; y < frame.height(); y += 7)
        for (int x = 0; x < frame.width(); x += 7)
            ASSERT_LE(qRed(frame.pixel(x, y)) + qGreen(frame.pixel(x, y)) + qBlue(frame.pixel(x, y)), 6) << x << "," << y;
}

TEST(ProgramGraphicsStack, LayoutPassCarriesTheMovableBoxesInStackingOrder)
{
    ProgramScene scene;
    ProgramFx& fx = scene.snapshot.state.programFx;
    fx.lowerThirds = {hostCaption()};
    fx.scoreboardEnabled = true;
    fx.logoEnabled = true;
    ProgramImageOverlay picture;
    picture.id = "pic";
    picture.path = "/pictures/pic.png";
    fx.imageOverlays = {picture};
    QImage decoded(160, 90, QImage::Format_RGB32);
    decoded.fill(Qt::white);
    // Gives the overlay a decoded picture under its path, in the snapshot's pictures map.
    scene.snapshot.pictures.insert(QStringLiteral("/pictures/pic.png"), decoded);
    const QSizeF canvas = ProgramRenderer::canvasFor(fx.aspect);
    const ProgramLayoutPass pass = ProgramRenderer::layout(scene.snapshot, canvas);
    using Kind = ProgramLayoutPass::OverlayKind;
    // The overlays come in stacking order: lower third, scoreboard, logo, then image overlay.
    ASSERT_EQ(pass.overlays.size(), 4u);
    EXPECT_EQ(pass.overlays[0].kind, Kind::lowerThird);
    EXPECT_EQ(pass.overlays[0].id, QStringLiteral("host"));
    EXPECT_EQ(pass.overlays[1].kind, Kind::scoreboard);
    EXPECT_EQ(pass.overlays[2].kind, Kind::logo);
    EXPECT_EQ(pass.overlays[3].kind, Kind::imageOverlay);
    EXPECT_EQ(pass.overlays[3].id, QStringLiteral("pic"));
    // The logo's margin box sits in the bottom-right corner of the canvas.
    EXPECT_NEAR(pass.overlays[2].box.right(), canvas.width(), 1e-9);
    EXPECT_NEAR(pass.overlays[2].box.bottom(), canvas.height(), 1e-9);
}

}  // namespace
}  // namespace vlm::app::test

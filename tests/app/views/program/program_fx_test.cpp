/*
 * Checks the program compositor's effects by rendering ProgramScene frames and sampling pixels.
 * Each scene starts from one solid-colour source; the tests change fx() settings or the snapshot's
 * animation fields, then call frame(ms) to render at a given time. The cases cover colour filters,
 * the cut, fade, wipe and slide transitions, vignette, fade to black, slate cards and slate
 * labels. Sample points such as 640,360 (centre) and 1275,715 (corner) treat the frame as 1280 by
 * 720.
 */
#include "program_scene.h"

#include "views/program/render/slate_card.h"

#include <cmath>
#include <memory>
#include <vector>

namespace vlm::app::test {
namespace {

// Expected centre colour for one filter, once from a grey source and once from a red one.
struct FilterCase {
    ProgramFilter filter;
    QColor fromGrey;
    QColor fromRed;
};

TEST(ProgramFilter, GreyAndRedComeOutAsTheMatrixSays)
{
    // Each channel may be off by 1; for example, mono red at 54 matches 0.2126 × 255, and vivid
    // leaves both grey and full red unchanged.
    const std::vector<FilterCase> cases = {
        {ProgramFilter::none, QColor(128, 128, 128), QColor(255, 0, 0)},
        {ProgramFilter::mono, QColor(128, 128, 128), QColor(54, 54, 54)},
        {ProgramFilter::sepia, QColor(173, 154, 120), QColor(100, 89, 69)},
        {ProgramFilter::vivid, QColor(128, 128, 128), QColor(255, 0, 0)},
        {ProgramFilter::warm, QColor(153, 136, 107), QColor(255, 4, 0)},
        {ProgramFilter::cool, QColor(107, 130, 155), QColor(222, 2, 12)},
        {ProgramFilter::noir, QColor(146, 146, 146), QColor(79, 79, 79)},
        {ProgramFilter::vintage, QColor(145, 129, 122), QColor(172, 57, 45)},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(int(c.filter));
        for (const auto& [source, expected] : {std::pair(kGrey, c.fromGrey), std::pair(kRed, c.fromRed)}) {
            ProgramScene scene(source);
            scene.fx().filter = c.filter;
            const QImage frame = scene.frame();
            EXPECT_TRUE(isNear(meanAround(frame, 640, 360), expected, 1));
            // Filtering must keep the composite fully opaque.
            EXPECT_EQ(frame.pixelColor(640, 360).alpha(), 255);
        }
    }
}

TEST(ProgramFilter, GraphicsAboveThePictureAreNotFiltered)
{
    // Text of only spaces gives a card with no line, so the centre sample sees only the card over
    // the picture.
    ProgramScene scene(kRed);
    scene.fx().filter = ProgramFilter::mono;
    scene.fx().slate = ProgramSlate::custom;
    scene.fx().slateText = "   ";
    const QImage frame = scene.frame();
    // The card (0xF20B0D11) over mono red (54): the card's own blue tint survives.
    EXPECT_TRUE(isNear(meanAround(frame, 640, 360), QColor(13, 15, 19), 1));
}

// Red goes out, blue comes in; the switch starts at 1000 ms.
ProgramScene switchScene(ProgramTransition transition)
{
    // Blue is the live scene, and a copy of the red snapshot becomes its outgoing side, so
    // frame(1000 + t) shows the switch t ms in.
    ProgramScene before(kRed);
    ProgramScene after(kBlue);
    after.fx().transition = transition;
    after.snapshot.animation.outgoing = std::make_shared<const ProgramSnapshot>(before.snapshot);
    after.snapshot.animation.transitionStartMs = 1000;
    return after;
}

// Any black pixel along the row, away from the rounded edges.
bool hasDarkColumn(const QImage& frame, int y)
{
    // Skips 20 px at each end so the rounded corners are not counted as dark.
    for (int x = 20; x < frame.width() - 20; ++x)
        if (isDark(frame.pixelColor(x, y)))
            return true;
    return false;
}

TEST(ProgramTransition, CutShowsTheNewPictureAtOnce)
{
    ProgramScene scene = switchScene(ProgramTransition::cut);
    // With a cut, even 0 ms into the switch shows only blue, at the centre and near the right.
    for (const int at : {0, 70, 140, 210, 280}) {
        const QImage frame = scene.frame(1000 + at);
        EXPECT_EQ(frame.pixel(640, 360), kBlue) << at;
        EXPECT_EQ(frame.pixel(1200, 360), kBlue) << at;
    }
}

TEST(ProgramTransition, FadeBlendsTheIncomingOverTheOpaqueOutgoing)
{
    ProgramScene scene = switchScene(ProgramTransition::fade);
    struct Step {
        int at;
        QColor centre;
    };
    // Out-cubic: 1 - (1 - t)^3 of the blue over the rest of the red.
    const std::vector<Step> steps = {{0, QColor(255, 0, 0)},
                                     {70, QColor(108, 0, 147)},
                                     {140, QColor(32, 0, 223)},
                                     {210, QColor(4, 0, 251)},
                                     {280, QColor(0, 0, 255)}};
    // At 70 ms, t is 70/280 = 0.25, so 1 - 0.75³ = 0.578 of blue gives 147 blue and 108 red.
    for (const Step& step : steps) {
        const QImage frame = scene.frame(1000 + step.at);
        EXPECT_TRUE(isNear(meanAround(frame, 640, 360), step.centre, 2)) << step.at;
        // No dark pixel means the outgoing picture stays fully opaque underneath, and no black
        // shows through mid-fade.
        EXPECT_FALSE(hasDarkColumn(frame, 360)) << step.at;
    }
}

TEST(ProgramTransition, WipeRevealsTheIncomingOverTheWholeOutgoing)
{
    ProgramScene scene = switchScene(ProgramTransition::wipe);
    struct Step {
        int at;
        int edge;
    };
    // The edge is 1280 times the same eased progress: 0.578 × 1280 = 740 at 70 ms and 0.875 × 1280
    // = 1120 at 140 ms.
    const std::vector<Step> steps = {{0, 0}, {70, 740}, {140, 1120}, {210, 1260}, {280, 1280}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        const QImage frame = scene.frame(1000 + step.at);
        // Checks are skipped when the sample would fall within 30 px of either frame edge.
        if (step.edge > 30) {
            EXPECT_EQ(frame.pixel(step.edge - 10, 360), kBlue);
        }
        if (step.edge < 1250) {
            EXPECT_EQ(frame.pixel(step.edge + 10, 360), kRed);
        }
        EXPECT_FALSE(hasDarkColumn(frame, 360));
    }
}

TEST(ProgramTransition, SlidePushesTheOutgoingOutToTheLeft)
{
    ProgramScene scene = switchScene(ProgramTransition::slide);
    struct Step {
        int at;
        int edge;
    };
    // The incoming picture's left edge; the outgoing one ends right there.
    const std::vector<Step> steps = {{70, 540}, {140, 160}, {210, 20}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        const QImage frame = scene.frame(1000 + step.at);
        EXPECT_EQ(frame.pixel(step.edge + 20, 360), kBlue);
        if (step.edge > 20) {
            EXPECT_EQ(frame.pixel(step.edge - 20, 360), kRed);
        }
        EXPECT_FALSE(hasDarkColumn(frame, 360));
    }
    // At the start the centre is still all red; at 280 ms the move is complete and the centre is
    // all blue.
    EXPECT_EQ(scene.frame(1000).pixel(640, 360), kRed);
    EXPECT_EQ(scene.frame(1280).pixel(640, 360), kBlue);
}

TEST(ProgramTransition, OutgoingSideDrawsTheNewestFrameOfItsSource)
{
    ProgramScene scene = switchScene(ProgramTransition::wipe);
    // The red camera's newest frame turned green after the switch began.
    scene.snapshot.sources[QString::fromStdString(ProgramScene::urlOf(kRed))] = ProgramScene::solidFrame(kGreen);
    // At 140 ms the wipe edge is at 1120, so 1200 is on the outgoing side and shows the green it
    // now has, not the red saved in the snapshot.
    const QImage frame = scene.frame(1140);
    EXPECT_EQ(frame.pixel(1200, 360), kGreen);
    EXPECT_EQ(frame.pixel(600, 360), kBlue);
}

// Both sides show the same red source, so only the layout differs; the transition must still run
// across the whole frame.
TEST(ProgramTransition, ALayoutChangeSwitchesTheWholeComposite)
{
    ProgramScene before(kRed);
    before.snapshot.state.programLayoutMode = CameraPresetLayoutMode::grid;
    ProgramScene after(kRed);
    after.snapshot.state.programLayoutMode = CameraPresetLayoutMode::mosaic;
    after.fx().transition = ProgramTransition::wipe;
    after.snapshot.animation.outgoing = std::make_shared<const ProgramSnapshot>(before.snapshot);
    after.snapshot.animation.transitionStartMs = 1000;
    // At 140 ms the edge is at 1120, putting 320 on the mosaic side and 1200 on the grid side.
    const QImage frame = after.frame(1140);
    // Left of the edge: the mosaic, gapless; right: the grid, with its gap row.
    EXPECT_EQ(frame.pixel(320, 358), kRed);
    EXPECT_TRUE(isDark(frame.pixelColor(1200, 360)));
}

TEST(ProgramVignette, DarkensTheCornersAndLeavesTheCentre)
{
    ProgramScene scene(kGrey);
    scene.fx().vignetteEnabled = true;
    // Rounded corners are off so that the corner samples measure only the vignette.
    scene.fx().roundedCorners = false;
    const QImage frame = scene.frame();
    EXPECT_TRUE(isNear(meanAround(frame, 640, 360), QColor(128, 128, 128), 1));
    EXPECT_TRUE(isNear(meanAround(frame, 1275, 715), QColor(38, 38, 38), 2));
    EXPECT_TRUE(isNear(meanAround(frame, 1275, 5), QColor(38, 38, 38), 2));
    // Clear to 62 % of the radius (0.95 x 720).
    EXPECT_TRUE(isNear(meanAround(frame, 640 + 420, 360), QColor(128, 128, 128), 1));
    EXPECT_LT(meanAround(frame, 640 + 560, 360).red(), 110);
}

struct FadeCase {
    const char* name;
    bool isOn;
    double from;
    int at;
    int expected;
};

TEST(ProgramFadeToBlack, FadesLinearlyOverAQuarterSecondFromWhereItStood)
{
    // The black layer's opacity moves linearly from fadeFromOpacity to its target in 250 ms,
    // whatever the start: from 0.5 on, 125 ms gives 0.75, so 128 × 0.25 = 32.
    const std::vector<FadeCase> cases = {
        {"on, at its start", true, 0.0, 0, 128},      {"on, half way", true, 0.0, 125, 64},
        {"on, done", true, 0.0, 250, 0},              {"on, long after", true, 0.0, 5000, 0},
        {"off again, half way", false, 1.0, 125, 64}, {"off, done", false, 1.0, 250, 128},
        {"on from half", true, 0.5, 125, 32},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramScene scene(kGrey);
        scene.fx().fadeToBlack = c.isOn;
        // No slate, so only the fade changes the grey.
        scene.fx().slate = ProgramSlate::none;
        scene.snapshot.animation.fadeFromOpacity = c.from;
        scene.snapshot.animation.fadeChangedMs = 2000;
        const QImage frame = scene.frame(2000 + c.at);
        EXPECT_TRUE(isNear(meanAround(frame, 640, 360), QColor(c.expected, c.expected, c.expected), 2));
    }
}

TEST(ProgramFadeToBlack, HidesEverythingOnceDone)
{
    ProgramScene scene(kYellow);
    scene.fx().fadeToBlack = true;
    scene.fx().slate = ProgramSlate::beRightBack;
    scene.fx().vignetteEnabled = true;
    scene.snapshot.state.programLayoutMode = CameraPresetLayoutMode::mosaic;
    scene.snapshot.animation.fadeChangedMs = 1000;
    // At 250 ms the fade is complete; every seventh pixel must be near black, even with a slate, a
    // vignette and the mosaic layout underneath.
    const QImage frame = scene.frame(1250);
    for (int y = 0; y < frame.height(); y += 7)
        for (int x = 0; x < frame.width(); x += 7) {
            const QColor c = frame.pixelColor(x, y);
            ASSERT_LE(std::max({c.red(), c.green(), c.blue()}), 2) << x << "," << y;
        }
}

TEST(ProgramSlate, CardCoversThePictureWithItsLine)
{
    struct SlateCase {
        ProgramSlate slate;
        std::string text;
        bool hasLine;
    };
    const std::vector<SlateCase> cases = {{ProgramSlate::beRightBack, "", true},
                                          {ProgramSlate::custom, "  Back at nine  ", true},
                                          {ProgramSlate::custom, "   ", false}};
    for (const SlateCase& c : cases) {
        SCOPED_TRACE(c.text);
        ProgramScene scene(kRed);
        scene.fx().slate = c.slate;
        scene.fx().slateText = c.text;
        const QImage frame = scene.frame();
        // 95 % of the dark card over red.
        EXPECT_TRUE(isNear(meanAround(frame, 100, 600), QColor(23, 13, 16), 2));
        // Counts bright-green pixels in the middle band; more than 50 means the card's line of
        // text was drawn.
        int bright = 0;
        for (int x = 200; x < 1080; ++x)
            for (int y = 330; y < 390; ++y)
                bright += frame.pixelColor(x, y).green() > 200 ? 1 : 0;
        EXPECT_EQ(bright > 50, c.hasLine);
    }
}

TEST(ProgramSlate, LabelsInBothLanguages)
{
    EXPECT_EQ(slateLabel(ProgramSlate::technicalDifficulties, false), "TECHNICAL DIFFICULTIES");
    // The second argument picks the other language's label.
    EXPECT_EQ(slateLabel(ProgramSlate::thanks, true), QString::fromUtf8("ขอบคุณที่รับชม"));
    EXPECT_EQ(slateLabel(ProgramSlate::custom, false), QString::fromUtf8("Custom…"));
}

}  // namespace
}  // namespace vlm::app::test

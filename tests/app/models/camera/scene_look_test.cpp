/*
 * Tests how a scene stores and brings back the program effects. sceneFxSnapshot strips what
 * belongs to the live moment, which is fade to black, a running countdown and standby with their
 * end times, and keeps the rest of the look. sceneFxHasContent tells whether the effects put any
 * graphic on screen. sceneFxRestore lays a stored look over the live effects while keeping the
 * moment, the video output and capture target, and the live aspect when it is locked.
 */
#include "models/camera/scene_look.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

// Stands for effects in the middle of a show. The later tests expect all five of these fields to
// vanish from a snapshot and to survive a restore.
ProgramFx liveMoment()
{
    return ProgramFx{}.copyWith({.fadeToBlack = true,
                                 .clockMode = ProgramClockMode::countdown,
                                 .countdownEndMs = 90'000,
                                 .standbyEnabled = true,
                                 .standbyCountdownEndMs = 120'000});
}

TEST(SceneLook, ASnapshotDropsWhatBelongsToTheMoment)
{
    // The sepia filter is added to show that the look survives the snapshot while the moment is
    // dropped.
    const ProgramFx stored = sceneFxSnapshot(liveMoment().copyWith({.filter = ProgramFilter::sepia}));
    EXPECT_FALSE(stored.fadeToBlack);
    EXPECT_EQ(stored.clockMode, ProgramClockMode::none);
    EXPECT_EQ(stored.countdownEndMs, 0);
    EXPECT_FALSE(stored.standbyEnabled);
    EXPECT_EQ(stored.standbyCountdownEndMs, 0);
    EXPECT_EQ(stored.filter, ProgramFilter::sepia);
    // A plain clock is part of the look.
    EXPECT_EQ(sceneFxSnapshot(ProgramFx{}.copyWith({.clockMode = ProgramClockMode::clock})).clockMode,
              ProgramClockMode::clock);
}

TEST(SceneLook, OnlyVisibleGraphicsCountAsContent)
{
    ProgramLowerThird shownCaption;
    shownCaption.id = "a";
    ProgramLowerThird hiddenCaption = shownCaption.copyWith({.shown = false});
    ProgramImageOverlay shownPicture{"o", "/pictures/logo.png", 0, 0, 0.3, true};
    ProgramImageOverlay hiddenPicture = shownPicture;
    hiddenPicture.shown = false;
    // Only graphics count: hidden lower thirds and overlays do not, and a program picture path of
    // spaces counts as blank. The last case shows that filter, transition, vignette, grain and
    // aspect change the picture's style but are not content.
    const struct {
        const char* name;
        ProgramFxChanges changes;
        bool hasContent;
    } cases[] = {
        {"nothing", {}, false},
        {"scoreboard", {.scoreboardEnabled = true}, true},
        {"logo", {.logoEnabled = true}, true},
        {"ticker", {.tickerEnabled = true}, true},
        {"slate", {.slate = ProgramSlate::beRightBack}, true},
        {"shown lower third", {.lowerThirds = std::vector{shownCaption}}, true},
        {"hidden lower third", {.lowerThirds = std::vector{hiddenCaption}}, false},
        {"shown overlay", {.imageOverlays = std::vector{shownPicture}}, true},
        {"hidden overlay", {.imageOverlays = std::vector{hiddenPicture}}, false},
        {"program picture", {.programImagePath = "/pictures/card.png"}, true},
        {"blank program picture", {.programImagePath = "  "}, false},
        {"vertical video card", {.tiktokEnabled = true}, true},
        {"filter, transition, vignette, grain, aspect",
         {.filter = ProgramFilter::noir,
          .transition = ProgramTransition::wipe,
          .vignetteEnabled = true,
          .grainEnabled = true,
          .aspect = ProgramAspect::square1x1},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sceneFxHasContent(ProgramFx{}.copyWith(c.changes)), c.hasContent);
    }
}

TEST(SceneLook, RestoreKeepsTheMomentAndTakesTheRestFromTheScene)
{
    // The live effects also carry a filter, video out, an aspect and a capture target, so that
    // each of them can be checked for which side wins.
    const ProgramFx live = liveMoment().copyWith({.filter = ProgramFilter::mono,
                                                  .videoOutEnabled = true,
                                                  .aspect = ProgramAspect::portrait9x16,
                                                  .captureTarget = ProgramCaptureTarget::appScreen});
    // The scene brings a plain clock so the test can show that the live countdown beats it.
    const ProgramFx scene = ProgramFx{}.copyWith({.logoEnabled = true,
                                                  .clockMode = ProgramClockMode::clock,
                                                  .filter = ProgramFilter::warm,
                                                  .aspect = ProgramAspect::square1x1});
    // The lock decides only the aspect. Every other expectation holds both ways.
    for (const bool aspectLocked : {false, true}) {
        SCOPED_TRACE(aspectLocked);
        const ProgramFx restored = sceneFxRestore(live, scene, aspectLocked);
        EXPECT_TRUE(restored.fadeToBlack);
        EXPECT_TRUE(restored.standbyEnabled);
        EXPECT_EQ(restored.countdownEndMs, 90'000);
        EXPECT_EQ(restored.standbyCountdownEndMs, 120'000);
        EXPECT_EQ(restored.clockMode, ProgramClockMode::countdown);
        EXPECT_TRUE(restored.videoOutEnabled);
        EXPECT_EQ(restored.captureTarget, ProgramCaptureTarget::appScreen);
        EXPECT_EQ(restored.aspect, aspectLocked ? ProgramAspect::portrait9x16 : ProgramAspect::square1x1);
        EXPECT_EQ(restored.filter, ProgramFilter::warm);
        EXPECT_TRUE(restored.logoEnabled);
    }
    // Without a live countdown the scene's clock wins.
    EXPECT_EQ(sceneFxRestore(ProgramFx{}.copyWith({.clockMode = ProgramClockMode::clock}), ProgramFx{}, false).clockMode,
              ProgramClockMode::none);
}

}  // namespace
}  // namespace vlm::app

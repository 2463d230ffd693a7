/*
 * Moves a program look in and out of stored scenes. sceneFxSnapshot strips state tied to the
 * moment before the look is stored, and sceneFxRestore applies a stored look while keeping that
 * state from the live one. sceneFxHasContent tells whether a look shows anything.
 */
#include "models/camera/scene_look.h"

#include "models/camera/camera_text.h"

#include <algorithm>

namespace vlm::app {

ProgramFx sceneFxSnapshot(const ProgramFx& fx)
{
    // Designated initialisers must follow the member order of ProgramFxChanges; every member left
    // out stays absent, so copyWith keeps it.
    return fx.copyWith({
        .fadeToBlack = false,
        .clockMode = fx.clockMode == ProgramClockMode::countdown ? ProgramClockMode::none : fx.clockMode,
        .countdownEndMs = 0,
        .standbyEnabled = false,
        .standbyCountdownEndMs = 0,
    });
}

bool sceneFxHasContent(const ProgramFx& fx)
{
    const bool showsLowerThird =
        std::any_of(fx.lowerThirds.begin(), fx.lowerThirds.end(), [](const auto& item) { return item.shown; });
    const bool showsOverlay =
        std::any_of(fx.imageOverlays.begin(), fx.imageOverlays.end(), [](const auto& item) { return item.shown; });
    return fx.scoreboardEnabled || fx.logoEnabled || fx.tickerEnabled || fx.slate != ProgramSlate::none
        || showsLowerThird || showsOverlay || !isBlank(fx.programImagePath) || fx.tiktokEnabled;
}

ProgramFx sceneFxRestore(const ProgramFx& live, const ProgramFx& scene, bool aspectLocked)
{
    // A live countdown keeps running over any scene; otherwise the scene's stored clock mode
    // applies.
    return scene.copyWith({
        .fadeToBlack = live.fadeToBlack,
        .clockMode = live.clockMode == ProgramClockMode::countdown ? live.clockMode : scene.clockMode,
        .countdownEndMs = live.countdownEndMs,
        .videoOutEnabled = live.videoOutEnabled,
        .standbyEnabled = live.standbyEnabled,
        .standbyCountdownEndMs = live.standbyCountdownEndMs,
        .aspect = aspectLocked ? live.aspect : scene.aspect,
        .captureTarget = live.captureTarget,
    });
}

}  // namespace vlm::app

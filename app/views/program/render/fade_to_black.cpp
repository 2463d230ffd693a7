/*
 * Interpolates the fade-to-black opacity linearly from the opacity recorded at the last change
 * towards the target (1 when on, 0 when off).
 */
#include "views/program/render/fade_to_black.h"

#include <algorithm>

namespace vlm::app {

double FadeToBlack::opacityAt(const ProgramSnapshot& snapshot, std::int64_t timeMs)
{
    const double target = snapshot.state.programFx.fadeToBlack ? 1.0 : 0.0;
    const double from = std::clamp(snapshot.animation.fadeFromOpacity, 0.0, 1.0);
    const std::int64_t elapsed = timeMs - snapshot.animation.fadeChangedMs;
    // Progress is held at 0 before the change time and at 1 after it. Example: 125 ms after
    // turning on from 0 gives 0.5.
    const double progress = std::clamp(double(elapsed) / double(kDurationMs), 0.0, 1.0);
    return from + (target - from) * progress;
}

}  // namespace vlm::app

#include "player_slot.h"

#include "audio/sample_rate.h"

#include <algorithm>
#include <cmath>

namespace vlm {

void PlayerSlot::install(std::shared_ptr<const PcmClip> newClip, const RenderBlockGuard& guard)
{
    playing.store(false);
    clip.replace(std::move(newClip), guard);
    seekRequest.store(0);
}

void PlayerSlot::requestSeek(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    const double frames = std::trunc(seconds * kEngineSampleRate);
    constexpr double kLargest = 9.0e18;
    seekRequest.store(static_cast<std::int64_t>(std::clamp(frames, 0.0, kLargest)));
}

}  // namespace vlm

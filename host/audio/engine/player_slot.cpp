#include "player_slot.h"

#include "audio/dsp/cache_prefetch.h"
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

std::int64_t PlayerSlot::takeSeekRequest()
{
    // Looked at first: the exchange, a locked instruction, holds back every later load until
    // its cache line arrives, which in a cold block would cost each player a memory latency.
    if (seekRequest.load() < 0)
        return -1;
    return seekRequest.exchange(-1);
}

void PlayerSlot::prefetch(double span) const
{
    const PcmClip* current = clip.get();
    if (!current || !playing.load())
        return;
    // A pending seek moves the player elsewhere; its first block is left cold.
    const auto first = std::clamp<std::int64_t>(static_cast<std::int64_t>(position), 0, current->frames);
    // One frame past the span, for interpolation's next frame; no more than the clip holds.
    const double frames = span > 0.0 ? std::min(span, static_cast<double>(current->frames)) : 0.0;
    const std::int64_t end = first + static_cast<std::int64_t>(std::ceil(frames)) + 1;
    const auto bytesOf = [](std::int64_t count) { return sizeof(std::int16_t) * 2 * static_cast<std::size_t>(count); };
    prefetchForReading(current->samples.data() + 2 * first, bytesOf(std::min(end, current->frames) - first));
    if (end > current->frames && looping.load())
        prefetchForReading(current->samples.data(), bytesOf(std::min(end - current->frames, current->frames)));
}

}  // namespace vlm

#pragma once

#include "audio/decoding/pcm_clip.h"
#include "audio/engine/render_block_guard.h"
#include "audio/engine/render_shared.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace vlm {

// One clip player of the engine (the main player, a deck or a pad): the UI thread sets it, the
// render thread plays it.
struct PlayerSlot {
    RenderShared<PcmClip> clip;
    std::atomic<bool> playing{false};
    std::atomic<bool> looping{false};
    std::atomic<float> volume{1.0f};
    // -1: none; taken by the render thread with an exchange.
    std::atomic<std::int64_t> seekRequest{-1};
    // Render thread only, in frames.
    double position = 0.0;

    // Render thread: the pending seek in frames, taken, or -1.
    std::int64_t takeSeekRequest();
    // Render thread: brings the frames the next `span` frames of playing start from into the cache.
    void prefetch(double span) const;

    // UI thread: stops the player and puts in the clip, to play from its first frame.
    void install(std::shared_ptr<const PcmClip> newClip, const RenderBlockGuard& guard);
    // UI thread: the render thread moves to that place at its next block. A number of seconds
    // that is not finite is ignored; below 0 is the start, huge values saturate.
    void requestSeek(double seconds);
};

}  // namespace vlm

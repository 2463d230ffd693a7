#pragma once

#include "audio/engine/render_shared.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace vlm {

// Receives the program bus on the render thread: (samples, frames, sample rate, channels).
// The samples are valid only during the call; a tap must return quickly.
using PcmTap = std::function<void(const std::int16_t* samples, std::uint32_t frames, std::uint32_t sampleRate,
                                  std::uint32_t channels)>;

struct PcmTapEntry {
    int id = 0;
    PcmTap tap;
};

using TapList = std::vector<PcmTapEntry>;

// The registered taps, copied on every change. Once add or remove returns, no render block
// uses the list from before the change, so a removed tap is never called again.
class PcmTapList {
public:
    // UI thread. Ids start at 1 and are never reused; 0 means no id was left (nothing added).
    int add(PcmTap tap, const RenderBlockGuard& guard);
    // UI thread. An unknown id changes nothing.
    void remove(int id, const RenderBlockGuard& guard);

    // Render thread: null or the list, valid until the end of the current block.
    const TapList* current() const { return _list.get(); }

private:
    // Orders the writers only; the render thread never takes it.
    std::mutex _mutex;
    RenderShared<TapList> _list;
    int _nextTapId = 1;
};

}  // namespace vlm

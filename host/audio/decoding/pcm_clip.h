#pragma once

#include <cstdint>
#include <vector>

namespace vlm {

// A whole sound ready for the engine: interleaved left, right, ... at 48000 Hz. It is never
// changed after it is made and is shared as std::shared_ptr<const PcmClip>, so the render
// thread may hold it while the UI thread replaces it.
struct PcmClip {
    std::vector<std::int16_t> samples;
    // samples.size() / 2
    std::int64_t frames = 0;
};

}  // namespace vlm

#pragma once

#include "audio/sample_rate.h"

#include <cstdint>
#include <vector>

namespace vlm {

// The first audio stream of a file as 16-bit interleaved samples at its own rate and
// channel count. Both numbers stay 0 until the first decoded frame has fixed them.
struct DecodedAudio {
    std::vector<std::int16_t> samples;
    std::uint32_t sampleRate = 0;
    std::uint32_t channels = 0;
};

// Longest sound the studio holds in memory. A clip of this length takes about 2 GB, and a
// load holds the decoded file beside it, so anything longer is refused instead of
// exhausting memory.
inline constexpr std::int64_t maximumClipSeconds = 3 * 60 * 60;
inline constexpr std::int64_t maximumClipFrames = maximumClipSeconds * kEngineSampleRate;
// The decoded file may not hold more samples than the longest stereo clip.
inline constexpr std::int64_t maximumDecodedSamples = maximumClipFrames * 2;

}  // namespace vlm

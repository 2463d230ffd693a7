#pragma once

#include "audio/dsp/soft_clip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vlm {

// A float sample in [-1, 1] as a 16-bit sample: full scale is 32767, toward zero.
inline std::int16_t toSample(float value)
{
    return static_cast<std::int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
}

// toSample(softClip(value)) without a tanh per sample. Beyond the knee the 16-bit result is a
// step function of the magnitude, so a table of the magnitudes at which each step starts, found
// once through softClipKnee itself, gives the very same samples.
class SoftClipSamples {
public:
    // Built on the first call, which takes a few milliseconds: make it before the render thread
    // needs it.
    static const SoftClipSamples& shared();

    std::int16_t sample(float value) const
    {
        // The identity part, where the clamp of toSample does nothing either.
        const float magnitude = std::fabs(value);
        if (magnitude <= kSoftClipKnee)
            return static_cast<std::int16_t>(value * 32767.0f);
        if (std::isnan(value))
            return 0;
        int level = kTopLevel;
        if (magnitude < _topStart) {
            level = _bucketLevel[(std::bit_cast<std::uint32_t>(magnitude) - _firstBits) >> kBucketShift];
            // The knee's slope is at most 1, so at most two steps start within a bucket after its
            // first float; counted without branches, which would go either way.
            const float* next = _stepStart.data() + (level + 1 - _firstLevel);
            const int first = magnitude >= next[0] ? 1 : 0;
            level += first;
            level += magnitude >= next[first] ? 1 : 0;
        }
        return static_cast<std::int16_t>(value < 0.0f ? -level : level);
    }

private:
    static constexpr int kTopLevel = 32767;
    static constexpr int kBucketShift = 10;

    SoftClipSamples();

    // Magnitudes as bit patterns: for positive floats their order is the order of the values.
    std::uint32_t _firstBits = 0;
    int _firstLevel = 0;
    // Where the top level starts: from there on every magnitude gives it.
    float _topStart = 0.0f;
    // _stepStart[k - _firstLevel] is the smallest magnitude beyond the knee whose level is k or more.
    std::vector<float> _stepStart;
    // The level at the first magnitude of each bucket of 2^kBucketShift consecutive floats,
    // narrow enough that the level rises by at most two within a bucket.
    std::vector<std::uint16_t> _bucketLevel;
};

}  // namespace vlm

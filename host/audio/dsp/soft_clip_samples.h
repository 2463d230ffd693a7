#pragma once

#include "audio/dsp/soft_clip.h"

#include <algorithm>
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
        if (std::fabs(value) <= kSoftClipKnee)
            return static_cast<std::int16_t>(value * 32767.0f);
        return _kneeSample(value);
    }

private:
    SoftClipSamples();
    std::int16_t _kneeSample(float value) const;

    // Magnitudes as bit patterns: for positive floats their order is the order of the values.
    std::uint32_t _firstBits = 0;
    int _firstLevel = 0;
    // _stepStart[k - _firstLevel] is the smallest magnitude beyond the knee whose level is k or more.
    std::vector<float> _stepStart;
    // The level at the first magnitude of each bucket of 2^kBucketShift consecutive floats,
    // narrow enough that the level rises by at most two within a bucket.
    std::vector<std::uint16_t> _bucketLevel;
};

}  // namespace vlm

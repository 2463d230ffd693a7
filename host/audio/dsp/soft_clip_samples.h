#pragma once

#include "audio/dsp/soft_clip.h"

#include <algorithm>
#include <cstdint>

namespace vlm {

// A float sample in [-1, 1] as a 16-bit sample: full scale is 32767, toward zero.
inline std::int16_t toSample(float value)
{
    return static_cast<std::int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
}

// toSample(softClip(value)) for a run of values, four at a time, with softClipKnee's tanh
// called only for the few values whose 16-bit result a close estimate cannot settle: the
// estimate, in float four at a time, is within a small share of a step of the exact value, so
// when it lies well inside a step that step is the exact result.
class SoftClipSamples {
public:
    SoftClipSamples();

    // samples[i * stride] for values[i], i < count.
    void convert(const float* values, std::uint32_t count, std::int16_t* samples, std::uint32_t stride) const;
    // Interleaved samples[2 * i] for left[i] and samples[2 * i + 1] for right[i], in one pass.
    void convertStereo(const float* left, const float* right, std::uint32_t count, std::int16_t* samples) const;

private:
    // From here on every magnitude gives full scale, which the estimate would keep doubting.
    float _fullScaleStart = 0.0f;
};

}  // namespace vlm

#pragma once

#include <cmath>

namespace vlm {

inline constexpr float kSoftClipKnee = 0.7f;
// The room above the knee, which the tanh fills.
inline constexpr float kSoftClipHeadroom = 0.3f;

// The knee of softClip, for samples beyond 0.7 in magnitude (and NaN).
float softClipKnee(float sample);

// The identity up to 0.7, then a tanh knee with slope 1 that approaches 1.0. A NaN gives 0 so
// that no caller converts it to an integer. Inline, since most samples never reach the knee.
inline float softClip(float sample)
{
    return std::fabs(sample) <= kSoftClipKnee ? sample : softClipKnee(sample);
}

}  // namespace vlm

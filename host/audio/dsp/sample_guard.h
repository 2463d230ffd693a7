#pragma once

#include <cmath>

namespace vlm {

// Far beyond any signal the engine produces, yet small enough that no feedback path of the
// effect blocks can overflow from it.
inline constexpr float kLargestUsableSample = 1.0e9f;

// A sample that is not a number, infinite or absurdly large is taken as silence, so that one
// bad value can never poison a block's filter states or delay lines.
inline float usableSample(float sample)
{
    return std::fabs(sample) <= kLargestUsableSample ? sample : 0.0f;
}

}  // namespace vlm

/*
 * Shapes magnitudes above 0.7 as 0.7 + 0.3·tanh((m − 0.7)/0.3), restores the sign with copysign,
 * and maps NaN to zero.
 */
#include "soft_clip.h"

#include <cmath>

namespace vlm {

namespace {

constexpr float kKnee = kSoftClipKnee;
constexpr float kHeadroom = kSoftClipHeadroom;

}  // namespace

float softClipKnee(float sample)
{
    if (std::isnan(sample))
        return 0.0f;
    const float magnitude = std::fabs(sample);
    if (magnitude <= kKnee)
        return sample;
    const float shaped = kKnee + kHeadroom * std::tanh((magnitude - kKnee) / kHeadroom);
    return std::copysign(shaped, sample);
}

}  // namespace vlm

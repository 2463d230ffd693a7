#include "soft_clip_samples.h"

#include "audio/dsp/scoped_denormal_flush.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace vlm {

namespace {

using Floats4 = float __attribute__((vector_size(16)));
using Integers4 = std::int32_t __attribute__((vector_size(16)));
using Samples8 = std::int16_t __attribute__((vector_size(16)));

constexpr int kFullScale = 32767;
// How close to a step's edge an estimate may come and still be trusted: it covers the estimate's
// own error, the roundings of the exact path and tanh's own error. Every magnitude around the
// knee agrees down to 0.005 (at 0.001 some do not); twice that leaves room, and the test of
// every magnitude holds the two to the same results.
constexpr float kEdgeMargin = 0.01f;

int exactLevel(float magnitude)
{
    return toSample(softClipKnee(magnitude));
}

// (knee + headroom * tanh(argument)) * 32767 for arguments from 0 to about 8, in float to within
// about a hundredth of a step, with tanh(a) = 1 - 2 / (e^2a + 1) and e^y = 2^k times a
// polynomial on |r| <= ln 2 / 2. Four lanes at once.
Floats4 estimatedLevels(Floats4 argument)
{
    // ln 2 in two parts, the first with few enough bits that k times it is exact.
    constexpr float kLn2High = 0.693145751953125f;
    constexpr float kLn2Low = 1.428606765330187e-06f;
    // Adding 1.5 * 2^23 rounds to a whole number and leaves it in the low bits.
    constexpr float kRounder = 12582912.0f;
    const Floats4 y = argument + argument;
    const Floats4 rounded = y * 1.44269504f + kRounder;
    const Floats4 k = rounded - kRounder;
    const Floats4 r = (y - k * kLn2High) - k * kLn2Low;
    const Floats4 polynomial =
        1.0f + r * (1.0f + r * (1.0f / 2 + r * (1.0f / 6 + r * (1.0f / 24 + r * (1.0f / 120 + r * (1.0f / 720 + r * (1.0f / 5040)))))));
    // Multiplied by 2^k through the exponent bits; k is small and not negative here.
    const Integers4 scale = reinterpret_cast<Integers4>(rounded) << 23;
    const Floats4 exponential = reinterpret_cast<Floats4>(reinterpret_cast<Integers4>(polynomial) + scale);
    const Floats4 tanh = 1.0f - 2.0f / (exponential + 1.0f);
    return (kSoftClipKnee + kSoftClipHeadroom * tanh) * static_cast<float>(kFullScale);
}

bool isAny(Integers4 mask)
{
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
}

// toSample(softClip(value)) of four values; fullScaleStart as in SoftClipSamples.
Integers4 levelsOf(Floats4 value, float fullScaleStart)
{
    const Floats4 magnitude = reinterpret_cast<Floats4>(reinterpret_cast<Integers4>(value) & 0x7FFFFFFF);
    // The identity part, where the clamp of toSample does nothing either.
    const Integers4 identity = __builtin_convertvector(value * 32767.0f, Integers4);
    // NaN fails the comparison and joins the knee.
    const Integers4 isIdentity = magnitude <= kSoftClipKnee;
    if ((isIdentity[0] & isIdentity[1] & isIdentity[2] & isIdentity[3]) != 0)
        return identity;
    // The argument of tanh exactly as softClipKnee works it out.
    const Floats4 estimates = estimatedLevels((magnitude - kSoftClipKnee) / kSoftClipHeadroom);
    // Positive where used, so truncation is the floor.
    const Integers4 steps = __builtin_convertvector(estimates, Integers4);
    const Floats4 withinStep = estimates - __builtin_convertvector(steps, Floats4);
    const Integers4 isFull = magnitude >= fullScaleStart;
    const Integers4 isSettled = (withinStep > kEdgeMargin) & (withinStep < 1.0f - kEdgeMargin) & (magnitude < fullScaleStart);
    Integers4 levels = isFull ? Integers4{kFullScale, kFullScale, kFullScale, kFullScale} : steps;
    // NaN, and the few estimates too close to a step's edge to trust, take the exact path.
    const Integers4 isDoubtful = ~(isIdentity | isFull | isSettled);
    if (isAny(isDoubtful)) {
        for (int lane = 0; lane < 4; ++lane) {
            if (isDoubtful[lane])
                levels[lane] = std::isnan(value[lane]) ? 0 : exactLevel(magnitude[lane]);
        }
    }
    const Integers4 signedLevels = value < 0.0f ? -levels : levels;
    return isIdentity ? identity : signedLevels;
}

Floats4 load(const float* values)
{
    Floats4 vector;
    std::memcpy(&vector, values, sizeof vector);
    return vector;
}

}  // namespace

SoftClipSamples::SoftClipSamples()
{
    // The first magnitude at full scale, found as the render thread would work it out: the
    // level only rises with the magnitude.
    const ScopedDenormalFlush flush;
    std::uint32_t low = std::bit_cast<std::uint32_t>(kSoftClipKnee);
    std::uint32_t high = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity());
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (exactLevel(std::bit_cast<float>(middle)) >= kFullScale)
            high = middle;
        else
            low = middle + 1;
    }
    _fullScaleStart = std::bit_cast<float>(low);
}

void SoftClipSamples::convert(const float* values, std::uint32_t count, std::int16_t* samples,
                              std::uint32_t stride) const
{
    std::uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const Integers4 result = levelsOf(load(values + i), _fullScaleStart);
        for (int lane = 0; lane < 4; ++lane)
            samples[(i + lane) * stride] = static_cast<std::int16_t>(result[lane]);
    }
    for (; i < count; ++i)
        samples[i * stride] = toSample(softClip(values[i]));
}

void SoftClipSamples::convertStereo(const float* left, const float* right, std::uint32_t count,
                                    std::int16_t* samples) const
{
    std::uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const Integers4 lefts = levelsOf(load(left + i), _fullScaleStart);
        const Integers4 rights = levelsOf(load(right + i), _fullScaleStart);
        const Samples8 frames = __builtin_convertvector(__builtin_shufflevector(lefts, rights, 0, 4, 1, 5, 2, 6, 3, 7), Samples8);
        std::memcpy(samples + 2 * i, &frames, sizeof frames);
    }
    for (; i < count; ++i) {
        samples[2 * i] = toSample(softClip(left[i]));
        samples[2 * i + 1] = toSample(softClip(right[i]));
    }
}

}  // namespace vlm

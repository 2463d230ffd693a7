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
using Doubles2 = double __attribute__((vector_size(16)));
using Integers2 = std::int64_t __attribute__((vector_size(16)));
using Samples8 = std::int16_t __attribute__((vector_size(16)));

constexpr int kFullScale = 32767;
// How close to a step's edge an estimate may come and still be trusted. The estimate itself is
// off by far less; the rest covers the roundings of the exact path and tanh's own error.
constexpr double kEdgeMargin = 0.02;

int exactLevel(float magnitude)
{
    return toSample(softClipKnee(magnitude));
}

// (knee + headroom * tanh(argument)) * 32767 for arguments from 0 to about 8, to about 1e-9
// relative, with tanh(a) = 1 - 2 / (e^2a + 1) and e^y = 2^k times a polynomial on |r| <= ln 2 / 2.
Doubles2 estimatedLevels(Doubles2 argument)
{
    constexpr double kLn2 = 0.6931471805599453;
    // Adding 1.5 * 2^52 rounds to a whole number and leaves it in the low bits.
    constexpr double kRounder = 6755399441055744.0;
    const Doubles2 y = 2.0 * argument;
    const Doubles2 rounded = y * (1.0 / kLn2) + kRounder;
    const Doubles2 k = rounded - kRounder;
    const Doubles2 r = y - k * kLn2;
    const Doubles2 polynomial =
        1.0 + r * (1.0 + r * (1.0 / 2 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120 + r * (1.0 / 720 + r * (1.0 / 5040 + r / 40320)))))));
    // Multiplied by 2^k through the exponent bits; k is small and not negative here.
    const Integers2 scale = reinterpret_cast<Integers2>(rounded) << 52;
    const Doubles2 exponential = reinterpret_cast<Doubles2>(reinterpret_cast<Integers2>(polynomial) + scale);
    const Doubles2 tanh = 1.0 - 2.0 / (exponential + 1.0);
    return (static_cast<double>(kSoftClipKnee) + static_cast<double>(kSoftClipHeadroom) * tanh) * kFullScale;
}

// toSample(softClip(value)) of four values; fullScaleStart as in SoftClipSamples.
Integers4 levelsOf(Floats4 value, float fullScaleStart)
{
    const Floats4 magnitude = reinterpret_cast<Floats4>(reinterpret_cast<Integers4>(value) & 0x7FFFFFFF);
    // The identity part, where the clamp of toSample does nothing either.
    Integers4 result = __builtin_convertvector(value * 32767.0f, Integers4);
    // NaN fails the comparison and joins the knee.
    const Integers4 isIdentity = magnitude <= kSoftClipKnee;
    if (isIdentity[0] & isIdentity[1] & isIdentity[2] & isIdentity[3])
        return result;
    // The argument of tanh exactly as softClipKnee works it out.
    const Floats4 argument = (magnitude - kSoftClipKnee) / kSoftClipHeadroom;
    const Doubles2 low = estimatedLevels(__builtin_convertvector(__builtin_shufflevector(argument, argument, 0, 1), Doubles2));
    const Doubles2 high = estimatedLevels(__builtin_convertvector(__builtin_shufflevector(argument, argument, 2, 3), Doubles2));
    const double estimates[4] = {low[0], low[1], high[0], high[1]};
    for (int lane = 0; lane < 4; ++lane) {
        if (isIdentity[lane])
            continue;
        int level = kFullScale;
        if (std::isnan(value[lane])) {
            level = 0;
        } else if (magnitude[lane] < fullScaleStart) {
            // Positive, so truncation is the floor.
            const auto step = static_cast<int>(estimates[lane]);
            const double withinStep = estimates[lane] - step;
            level = withinStep > kEdgeMargin && withinStep < 1.0 - kEdgeMargin ? step : exactLevel(magnitude[lane]);
        }
        result[lane] = value[lane] < 0.0f ? -level : level;
    }
    return result;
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

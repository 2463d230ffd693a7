#include "soft_clip_samples.h"

#include "audio/dsp/scoped_denormal_flush.h"

#include <bit>
#include <limits>

namespace vlm {

namespace {

constexpr int kFullScale = 32767;
// How close to a step's edge an estimate may come and still be trusted. The estimate itself is
// off by far less; the rest covers the roundings of the exact path and tanh's own error.
constexpr double kEdgeMargin = 0.02;

int exactLevel(float magnitude)
{
    return toSample(softClipKnee(magnitude));
}

// e^y for 0 <= y < 40, to about 1e-9 relative: 2^k times a polynomial on |r| <= ln 2 / 2.
double exponential(double y)
{
    constexpr double kLn2 = 0.6931471805599453;
    const double k = std::nearbyint(y / kLn2);
    const double r = y - k * kLn2;
    const double polynomial =
        1.0 + r * (1.0 + r * (1.0 / 2 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120 + r * (1.0 / 720 + r * (1.0 / 5040 + r / 40320)))))));
    const auto exponent = static_cast<std::uint64_t>(1023 + static_cast<std::int64_t>(k)) << 52;
    return polynomial * std::bit_cast<double>(exponent);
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

std::int16_t SoftClipSamples::_kneeSample(float value, float magnitude) const
{
    if (std::isnan(value))
        return 0;
    int level = kFullScale;
    if (magnitude < _fullScaleStart) {
        // The argument of tanh exactly as softClipKnee works it out.
        const float argument = (magnitude - kSoftClipKnee) / kSoftClipHeadroom;
        const double tanh = 1.0 - 2.0 / (exponential(2.0 * static_cast<double>(argument)) + 1.0);
        const double estimate =
            (static_cast<double>(kSoftClipKnee) + static_cast<double>(kSoftClipHeadroom) * tanh) * kFullScale;
        const double step = std::floor(estimate);
        const double withinStep = estimate - step;
        level = withinStep > kEdgeMargin && withinStep < 1.0 - kEdgeMargin ? static_cast<int>(step)
                                                                           : exactLevel(magnitude);
    }
    return static_cast<std::int16_t>(value < 0.0f ? -level : level);
}

}  // namespace vlm

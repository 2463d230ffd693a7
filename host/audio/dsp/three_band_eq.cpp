#include "three_band_eq.h"

#include "audio/sample_rate.h"

#include <algorithm>
#include <cmath>

namespace vlm {

namespace {

constexpr float kRangeDb = 12.0f;
constexpr float kBassFrequency = 100.0f;
constexpr float kMidFrequency = 1000.0f;
constexpr float kMidQ = 0.9f;
constexpr float kTrebleFrequency = 10000.0f;

float gainDbOf(float value)
{
    return std::clamp(value, -1.0f, 1.0f) * kRangeDb;
}

}  // namespace

void ThreeBandEq::set(float bass, float mid, float treble)
{
    // Left and right receive the same coefficients and keep their own states.
    if (std::isfinite(bass)) {
        Biquad section = _lowShelf.coefficients();
        setLowShelf(section, kEngineSampleRate, kBassFrequency, gainDbOf(bass));
        _lowShelf.setCoefficients(section);
    }
    if (std::isfinite(mid)) {
        Biquad section = _peak.coefficients();
        setPeaking(section, kEngineSampleRate, kMidFrequency, gainDbOf(mid), kMidQ);
        _peak.setCoefficients(section);
    }
    if (std::isfinite(treble)) {
        Biquad section = _highShelf.coefficients();
        setHighShelf(section, kEngineSampleRate, kTrebleFrequency, gainDbOf(treble));
        _highShelf.setCoefficients(section);
    }
}

void ThreeBandEq::process(float& left, float& right)
{
    const StereoBiquad::Lanes output = _highShelf.process(_peak.process(_lowShelf.process(StereoBiquad::Lanes{left, right, 0.0f, 0.0f})));
    left = output[0];
    right = output[1];
}

}  // namespace vlm

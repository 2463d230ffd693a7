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
        setLowShelf(_lowShelfLeft, kEngineSampleRate, kBassFrequency, gainDbOf(bass));
        setLowShelf(_lowShelfRight, kEngineSampleRate, kBassFrequency, gainDbOf(bass));
    }
    if (std::isfinite(mid)) {
        setPeaking(_peakLeft, kEngineSampleRate, kMidFrequency, gainDbOf(mid), kMidQ);
        setPeaking(_peakRight, kEngineSampleRate, kMidFrequency, gainDbOf(mid), kMidQ);
    }
    if (std::isfinite(treble)) {
        setHighShelf(_highShelfLeft, kEngineSampleRate, kTrebleFrequency, gainDbOf(treble));
        setHighShelf(_highShelfRight, kEngineSampleRate, kTrebleFrequency, gainDbOf(treble));
    }
}

void ThreeBandEq::process(float& left, float& right)
{
    left = _highShelfLeft.process(_peakLeft.process(_lowShelfLeft.process(left)));
    right = _highShelfRight.process(_peakRight.process(_lowShelfRight.process(right)));
}

}  // namespace vlm

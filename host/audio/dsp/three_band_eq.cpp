/*
 * Maps three knob values to decibel gains for a low shelf, a peak and a high shelf, and runs each
 * channel through the three stereo sections in that order. Each set call edits a copy of a
 * section's current Biquad and hands it back, so filter states carry across coefficient changes.
 */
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
    // Clamped before scaling: 0.5 gives +6 dB, and 3 gives the +12 dB limit.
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
    process(&left, &right, 1);
}

void ThreeBandEq::process(float* left, float* right, std::uint32_t frames)
{
    // Copies, whose states can stay in registers: the stores to the samples might alias members.
    StereoBiquad lowShelf = _lowShelf;
    StereoBiquad peak = _peak;
    StereoBiquad highShelf = _highShelf;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const StereoBiquad::Lanes output =
            highShelf.process(peak.process(lowShelf.process(StereoBiquad::Lanes{left[i], right[i], 0.0f, 0.0f})));
        left[i] = output[0];
        right[i] = output[1];
    }
    // Written back only after the block, so the states carry into the next call.
    _lowShelf = lowShelf;
    _peak = peak;
    _highShelf = highShelf;
}

}  // namespace vlm

#include "deck_filter.h"

#include "audio/sample_rate.h"

#include <algorithm>
#include <cmath>

namespace vlm {

namespace {

// The dead zone's bounds are excluded; they are float constants so that a knob narrowed to
// float at exactly 0.46 or 0.54 still filters.
constexpr float kDeadZoneLow = 0.46f;
constexpr float kDeadZoneHigh = 0.54f;
constexpr float kQ = 1.0f;

}  // namespace

void DeckFilter::set(float knob)
{
    if (!std::isfinite(knob))
        return;
    const float value = std::clamp(knob, 0.0f, 1.0f);
    Biquad section = _section.coefficients();
    if (value > kDeadZoneLow && value < kDeadZoneHigh) {
        _bypassed = true;
        section.setPassThrough();
    } else if (value < 0.5f) {
        _bypassed = false;
        setLowPass(section, kEngineSampleRate, 200.0f * std::pow(90.0f, 2.0f * value), kQ);
    } else {
        _bypassed = false;
        setHighPass(section, kEngineSampleRate, 30.0f * std::pow(200.0f, 2.0f * (value - 0.5f)), kQ);
    }
    _section.setCoefficients(section);
}

void DeckFilter::process(float& left, float& right)
{
    process(&left, &right, 1);
}

void DeckFilter::process(float* left, float* right, std::uint32_t frames)
{
    if (_bypassed)
        return;
    // A copy, whose states can stay in registers: the stores to the samples might alias members.
    StereoBiquad section = _section;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const StereoBiquad::Lanes output = section.process(StereoBiquad::Lanes{left[i], right[i], 0.0f, 0.0f});
        left[i] = output[0];
        right[i] = output[1];
    }
    _section = section;
}

}  // namespace vlm

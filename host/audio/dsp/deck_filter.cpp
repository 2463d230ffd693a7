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
    if (_bypassed)
        return;
    const StereoBiquad::Lanes output = _section.process(StereoBiquad::Lanes{left, right, 0.0f, 0.0f});
    left = output[0];
    right = output[1];
}

}  // namespace vlm

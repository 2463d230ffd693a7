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
    if (value > kDeadZoneLow && value < kDeadZoneHigh) {
        _bypassed = true;
        _left.setPassThrough();
        _right.setPassThrough();
        return;
    }
    _bypassed = false;
    if (value < 0.5f) {
        const float cutoff = 200.0f * std::pow(90.0f, 2.0f * value);
        setLowPass(_left, kEngineSampleRate, cutoff, kQ);
        setLowPass(_right, kEngineSampleRate, cutoff, kQ);
    } else {
        const float cutoff = 30.0f * std::pow(200.0f, 2.0f * (value - 0.5f));
        setHighPass(_left, kEngineSampleRate, cutoff, kQ);
        setHighPass(_right, kEngineSampleRate, cutoff, kQ);
    }
}

void DeckFilter::process(float& left, float& right)
{
    if (_bypassed)
        return;
    left = _left.process(left);
    right = _right.process(right);
}

}  // namespace vlm

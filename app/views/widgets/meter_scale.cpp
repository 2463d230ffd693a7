/*
 * Maps a linear level to a bar fraction on a decibel scale, and picks the bar colour by position.
 */
#include "meter_scale.h"

#include "theme/view_style.h"

#include <algorithm>
#include <cmath>

namespace vlm::app {

double meterVisualLevel(double level)
{
    if (!std::isfinite(level))
        return 0.0;
    const double clamped = std::clamp(level, 0.0, 1.0);
    if (clamped <= 0.02)
        return 0.0;
    // -45 dBFS maps to 0 and -6 dBFS to 1; level 0.1 is -20 dB, giving 25 / 39 ≈ 0.64.
    return std::clamp((20.0 * std::log10(clamped) + 45.0) / 39.0, 0.0, 1.0);
}

QColor meterColor(const QColor& rowColor, double position)
{
    if (position >= 0.9)
        return QColor::fromRgba(ViewStyle::kRed);
    if (position >= 0.7)
        return QColor::fromRgba(ViewStyle::kOrange);
    if (position >= 0.04)
        return QColor::fromRgba(ViewStyle::kGreen);
    QColor faded = rowColor;
    faded.setAlphaF(rowColor.alphaF() * 0.65);
    return faded;
}

}  // namespace vlm::app

#include "meter_scale.h"

#include <algorithm>
#include <cmath>

namespace vlm::app {

double _meterVisualLevel(double level)
{
    if (!std::isfinite(level))
        return 0.0;
    const double clamped = std::clamp(level, 0.0, 1.0);
    if (clamped <= 0.02)
        return 0.0;
    return std::clamp((20.0 * std::log10(clamped) + 45.0) / 39.0, 0.0, 1.0);
}

QColor _meterColor(const QColor& rowColor, double position)
{
    if (position >= 0.9)
        return QColor::fromRgba(0xFFFF4757);
    if (position >= 0.7)
        return QColor::fromRgba(0xFFFFA500);
    if (position >= 0.04)
        return QColor::fromRgba(0xFF2ED573);
    QColor faded = rowColor;
    faded.setAlphaF(rowColor.alphaF() * 0.65);
    return faded;
}

}  // namespace vlm::app

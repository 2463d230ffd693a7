/*
 * Turns stored FX colour values into QColors, and picks black or white text for a background by
 * its relative luminance.
 */
#include "overlay_colors.h"

#include <cmath>

namespace vlm::app {

QColor overlayColor(std::int64_t value, QRgb fallback)
{
    if (value == 0)
        return QColor::fromRgba(fallback);
    // Bits above the low 32 are dropped, and a value with a zero top byte comes out fully
    // transparent.
    return QColor::fromRgba(static_cast<QRgb>(static_cast<std::uint64_t>(value) & 0xFFFFFFFFu));
}

namespace {

double linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

QColor fgOn(const QColor& background)
{
    const double luminance = 0.2126 * linear(background.redF()) + 0.7152 * linear(background.greenF())
        + 0.0722 * linear(background.blueF());
    // 0.179 is where the contrast against black equals the contrast against white, since (L +
    // 0.05) / 0.05 = 1.05 / (L + 0.05) there. A mid grey of 0.5 per channel has a luminance of
    // about 0.21 and gets black.
    return luminance > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace vlm::app

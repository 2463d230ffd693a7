#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

namespace vlm::test {

// The relative luminance and contrast ratio of the web's accessibility guidelines, worked out here
// apart from the studio's own colour code so that tests check it rather than repeat it.
inline double relativeLuminance(const QColor& colour)
{
    const auto channel = [](double share) {
        return share <= 0.03928 ? share / 12.92 : std::pow((share + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

inline double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace vlm::test

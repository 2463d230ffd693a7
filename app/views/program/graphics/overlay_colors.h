#pragma once

#include <QColor>

#include <array>
#include <cstdint>

namespace vlm::app {

// The colour values the FX state stores: 0xAARRGGBB, 0 standing for the place's default.
class OverlayColors {
public:
    static constexpr QRgb kDefaultAccent = 0xFF6C5CE7;
    static constexpr QRgb kDefaultTeamA = 0xFF6C5CE7;
    static constexpr QRgb kDefaultTeamB = 0xFF00CEC9;
    // The picker's choices in order; 0 is the automatic colour.
    static constexpr std::array<std::int64_t, 11> kPalette = {
        0, 0xFF6C5CE7, 0xFF00CEC9, 0xFFFF4757, 0xFF2F80ED, 0xFF27AE60,
        0xFFF2994A, 0xFFF2C94C, 0xFFEB5CBB, 0xFFFFFFFF, 0xFF141414,
    };
};

// `fallback` for 0, else the colour of the value's four bytes, alpha as stored.
QColor overlayColor(std::int64_t value, QRgb fallback);
// Black on a background lighter than relative luminance 0.179, else white.
QColor fgOn(const QColor& background);

}  // namespace vlm::app

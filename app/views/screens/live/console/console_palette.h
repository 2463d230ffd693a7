#pragma once

#include <QRgb>

namespace vlm::app {

// The live console's dark page and its state colours: red for live, orange for connecting and
// reconnecting, green for enabled or on.
struct ConsolePalette {
    static constexpr QRgb kPage = 0xFF0E1113;
    static constexpr QRgb kPaneDivider = 0x14FFFFFF;
    static constexpr QRgb kCard = 0xFF171B1F;
    static constexpr QRgb kCardBorder = 0x14FFFFFF;
    static constexpr QRgb kText = 0xFFE9ECEF;
    static constexpr QRgb kMutedText = 0xB3E9ECEF;
    static constexpr QRgb kRed = 0xFFFF4757;
    static constexpr QRgb kOrange = 0xFFFFA500;
    static constexpr QRgb kGreen = 0xFF2ED573;
    static constexpr QRgb kGoLive = 0xFFFF5E3A;
    static constexpr QRgb kDarkSheet = 0xFF1A1C1E;
    static constexpr QRgb kLightSheet = 0xFFF8F9FE;
};

}  // namespace vlm::app

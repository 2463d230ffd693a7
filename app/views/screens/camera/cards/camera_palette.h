#pragma once

#include <QColor>
#include <QRgb>

namespace vlm::app {

// The state colours every camera panel paints with.
struct CameraPalette {
    static constexpr QRgb kAccent = 0xFF6C5CE7;
    static constexpr QRgb kLive = 0xFFFF4757;
    static constexpr QRgb kWarning = 0xFFFF6B6B;
    static constexpr QRgb kMicGreen = 0xFF2ED573;
    static constexpr QRgb kMuted = 0xFF6B6F84;
    static constexpr QRgb kTeal = 0xFF00CEC9;
    static constexpr QRgb kLightFill = 0xFFF0F2FA;
    static constexpr QRgb kFaintBorder = 0x14C5C7D6;
    static constexpr QRgb kDark = 0xFF1A1B2E;

    // The colour at the given opacity, for fills and frames tinted by a state colour.
    static QColor tint(QRgb rgb, double alpha)
    {
        QColor colour = QColor::fromRgba(rgb);
        colour.setAlphaF(float(alpha));
        return colour;
    }
};

}  // namespace vlm::app

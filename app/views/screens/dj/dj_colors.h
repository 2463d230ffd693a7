#pragma once

#include <QColor>

namespace vlm::app {

// The DJ screen's own dark look, apart from the studio's light theme.
class DjColors {
public:
    static constexpr QRgb kDeckA = 0xFF6C5CE7;
    static constexpr QRgb kDeckB = 0xFF00CEC9;
    static constexpr QRgb kBackgroundTop = 0xFF12122A;
    static constexpr QRgb kBackgroundBottom = 0xFF0A0A1A;

    static QColor deckA() { return QColor::fromRgba(kDeckA); }
    static QColor deckB() { return QColor::fromRgba(kDeckB); }
};

}  // namespace vlm::app

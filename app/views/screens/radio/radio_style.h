#pragma once

#include "theme/view_style.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace vlm::app {

class CardStyle;

// The colours, faces and small builders the Radio screen's cards share, on top of the
// shared view colours (kGrey, kPurple, kText) and style-sheet helpers.
class RadioStyle : public ViewStyle {
public:
    static constexpr QRgb kOrange = 0xFFFFA500;
    static constexpr QRgb kRed = 0xFFFF4757;
    static constexpr QRgb kLightRed = 0xFFFF6B6B;
    static constexpr QRgb kGreen = 0xFF2ED573;
    static constexpr QRgb kTeal = 0xFF00CEC9;

    static QFont monospace(qreal pointSizeFactor = 1.0, QFont::Weight weight = QFont::Normal);
    static QFont scaled(const QFont& base, qreal pointSizeFactor, QFont::Weight weight = QFont::Normal);

    // The common card around content, with the screen's padding.
    static CardStyle* card(QWidget* content, QWidget* parent);
    // A card title in bold.
    static QLabel* title(const QString& text, QWidget* parent);
    // A fully rounded pill with the text in small heavy letters in the colour, on the colour
    // at 10 % with a border at 26 %; at most 150 wide.
    static void stylePill(QLabel* pill, QRgb argb);

    // The framed panel on a light purple tint of the platform guides.
    static void framePanel(QWidget* panel);

    // The widget that shows the screen's snack bars: the nearest ancestor marked as the
    // snack bar host, else the window.
    static QWidget* snackHost(QWidget* from);
    static constexpr const char* kSnackHostProperty = "radioSnackHost";
};

}  // namespace vlm::app

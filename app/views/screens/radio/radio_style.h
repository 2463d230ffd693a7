#pragma once

#include "theme/view_style.h"

#include <QString>

class QLabel;
class QWidget;

namespace vlm::app {

class CardStyle;

// The small builders the Radio screen's cards share, on top of the studio's look.
class RadioStyle : public ViewStyle {
public:
    // The common card around content, with the screen's padding.
    static CardStyle* card(QWidget* content, QWidget* parent);
    // A card title in bold.
    static QLabel* title(const QString& text, QWidget* parent);
    // A fully rounded pill with the text in small heavy letters in the colour, on the colour
    // at 10 % with a border at 26 %; at most 150 wide.
    static void stylePill(QLabel* pill, QRgb argb);

    // The framed panel on a light purple tint of the platform guides.
    static void framePanel(QWidget* panel);

    // The widget that holds the screen's sheets: the nearest ancestor marked as the sheet
    // host, else the window.
    static QWidget* sheetHost(QWidget* from);
    static constexpr const char* kSheetHostProperty = "radioSheetHost";
};

}  // namespace vlm::app

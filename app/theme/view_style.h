#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace vlm::app {

// The studio's look in one place: the colours, faces and style-sheet helpers every screen shares.
class ViewStyle {
public:
    static constexpr QRgb kGrey = 0xFF6B6F84;
    static constexpr QRgb kPurple = 0xFF6C5CE7;
    static constexpr QRgb kText = 0xFF2D3436;
    static constexpr QRgb kOrange = 0xFFFFA500;
    static constexpr QRgb kRed = 0xFFFF4757;
    static constexpr QRgb kLightRed = 0xFFFF6B6B;
    static constexpr QRgb kGreen = 0xFF2ED573;
    static constexpr QRgb kTeal = 0xFF00CEC9;

    static QFont monospace(qreal pointSizeFactor = 1.0, QFont::Weight weight = QFont::Normal);
    static QFont scaled(const QFont& base, qreal pointSizeFactor, QFont::Weight weight = QFont::Normal);

    static QColor color(QRgb argb, qreal opacity = 1.0);
    // "rgba(r, g, b, a)" for style sheets.
    static QString css(QRgb argb, qreal opacity = 1.0);
    // Sets a style sheet only when it differs: re-polishing on every update is costly.
    static void setCss(QWidget* widget, const QString& styleSheet);
    // A label with an object name for style rules and look-ups, in the given style sheet.
    static QLabel* label(const QString& text, const QString& objectName, QWidget* parent, const QString& styleSheet);
    // Secondary text in the surface's own secondary colour (grey on light pages, a light grey on
    // dark sheets), with the rest of its look in `styleSheet`.
    static void mute(QLabel* label, const QString& styleSheet = {});
    // A caption in small grey letters, above or under a field.
    static QLabel* caption(const QString& text, QWidget* parent);
    // The same, centred and wrapped, for the lines of an empty state.
    static QLabel* centredLabel(const QString& text, const QString& objectName, QWidget* parent,
                                const QString& styleSheet);
};

}  // namespace vlm::app

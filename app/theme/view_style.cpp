/*
 * Holds helpers the screens share: fonts scaled from a base, colours with an extra opacity and
 * their style-sheet text, and label factories. label, caption and centredLabel all set their sheet
 * through setCss, which leaves an identical sheet alone. mute moves a label's text to the
 * palette's PlaceholderText role.
 */
#include "view_style.h"

#include <QFontDatabase>
#include <QLabel>

namespace vlm::app {

QFont ViewStyle::monospace(qreal pointSizeFactor, QFont::Weight weight)
{
    return scaled(QFontDatabase::systemFont(QFontDatabase::FixedFont), pointSizeFactor, weight);
}

// A font sized in pixels reports a point size of -1 and keeps its size; only point-sized fonts
// scale, e.g. 10 pt × 0.8 gives 8 pt. The weight is always replaced, so a bold base comes back
// Normal unless a weight is passed.
QFont ViewStyle::scaled(const QFont& base, qreal pointSizeFactor, QFont::Weight weight)
{
    QFont font = base;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * pointSizeFactor);
    font.setWeight(weight);
    return font;
}

QColor ViewStyle::color(QRgb argb, qreal opacity)
{
    QColor value = QColor::fromRgba(argb);
    // Opacity multiplies the colour's own alpha. kOutline's alpha of 0x33 (51 of 255) at 0.5 gives
    // about 25.
    value.setAlphaF(value.alphaF() * opacity);
    return value;
}

QString ViewStyle::css(QRgb argb, qreal opacity)
{
    const QColor value = color(argb, opacity);
    // Alpha is written as an integer from 0 to 255, not as a fraction.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(value.red())
        .arg(value.green())
        .arg(value.blue())
        .arg(value.alpha());
}

void ViewStyle::setCss(QWidget* widget, const QString& styleSheet)
{
    if (widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}

QLabel* ViewStyle::label(const QString& text, const QString& objectName, QWidget* parent, const QString& styleSheet)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    setCss(label, styleSheet);
    return label;
}

void ViewStyle::mute(QLabel* label, const QString& styleSheet)
{
    // A colour in the style sheet would pin it; the role follows the palette the surface gives.
    label->setForegroundRole(QPalette::PlaceholderText);
    setCss(label, styleSheet);
}

QLabel* ViewStyle::caption(const QString& text, QWidget* parent)
{
    auto* caption = new QLabel(text, parent);
    caption->setFont(scaled(caption->font(), 0.8));
    mute(caption);
    return caption;
}

QLabel* ViewStyle::centredLabel(const QString& text, const QString& objectName, QWidget* parent,
                                const QString& styleSheet)
{
    auto* centred = label(text, objectName, parent, styleSheet);
    centred->setAlignment(Qt::AlignCenter);
    centred->setWordWrap(true);
    return centred;
}

}  // namespace vlm::app

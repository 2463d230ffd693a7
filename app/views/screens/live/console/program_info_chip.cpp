/*
 * Paints a rounded, translucent dark chip holding an optional glyph and bold text, sized from the
 * text's width. setValues ignores calls that change nothing, so a caller can push the same values
 * on every state update without a relayout or repaint. Mouse events pass through to whatever lies
 * beneath.
 */
#include "program_info_chip.h"

#include <QPainter>

namespace vlm::app {

namespace {

constexpr int kInfoChipIconSize = 12;
constexpr int kInfoChipIconGap = 3;
constexpr int kInfoChipPadding = 8;
constexpr int kInfoChipHeight = 22;
constexpr double kInfoChipRadius = 8;

}  // namespace

ProgramInfoChip::ProgramInfoChip(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProgramInfoChip::setValues(const QString& label, std::optional<GlyphIcon::Kind> icon, const QColor& color)
{
    if (label == _label && icon == _icon && color == _color)
        return;
    _label = label;
    _icon = icon;
    _color = color;
    // The size hint depends on the label and the icon, so the layout is told to ask again.
    updateGeometry();
    update();
}

QFont ProgramInfoChip::_font() const
{
    QFont heavy = font();
    heavy.setPixelSize(11);
    heavy.setWeight(QFont::Black);
    return heavy;
}

QSize ProgramInfoChip::sizeHint() const
{
    const int text = QFontMetrics(_font()).horizontalAdvance(_label);
    // Worked: a 40-pixel label with an icon gives 16 + 40 + 15 = 71 by 22.
    return {2 * kInfoChipPadding + text + (_icon ? kInfoChipIconSize + kInfoChipIconGap : 0), kInfoChipHeight};
}

void ProgramInfoChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = _color;
    border.setAlphaF(0.5f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(QColor(0, 0, 0, 115));
    // Inset by half a pixel, so the one-pixel border lands on whole pixels inside the widget
    // rather than being cut off at its edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kInfoChipRadius, kInfoChipRadius);
    double left = kInfoChipPadding;
    if (_icon) {
        GlyphIcon::paint(painter, *_icon, _color, QRectF(left, (height() - kInfoChipIconSize) / 2.0, kInfoChipIconSize, kInfoChipIconSize));
        left += kInfoChipIconSize + kInfoChipIconGap;
    }
    painter.setFont(_font());
    painter.setPen(_color);
    painter.drawText(QRectF(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter, _label);
}

}  // namespace vlm::app

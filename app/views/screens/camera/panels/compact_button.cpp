/*
 * Paints a small button with its icon centred at the top and its label elided beneath, on a
 * rounded fill. The fill and ink colours follow four states. setValues stores the label, icon and
 * flags, then repaints. sizeHint measures the label at the same 0.85 scale that paintEvent draws
 * it at.
 */
#include "views/screens/camera/panels/compact_button.h"

#include "views/screens/camera/cards/camera_palette.h"

#include <QPainter>

namespace vlm::app {

CompactButton::CompactButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // The width is Ignored so the layout can shrink or widen the button freely. The height stays
    // at the 52 of both size hints.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void CompactButton::setValues(const QString& label, GlyphIcon::Kind icon, bool active, bool enabled, bool danger)
{
    setText(label);
    // The tooltip repeats the label, so a label that is elided can still be read in full.
    setToolTip(label);
    _icon = icon;
    _active = active;
    _danger = danger;
    setEnabled(enabled);
    update();
}

QSize CompactButton::sizeHint() const
{
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    // The label width plus 16 px by 52 high. For example, a label 60 px wide gives a hint of
    // 76×52.
    return {QFontMetrics(small).horizontalAdvance(text()) + 16, 52};
}

QSize CompactButton::minimumSizeHint() const
{
    // The minimum is only 24 px wide, narrower than most labels, which then elide.
    return {24, 52};
}

void CompactButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill;
    QColor ink;
    // The states are checked in order: disabled wins over danger, and danger wins over active.
    if (!isEnabled()) {
        fill = CameraPalette::tint(CameraPalette::kLightFill, 0.5);
        ink = CameraPalette::tint(CameraPalette::kMuted, 0.45);
    } else if (_danger) {
        // With danger, the active state gets a stronger red tint and red ink. The idle state gets
        // a faint tint with dark ink.
        fill = CameraPalette::tint(CameraPalette::kLive, _active ? 0.20 : 0.08);
        ink = QColor::fromRgba(_active ? CameraPalette::kLive : CameraPalette::kDark);
    } else if (_active) {
        fill = CameraPalette::tint(CameraPalette::kAccent, 0.15);
        ink = QColor::fromRgba(CameraPalette::kAccent);
    } else {
        fill = QColor::fromRgba(CameraPalette::kLightFill);
        ink = QColor::fromRgba(CameraPalette::kMuted);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    // The 18 px icon is centred horizontally, 7 px from the top.
    GlyphIcon::paint(painter, _icon, ink, QRectF((width() - 18) / 2.0, 7, 18, 18));
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    small.setWeight(QFont::DemiBold);
    painter.setFont(small);
    painter.setPen(ink);
    const QFontMetrics metrics(small);
    // The text box starts at y 29 under the icon, 4 px in from each side. Elision uses the same
    // width minus 8, so the text never runs past the box.
    painter.drawText(QRect(4, 29, width() - 8, metrics.height()), Qt::AlignHCenter,
                     metrics.elidedText(text(), Qt::ElideRight, width() - 8));
}

}  // namespace vlm::app

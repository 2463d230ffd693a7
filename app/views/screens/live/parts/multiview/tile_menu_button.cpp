/*
 * Paints a QToolButton as a translucent dark disc with its icon centred on it.
 */
#include "views/screens/live/parts/multiview/tile_menu_button.h"

#include <QPainter>

#include <algorithm>

namespace vlm::app {

TileMenuButton::TileMenuButton(QWidget* parent) : QToolButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TileMenuButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 140));
    // The disc uses the shorter side, centred, so a button that is not square still shows a
    // circle; the icon is bounded by the button's size.
    const qreal side = std::min(width(), height());
    const QRectF disc((width() - side) / 2, (height() - side) / 2, side, side);
    painter.drawEllipse(disc);
    const QSize iconSide = iconSize().boundedTo(size());
    const QRect iconArea(QPoint((width() - iconSide.width()) / 2, (height() - iconSide.height()) / 2), iconSide);
    icon().paint(&painter, iconArea);
}

}  // namespace vlm::app

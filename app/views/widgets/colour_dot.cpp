/*
 * Paints a fixed-size circle in one colour and repaints only when that colour changes.
 */
#include "views/widgets/colour_dot.h"

#include <QPainter>

namespace vlm::app {

ColourDot::ColourDot(int diameter, QWidget* parent) : QWidget(parent)
{
    setFixedSize(diameter, diameter);
}

void ColourDot::setColour(const QColor& colour)
{
    // An equal colour is skipped so that it causes no repaint.
    if (colour == _colour)
        return;
    _colour = colour;
    update();
}

void ColourDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_colour);
    // The ellipse fills the whole square widget, which makes it a circle of the given diameter.
    painter.drawEllipse(QRectF(rect()));
}

}  // namespace vlm::app

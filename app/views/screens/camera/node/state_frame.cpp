/*
 * Paints a border kWidth pixels wide around its whole area in its colour, or nothing while it has
 * no colour, and lets every click through to the widgets beneath.
 */
#include "views/screens/camera/node/state_frame.h"

#include <QPainter>

namespace vlm::app {

StateFrame::StateFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stateFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the four edges are painted, so with no system background the picture beneath shows
    // through the middle.
    setAttribute(Qt::WA_NoSystemBackground);
}

void StateFrame::setColor(std::optional<QColor> color)
{
    // An unchanged colour skips the repaint, so repeated renders of the same state cost nothing.
    if (color == _color)
        return;
    _color = color;
    update();
}

void StateFrame::paintEvent(QPaintEvent*)
{
    if (!_color)
        return;
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(*_color);
    const QRect area = rect();
    painter.drawRect(QRect(area.left(), area.top(), area.width(), kWidth));
    // QRect::bottom is top + height − 1, so the + 1 puts the bar's last row on the widget's last
    // row; for a height of 600 the bottom bar starts at row 596.
    painter.drawRect(QRect(area.left(), area.bottom() - kWidth + 1, area.width(), kWidth));
    painter.drawRect(QRect(area.left(), area.top(), kWidth, area.height()));
    painter.drawRect(QRect(area.right() - kWidth + 1, area.top(), kWidth, area.height()));
}

}  // namespace vlm::app

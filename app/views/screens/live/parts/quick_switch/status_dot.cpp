/*
 * Paints a 10 px status dot, green with a soft glow when on and grey when off; setOn repaints only
 * when the state actually changes.
 */
#include "views/screens/live/parts/quick_switch/status_dot.h"

#include "theme/view_style.h"

#include <QPainter>
#include <QRadialGradient>

namespace vlm::app {

StatusDot::StatusDot(QWidget* parent) : QWidget(parent)
{
    // Room for the glow around the 10 px dot.
    setFixedSize(22, 22);
}

void StatusDot::setOn(bool on)
{
    if (_isOn == on)
        return;
    _isOn = on;
    update();
}

void StatusDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre = QRectF(rect()).center();
    const QColor green = QColor::fromRgba(ViewStyle::kGreen);
    if (_isOn) {
        // The glow fills the 22 px widget with radius 11. It holds 35% alpha out to 40% of that
        // radius, then fades to nothing at the edge.
        QRadialGradient glow(centre, 11);
        QColor inner = green;
        inner.setAlphaF(0.35);
        QColor outer = green;
        outer.setAlphaF(0.0);
        glow.setColorAt(0.4, inner);
        glow.setColorAt(1.0, outer);
        painter.setBrush(glow);
        painter.drawEllipse(centre, 11, 11);
    }
    painter.setBrush(_isOn ? green : QColor::fromRgba(ViewStyle::kGrey));
    // A radius of 5 gives the 10 px dot, drawn over the glow.
    painter.drawEllipse(centre, 5, 5);
}

}  // namespace vlm::app

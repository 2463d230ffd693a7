/*
 * Computes a ring's size and opacity from its progress and draws it as a 2-pixel white outline
 * around a given centre.
 */
#include "pulse_ring.h"

#include <QPainter>

#include <algorithm>

namespace vlm::app {

double PulseRing::diameter() const
{
    // Linear in progress: at 0.5 with the defaults, 110 + 130 × 0.5 = 175.
    return minDiameter + (maxDiameter - minDiameter) * progress;
}

double PulseRing::opacity() const
{
    // Starts at 0.45 times fade and reaches 0 at progress 1; the clamp stops progress past 1 from
    // giving a negative alpha.
    return std::max(0.0, (1 - progress) * 0.45 * fade);
}

void PulseRing::paint(QPainter& painter, const QPointF& centre) const
{
    const double alpha = opacity();
    if (alpha <= 0)
        return;
    painter.save();
    QColor white(Qt::white);
    white.setAlphaF(static_cast<float>(alpha));
    painter.setPen(QPen(white, 2));
    painter.setBrush(Qt::NoBrush);
    const double radius = diameter() / 2;
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

}  // namespace vlm::app

#pragma once

class QPainter;
class QPointF;

namespace vlm::app {

// One ring that leaves the splash logo: it grows from 110 to 240 pixels and fades as it grows.
struct PulseRing {
    double progress = 0;
    double minDiameter = 110;
    double maxDiameter = 240;
    double fade = 1;

    double diameter() const;
    double opacity() const;
    void paint(QPainter& painter, const QPointF& centre) const;
};

}  // namespace vlm::app

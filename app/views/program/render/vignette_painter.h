#pragma once

#include <QRectF>

class QPainter;

namespace vlm::app {

// The darkened edges: clear to 62 % of a radius of 0.95 x the shorter side, then towards
// black at 70 % at the radius and beyond.
void paintVignette(QPainter& painter, const QRectF& frame);

}  // namespace vlm::app

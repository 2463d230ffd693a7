#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace vlm::app {

// `painter.fillRect(area, colour)`, the same pixels, for fills as large as the frame: Qt hands
// a fill of more than about a hundred rows to its global thread pool in pieces, and on a busy
// or single core the hand-overs cost more than the fill. A frame is drawn on a worker of its
// own already, so a large fill goes in bands short enough to stay on that thread.
void fillInBands(QPainter& painter, const QRectF& area, const QColor& colour);

}  // namespace vlm::app

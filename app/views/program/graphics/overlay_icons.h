#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace vlm::app {

enum class OverlayIcon { clock, hourglass, heart, comment, bookmark, share, musicNote, person, plus };

// The small marks of the program graphics, drawn as vector shapes so they stay sharp at any
// output size and need no icon theme on a worker thread.
void paintOverlayIcon(QPainter& painter, OverlayIcon icon, const QRectF& box, const QColor& color);

}  // namespace vlm::app

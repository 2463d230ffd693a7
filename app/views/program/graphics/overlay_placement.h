#pragma once

#include <QRectF>
#include <QSizeF>

namespace vlm::app {

// Where a movable graphic sits: its box of `box` size moved by offsets -1..1 from the
// top-left corner (-1, -1) through the centre (0, 0) to the bottom-right corner (1, 1).
QRectF placeOverlay(QSizeF canvas, QSizeF box, double offsetX, double offsetY);
// `box` magnified by `scale` about its centre.
QRectF magnifyOverlay(const QRectF& box, double scale);

}  // namespace vlm::app

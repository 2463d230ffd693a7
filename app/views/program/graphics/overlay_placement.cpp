/*
 * Places movable overlays on the canvas from offsets in -1..1, and scales a box about its centre.
 * At offset 0, a 320-wide box on a 1920-wide canvas goes to left (1920 - 320) × 1 / 2 = 800.
 */
#include "overlay_placement.h"

namespace vlm::app {

QRectF placeOverlay(QSizeF canvas, QSizeF box, double offsetX, double offsetY)
{
    const double left = (canvas.width() - box.width()) * (offsetX + 1) / 2;
    const double top = (canvas.height() - box.height()) * (offsetY + 1) / 2;
    return QRectF(QPointF(left, top), box);
}

QRectF magnifyOverlay(const QRectF& box, double scale)
{
    const QSizeF size = box.size() * scale;
    return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

}  // namespace vlm::app

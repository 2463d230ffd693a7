/*
 * Draws the small vector icons of the overlays. shapeOf builds each icon as a path on a 24 by 24
 * grid. paintOverlayIcon maps that grid onto the requested box by translating and scaling the
 * painter, then fills the path in one colour.
 */
#include "overlay_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

namespace {

// Shapes on a 24 x 24 grid, scaled into the box.
QPainterPath shapeOf(OverlayIcon icon)
{
    QPainterPath path;
    switch (icon) {
    case OverlayIcon::clock: {
        // Two concentric circles under the odd-even rule leave a ring 2 wide. The hands are merged
        // in with a union, so the overlap of the two hand rectangles stays filled.
        QPainterPath ring;
        ring.addEllipse(QPointF(12, 12), 10, 10);
        ring.addEllipse(QPointF(12, 12), 8, 8);
        ring.setFillRule(Qt::OddEvenFill);
        QPainterPath hands;
        hands.addRect(11, 6, 2, 7);
        hands.addRect(11, 11, 5, 2);
        return ring.united(hands);
    }
    case OverlayIcon::hourglass:
        // Caps at the top and bottom, with both bulbs drawn as one outline that narrows to a neck
        // 2 wide at y 12.
        path.addRect(5, 2, 14, 2);
        path.addRect(5, 20, 14, 2);
        path.moveTo(6, 4);
        path.lineTo(18, 4);
        path.lineTo(13, 12);
        path.lineTo(18, 20);
        path.lineTo(6, 20);
        path.lineTo(11, 12);
        path.closeSubpath();
        break;
    case OverlayIcon::heart:
        // Traced from the bottom point up the left lobe, into the notch at (12, 6.5) and down the
        // right lobe.
        path.moveTo(12, 21);
        path.cubicTo(4, 15, 1, 11, 2, 7);
        path.cubicTo(3, 3, 9, 2, 12, 6.5);
        path.cubicTo(15, 2, 21, 3, 22, 7);
        path.cubicTo(23, 11, 20, 15, 12, 21);
        path.closeSubpath();
        break;
    case OverlayIcon::comment:
        path.addEllipse(QPointF(12, 11), 10, 8.5);
        path.moveTo(5, 16);
        path.lineTo(3, 22);
        path.lineTo(10, 18.5);
        path.closeSubpath();
        break;
    case OverlayIcon::bookmark:
        path.moveTo(6, 2);
        path.lineTo(18, 2);
        path.lineTo(18, 22);
        path.lineTo(12, 17);
        path.lineTo(6, 22);
        path.closeSubpath();
        break;
    case OverlayIcon::share:
        path.moveTo(14, 3);
        path.lineTo(22, 11);
        path.lineTo(14, 19);
        path.lineTo(14, 14);
        path.cubicTo(8, 14, 5, 16, 2, 21);
        path.cubicTo(3, 13, 7, 9, 14, 8);
        path.closeSubpath();
        break;
    case OverlayIcon::musicNote:
        path.addEllipse(QPointF(8, 18), 4, 3.2);
        path.addRect(10.6, 3, 2, 15);
        path.moveTo(10.6, 3);
        path.lineTo(19, 5.5);
        path.lineTo(19, 9);
        path.lineTo(10.6, 6.5);
        path.closeSubpath();
        break;
    case OverlayIcon::person:
        path.addEllipse(QPointF(12, 7.5), 4.5, 4.5);
        path.moveTo(3, 22);
        path.cubicTo(3, 15, 8, 13.5, 12, 13.5);
        path.cubicTo(16, 13.5, 21, 15, 21, 22);
        path.closeSubpath();
        break;
    case OverlayIcon::plus:
        path.addRect(10.5, 4, 3, 16);
        path.addRect(4, 10.5, 16, 3);
        break;
    }
    // Set for every shape built in the switch; the clock returns before this with its own union.
    path.setFillRule(Qt::WindingFill);
    return path;
}

}  // namespace

void paintOverlayIcon(QPainter& painter, OverlayIcon icon, const QRectF& box, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // After this, one grid unit is box.width() / 24 pixels, so a 48-wide box draws each unit as 2
    // pixels. A box that isn't square stretches the icon.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    painter.fillPath(shapeOf(icon), color);
    painter.restore();
}

}  // namespace vlm::app

#include "views/program/render/canvas_corners.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace vlm::app {

namespace {

// Square corner boxes, so the compositions below touch only a few pixels.
std::array<QRectF, 4> cornerBoxes(QSizeF canvas)
{
    const double side = CanvasCorners::kRadius + 1;
    return {QRectF(0, 0, side, side), QRectF(canvas.width() - side, 0, side, side),
            QRectF(0, canvas.height() - side, side, side),
            QRectF(canvas.width() - side, canvas.height() - side, side, side)};
}

}  // namespace

void CanvasCorners::clear(QPainter& painter, QSizeF canvas)
{
    QPainterPath inside;
    inside.addRoundedRect(QRectF(QPointF(0, 0), canvas), kRadius, kRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF& box : cornerBoxes(canvas)) {
        QPainterPath corner;
        corner.addRect(box);
        painter.drawPath(corner.subtracted(inside));
    }
    painter.restore();
}

void CanvasCorners::fillBehind(QPainter& painter, QSizeF canvas, const QColor& colour)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    for (const QRectF& box : cornerBoxes(canvas))
        painter.fillRect(box, colour);
    painter.restore();
}

}  // namespace vlm::app

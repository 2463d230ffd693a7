#include "views/program/render/canvas_corners.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <list>
#include <utility>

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

// Subtracting one path from another costs more than filling the result: the corners of the
// last canvas sizes are kept. Per thread, as a shared path caches its own lookups when drawn.
const std::array<QPainterPath, 4>& cornerShapes(QSizeF canvas)
{
    constexpr std::size_t kSizes = 2;
    thread_local std::list<std::pair<QSizeF, std::array<QPainterPath, 4>>> made;
    for (auto it = made.begin(); it != made.end(); ++it) {
        if (it->first == canvas) {
            made.splice(made.begin(), made, it);
            return made.front().second;
        }
    }
    QPainterPath inside;
    inside.addRoundedRect(QRectF(QPointF(0, 0), canvas), CanvasCorners::kRadius, CanvasCorners::kRadius);
    std::array<QPainterPath, 4> shapes;
    const std::array<QRectF, 4> boxes = cornerBoxes(canvas);
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        QPainterPath corner;
        corner.addRect(boxes[index]);
        shapes[index] = corner.subtracted(inside);
    }
    made.emplace_front(canvas, shapes);
    if (made.size() > kSizes)
        made.pop_back();
    return made.front().second;
}

}  // namespace

void CanvasCorners::clear(QPainter& painter, QSizeF canvas)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QPainterPath& corner : cornerShapes(canvas))
        painter.drawPath(corner);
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

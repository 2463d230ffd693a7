/*
 * Draws each symbol with QPainter on a 24×24 design grid scaled to the requested size. The target
 * is a transparent pixmap sized for the device pixel ratio, so symbols stay sharp on dense
 * screens. Outline symbols share a 2-unit pen with round caps and joins; the dot is filled.
 */
#include "recording_glyphs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

QPixmap RecordingGlyphs::pixmap(Kind kind, const QColor& color, int size)
{
    // With no application object the ratio falls back to 1.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Size 14 at ratio 2 makes a 28×28 pixel image painted in 14 logical units.
    QPixmap picture(QSize(size, size) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 24-unit grid onto the size: 12 halves every coordinate and the pen width.
    painter.scale(size / 24.0, size / 24.0);
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (kind) {
    case Kind::dot:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(12, 12), 6, 6);
        break;
    case Kind::ring:
        painter.setPen(pen);
        painter.drawEllipse(QPointF(12, 12), 7, 7);
        break;
    case Kind::folder: {
        QPainterPath path;
        path.moveTo(3, 6);
        path.lineTo(9, 6);
        path.lineTo(11, 8);
        path.lineTo(21, 8);
        path.lineTo(21, 19);
        path.lineTo(3, 19);
        path.closeSubpath();
        painter.setPen(pen);
        painter.drawPath(path);
        break;
    }
    case Kind::chevronRight:
        painter.setPen(pen);
        painter.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(15, 12), QPointF(9, 18)}));
        break;
    case Kind::refresh: {
        painter.setPen(pen);
        // Qt angles are in sixteenths of a degree: the arc starts at 60° and spans 300°, leaving a
        // gap where the arrow head sits.
        painter.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 300 * 16);
        painter.drawPolyline(QPolygonF({QPointF(15, 3), QPointF(16, 7), QPointF(12, 8)}));
        break;
    }
    }
    return picture;
}

}  // namespace vlm::app

#include "glyph_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vlm::app {

namespace {

constexpr int kSize = 48;

void drawNote(QPainter& painter, const QPointF& head, qreal scale)
{
    painter.drawEllipse(head, 5 * scale, 4 * scale);
    painter.drawLine(head + QPointF(5 * scale, 0), head + QPointF(5 * scale, -22 * scale));
    painter.drawLine(head + QPointF(5 * scale, -22 * scale), head + QPointF(13 * scale, -18 * scale));
}

void draw(QPainter& painter, GlyphIcon::Kind kind, const QColor& color)
{
    QPen pen(color, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    using Kind = GlyphIcon::Kind;
    switch (kind) {
    case Kind::play: {
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF({QPointF(16, 10), QPointF(38, 24), QPointF(16, 38)}));
        break;
    }
    case Kind::pause:
        painter.setBrush(color);
        painter.drawRect(QRectF(14, 11, 6, 26));
        painter.drawRect(QRectF(28, 11, 6, 26));
        break;
    case Kind::skipBack:
        painter.setBrush(color);
        painter.drawRect(QRectF(11, 12, 4, 24));
        painter.drawPolygon(QPolygonF({QPointF(37, 12), QPointF(18, 24), QPointF(37, 36)}));
        break;
    case Kind::skipForward:
        painter.setBrush(color);
        painter.drawRect(QRectF(33, 12, 4, 24));
        painter.drawPolygon(QPolygonF({QPointF(11, 12), QPointF(30, 24), QPointF(11, 36)}));
        break;
    case Kind::plus:
        painter.drawLine(QPointF(24, 10), QPointF(24, 38));
        painter.drawLine(QPointF(10, 24), QPointF(38, 24));
        break;
    case Kind::more:
        painter.setBrush(color);
        for (int row = 0; row < 3; ++row)
            painter.drawEllipse(QPointF(24, 12 + row * 12), 2.5, 2.5);
        break;
    case Kind::search:
        painter.drawEllipse(QPointF(20, 20), 10, 10);
        painter.drawLine(QPointF(28, 28), QPointF(38, 38));
        break;
    case Kind::close:
        painter.drawLine(QPointF(14, 14), QPointF(34, 34));
        painter.drawLine(QPointF(34, 14), QPointF(14, 34));
        break;
    case Kind::musicQueue:
        painter.drawLine(QPointF(8, 12), QPointF(30, 12));
        painter.drawLine(QPointF(8, 22), QPointF(30, 22));
        painter.drawLine(QPointF(8, 32), QPointF(20, 32));
        drawNote(painter, QPointF(31, 36), 0.8);
        break;
    case Kind::musicLibrary:
        painter.drawRoundedRect(QRectF(12, 6, 30, 30), 4, 4);
        painter.drawLine(QPointF(6, 14), QPointF(6, 42));
        painter.drawLine(QPointF(6, 42), QPointF(34, 42));
        drawNote(painter, QPointF(24, 29), 0.6);
        break;
    case Kind::note:
        drawNote(painter, QPointF(20, 34), 1.0);
        break;
    case Kind::equalizer:
        painter.drawLine(QPointF(12, 38), QPointF(12, 22));
        painter.drawLine(QPointF(20, 38), QPointF(20, 10));
        painter.drawLine(QPointF(28, 38), QPointF(28, 18));
        painter.drawLine(QPointF(36, 38), QPointF(36, 26));
        break;
    case Kind::pausedCircle:
        painter.drawEllipse(QPointF(24, 24), 17, 17);
        painter.drawLine(QPointF(20, 17), QPointF(20, 31));
        painter.drawLine(QPointF(28, 17), QPointF(28, 31));
        break;
    case Kind::back:
        painter.drawLine(QPointF(10, 24), QPointF(38, 24));
        painter.drawLine(QPointF(10, 24), QPointF(22, 12));
        painter.drawLine(QPointF(10, 24), QPointF(22, 36));
        break;
    case Kind::clearQueue:
        painter.drawLine(QPointF(8, 12), QPointF(32, 12));
        painter.drawLine(QPointF(8, 22), QPointF(32, 22));
        painter.drawLine(QPointF(8, 32), QPointF(20, 32));
        painter.drawLine(QPointF(28, 30), QPointF(40, 42));
        painter.drawLine(QPointF(40, 30), QPointF(28, 42));
        break;
    }
}

}  // namespace

QIcon GlyphIcon::make(Kind kind, const QColor& color)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, kind, color);
    painter.end();
    return QIcon(pixmap);
}

}  // namespace vlm::app

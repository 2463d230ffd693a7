/*
 * Renders the DJ-only symbols as square pixmaps. pixmap makes a transparent square of the
 * requested size, turns on antialiasing and scales the painter so that the 48-unit canvas fills
 * it. drawDjGlyph then sets a round-capped pen with no brush and draws the chosen kind in canvas
 * units. The two ten-second kinds share drawDjTenSeconds, which mirrors the arc and arrowhead and
 * adds a "10" label. Every arrowhead is an open two-segment polyline from drawDjArrowHead.
 */
#include "views/screens/dj/dj_glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

namespace {

// Every coordinate below is in these units. At size 24 the painter scale is 24/48 = 0.5, so a
// point at (28, 8) lands at (14, 4).
constexpr int kDjGlyphCanvas = 48;

// Draws back1, tip, back2 as an open polyline rather than a filled triangle, since the brush is
// off. It uses whatever pen is current.
void drawDjArrowHead(QPainter& painter, const QPointF& tip, const QPointF& back1, const QPointF& back2)
{
    painter.drawPolyline(QPolygonF({back1, tip, back2}));
}

// A circular arrow with a small "10" in it, turning left (back) or right (forward).
void drawDjTenSeconds(QPainter& painter, const QColor& color, bool forward)
{
    // Qt arc angles are sixteenths of a degree, counterclockwise from three o'clock. Forward
    // starts at 100° and sweeps 290° counterclockwise to 30°. Back mirrors it, from 80° clockwise
    // to 150°. Either way a 70° gap is left near the top, where the arrowhead is drawn.
    painter.drawArc(QRectF(8, 8, 32, 32), forward ? 100 * 16 : 80 * 16, forward ? 290 * 16 : -290 * 16);
    if (forward)
        drawDjArrowHead(painter, QPointF(28, 8), QPointF(22, 3), QPointF(22, 13));
    else
        drawDjArrowHead(painter, QPointF(20, 8), QPointF(26, 3), QPointF(26, 13));
    // The pixel size is in canvas units, so the label shrinks with the painter scale along with
    // the strokes.
    QFont font;
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(8, 14, 32, 22), Qt::AlignCenter, QStringLiteral("10"));
}

void drawDjGlyph(QPainter& painter, DjGlyphs::Kind kind, const QColor& color)
{
    // The 3.5 width is in canvas units too, so strokes thin out in proportion at smaller sizes.
    painter.setPen(QPen(color, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    using Kind = DjGlyphs::Kind;
    switch (kind) {
    case Kind::sync:
        // Two 150° arcs, starting at 30° and at 210°, leave two 30° gaps on opposite sides; each
        // gap gets one arrowhead.
        painter.drawArc(QRectF(9, 9, 30, 30), 30 * 16, 150 * 16);
        painter.drawArc(QRectF(9, 9, 30, 30), 210 * 16, 150 * 16);
        drawDjArrowHead(painter, QPointF(37, 16), QPointF(31, 16), QPointF(38, 9));
        drawDjArrowHead(painter, QPointF(11, 32), QPointF(17, 32), QPointF(10, 39));
        break;
    case Kind::replay10:
        drawDjTenSeconds(painter, color, false);
        break;
    case Kind::forward10:
        drawDjTenSeconds(painter, color, true);
        break;
    // The braces give the QPainterPath a scope of its own inside the switch.
    case Kind::folder: {
        QPainterPath path;
        path.moveTo(6, 14);
        path.lineTo(18, 14);
        path.lineTo(22, 18);
        path.lineTo(42, 18);
        path.lineTo(42, 38);
        path.lineTo(6, 38);
        path.closeSubpath();
        painter.drawPath(path);
        break;
    }
    case Kind::refresh:
        painter.drawArc(QRectF(10, 10, 28, 28), 60 * 16, 300 * 16);
        drawDjArrowHead(painter, QPointF(33, 13), QPointF(25, 12), QPointF(34, 5));
        break;
    // Two horizontal strokes whose arrowheads point opposite ways: the upper one right, the lower
    // one left.
    case Kind::compareArrows:
        painter.drawLine(QPointF(8, 18), QPointF(38, 18));
        drawDjArrowHead(painter, QPointF(40, 18), QPointF(33, 11), QPointF(33, 25));
        painter.drawLine(QPointF(10, 32), QPointF(40, 32));
        drawDjArrowHead(painter, QPointF(8, 32), QPointF(15, 25), QPointF(15, 39));
        break;
    }
}

}  // namespace

QPixmap DjGlyphs::pixmap(Kind kind, const QColor& color, int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale maps the 48-unit grid onto the pixmap, so one drawing serves every size.
    painter.scale(static_cast<qreal>(size) / kDjGlyphCanvas, static_cast<qreal>(size) / kDjGlyphCanvas);
    drawDjGlyph(painter, kind, color);
    return picture;
}

}  // namespace vlm::app

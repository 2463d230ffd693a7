/*
 * Paints symbols from code with QPainter, so no image files are needed. paint asks solidShape
 * first: the solid kinds get a filled path on a 24-unit grid, and every other kind gets an empty
 * path and is stroked by draw on a 48-unit grid. The painter is translated and scaled so the grid
 * fills the target rectangle, and the shapes keep their grid numbers. pixmap renders a square at
 * twice its logical size and keeps the result in a cache keyed by kind, size and colour. icon
 * wraps a 48-unit pixmap.
 */
#include "glyph_icon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vlm::app {

namespace {

// Every line symbol is drawn on a 48 x 48 canvas, every filled mark on a 24 x 24 one.
constexpr int kCanvas = 48;
// Example: a 36 x 36 target scales a solid mark by 36 / 24 = 1.5, and a line symbol by 36 / 48 =
// 0.75.
constexpr double kSolidCanvas = 24.0;

void drawNote(QPainter& painter, const QPointF& head, qreal scale)
{
    painter.drawEllipse(head, 5 * scale, 4 * scale);
    painter.drawLine(head + QPointF(5 * scale, 0), head + QPointF(5 * scale, -22 * scale));
    painter.drawLine(head + QPointF(5 * scale, -22 * scale), head + QPointF(13 * scale, -18 * scale));
}

void drawMic(QPainter& painter)
{
    // Radius 6 is half the body's 12-unit width, so the top and bottom are fully round. The arc
    // below uses QPainter's sixteenths of a degree: it starts at 180 degrees and sweeps 180 to
    // draw the lower half of the holder. Its bottom at y 36 (14 + 22) is where the stand starts,
    // and the stand runs down to 42.
    painter.drawRoundedRect(QRectF(18, 6, 12, 22), 6, 6);
    painter.drawArc(QRectF(12, 14, 24, 22), 180 * 16, 180 * 16);
    painter.drawLine(QPointF(24, 36), QPointF(24, 42));
}

void drawArrowHead(QPainter& painter, const QPointF& tip, const QPointF& back1, const QPointF& back2)
{
    // An open polyline through the two back points and the tip makes a chevron, not a filled
    // triangle, because draw leaves the brush empty.
    painter.drawPolyline(QPolygonF({back1, tip, back2}));
}

// A circular arrow with a small "10" in it, turning left (back) or right (forward).
void drawTenSeconds(QPainter& painter, const QColor& color, bool forward)
{
    // Forward sweeps 290 degrees counter-clockwise from 100 to 30 degrees, and back sweeps 290
    // clockwise from 80 to 150. Each leaves a gap near the top, where the arrowhead sits on the
    // circle's top at y 8 and points right or left.
    painter.drawArc(QRectF(8, 8, 32, 32), forward ? 100 * 16 : 80 * 16, forward ? 290 * 16 : -290 * 16);
    if (forward)
        drawArrowHead(painter, QPointF(28, 8), QPointF(22, 3), QPointF(22, 13));
    else
        drawArrowHead(painter, QPointF(20, 8), QPointF(26, 3), QPointF(26, 13));
    QFont font;
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    // Setting a plain colour replaces the 3.5-wide round pen. Text takes its colour from the pen,
    // and the font size is in grid units, so it scales with the painter.
    painter.setPen(color);
    painter.drawText(QRectF(8, 14, 32, 22), Qt::AlignCenter, QStringLiteral("10"));
}

void draw(QPainter& painter, GlyphIcon::Kind kind, const QColor& color)
{
    // This is the stroke every line symbol starts with. At a 24-unit target the painter's scale of
    // 0.5 makes it 1.75 wide, and cases that fill shapes set the brush themselves.
    painter.setPen(QPen(color, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    using Kind = GlyphIcon::Kind;
    switch (kind) {
    case Kind::play: {
        painter.setBrush(color);
        // The flat edge stands at x 16 from y 10 to 38, and the tip sits at x 38 on the centre
        // line.
        painter.drawPolygon(QPolygonF({QPointF(16, 10), QPointF(38, 24), QPointF(16, 38)}));
        break;
    }
    case Kind::pause:
        painter.setBrush(color);
        // Two 6-wide bars with an 8-unit gap, from x 14 to 34, centred on 24.
        painter.drawRect(QRectF(14, 11, 6, 26));
        painter.drawRect(QRectF(28, 11, 6, 26));
        break;
    case Kind::skipBack:
        painter.setBrush(color);
        // The bar on the far left and the triangle pointing at it make the back mark; skipForward
        // mirrors this around x 24.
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
        // Three dots at y 12, 24 and 36 form a vertical column down the centre.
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
        // The note at scale 0.8 has its oval at (31, 36) and its stem top near y 18.4, beside the
        // shortened third line.
        drawNote(painter, QPointF(31, 36), 0.8);
        break;
    case Kind::musicLibrary:
        painter.drawRoundedRect(QRectF(12, 6, 30, 30), 4, 4);
        painter.drawLine(QPointF(6, 14), QPointF(6, 42));
        painter.drawLine(QPointF(6, 42), QPointF(34, 42));
        // The note is scaled to 0.6 so it fits inside the 30-unit square.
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
    case Kind::padGrid:
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column)
                painter.drawRoundedRect(QRectF(9 + column * 17, 9 + row * 17, 13, 13), 2, 2);
        }
        break;
    case Kind::repeat:
    case Kind::repeatOne: {
        // Two open L shapes make the loop. Filled arrowheads then point right at the end of the
        // top line and left at the end of the bottom line.
        painter.drawLine(QPointF(12, 22), QPointF(12, 16));
        painter.drawLine(QPointF(12, 16), QPointF(36, 16));
        painter.drawLine(QPointF(36, 26), QPointF(36, 32));
        painter.drawLine(QPointF(36, 32), QPointF(12, 32));
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF({QPointF(33, 10), QPointF(40, 16), QPointF(33, 22)}));
        painter.drawPolygon(QPolygonF({QPointF(15, 26), QPointF(8, 32), QPointF(15, 38)}));
        if (kind == Kind::repeatOne) {
            // A thinner pen is used for the small "1" so it fits inside the loop between y 19 and
            // 29.
            painter.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawLine(QPointF(22, 21), QPointF(25, 19));
            painter.drawLine(QPointF(25, 19), QPointF(25, 29));
        }
        break;
    }
    case Kind::folder:
    case Kind::folderOff:
        // The polyline ends where it began at (8, 14), which closes the outline without filling
        // it. The tab runs to x 19, then slopes down to the body's top at y 18.
        painter.drawPolyline(QPolygonF({QPointF(8, 14), QPointF(19, 14), QPointF(23, 18), QPointF(40, 18),
                                        QPointF(40, 36), QPointF(8, 36), QPointF(8, 14)}));
        if (kind == Kind::folderOff)
            painter.drawLine(QPointF(6, 8), QPointF(42, 42));
        break;
    case Kind::restart:
        // The 300-degree sweep from 100 ends at 40, which leaves a gap at the upper right. The
        // filled arrowhead sits near the start of the arc, at the top left.
        painter.drawArc(QRectF(11, 11, 26, 26), 100 * 16, 300 * 16);
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF({QPointF(15, 6), QPointF(23, 12), QPointF(14, 16)}));
        break;
    case Kind::surround:
        painter.drawEllipse(QPointF(24, 24), 4, 4);
        // Each ring is split into left and right arcs of 120 degrees, which leaves gaps above and
        // below the centre dot.
        painter.drawArc(QRectF(12, 12, 24, 24), 120 * 16, 120 * 16);
        painter.drawArc(QRectF(12, 12, 24, 24), -60 * 16, 120 * 16);
        painter.drawArc(QRectF(5, 5, 38, 38), 125 * 16, 110 * 16);
        painter.drawArc(QRectF(5, 5, 38, 38), -55 * 16, 110 * 16);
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

    case Kind::tower:
        // The two legs spread from the top at (24, 20). The two arcs open upward and curve over
        // the dot at (24, 19).
        painter.drawLine(QPointF(24, 20), QPointF(16, 42));
        painter.drawLine(QPointF(24, 20), QPointF(32, 42));
        painter.drawArc(QRectF(14, 8, 20, 20), 30 * 16, 120 * 16);
        painter.drawArc(QRectF(6, 2, 36, 32), 35 * 16, 110 * 16);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(24, 19), 3, 3);
        break;
    case Kind::plusCircle:
        painter.drawEllipse(QPointF(24, 24), 17, 17);
        painter.drawLine(QPointF(24, 15), QPointF(24, 33));
        painter.drawLine(QPointF(15, 24), QPointF(33, 24));
        break;
    case Kind::pencil:
        painter.drawLine(QPointF(12, 36), QPointF(34, 14));
        painter.drawLine(QPointF(30, 10), QPointF(38, 18));
        painter.drawLine(QPointF(12, 36), QPointF(10, 38));
        break;
    case Kind::cloud: {
        QPainterPath path;
        path.moveTo(14, 36);
        // QPainterPath::arcTo takes whole degrees, unlike QPainter::drawArc's sixteenths. The
        // three arcs, small, large and small, are joined clockwise from the bottom left, and
        // closeSubpath draws the flat base.
        path.arcTo(QRectF(6, 22, 14, 14), 270, -180);
        path.arcTo(QRectF(13, 10, 20, 20), 160, -150);
        path.arcTo(QRectF(28, 20, 14, 16), 90, -180);
        path.closeSubpath();
        painter.drawPath(path);
        break;
    }
    case Kind::key:
        // The bow is a circle of radius 8. The shaft runs from its right edge at x 23, and the
        // teeth hang down at x 36 and 42.
        painter.drawEllipse(QPointF(15, 24), 8, 8);
        painter.drawLine(QPointF(23, 24), QPointF(42, 24));
        painter.drawLine(QPointF(36, 24), QPointF(36, 31));
        painter.drawLine(QPointF(42, 24), QPointF(42, 31));
        break;
    case Kind::eye:
    case Kind::eyeOff: {
        QPainterPath path;
        path.moveTo(6, 24);
        // Both curves start and end at the eye's corners, (6, 24) and (42, 24). Their control
        // points at y 6 and 42 bow the lids upward and downward.
        path.quadTo(24, 6, 42, 24);
        path.quadTo(24, 42, 6, 24);
        painter.drawPath(path);
        painter.drawEllipse(QPointF(24, 24), 5, 5);
        if (kind == Kind::eyeOff)
            painter.drawLine(QPointF(10, 40), QPointF(38, 8));
        break;
    }
    case Kind::copy:
        painter.drawRoundedRect(QRectF(16, 16, 22, 24), 3, 3);
        // The polyline draws only the left and top edges of the rear sheet, so it looks tucked
        // behind the front one.
        painter.drawPolyline(QPolygonF({QPointF(10, 32), QPointF(10, 8), QPointF(30, 8)}));
        break;
    case Kind::check:
        painter.drawPolyline(QPolygonF({QPointF(10, 25), QPointF(20, 35), QPointF(38, 14)}));
        break;
    case Kind::mic:
        drawMic(painter);
        break;
    case Kind::micOff:
        drawMic(painter);
        painter.drawLine(QPointF(8, 8), QPointF(40, 40));
        break;
    case Kind::usb:
        painter.drawLine(QPointF(24, 6), QPointF(24, 42));
        painter.drawPolyline(QPolygonF({QPointF(24, 30), QPointF(14, 22), QPointF(14, 16)}));
        painter.drawPolyline(QPolygonF({QPointF(24, 26), QPointF(34, 20), QPointF(34, 14)}));
        painter.setBrush(color);
        painter.drawEllipse(QPointF(24, 40), 3.5, 3.5);
        break;
    case Kind::voice:
        painter.drawEllipse(QPointF(18, 16), 7, 7);
        // The upper half of a 24 x 20 ellipse makes the shoulders. The two arcs, each spanning 120
        // degrees around 3 o'clock, are the sound waves.
        painter.drawArc(QRectF(6, 26, 24, 20), 0, 180 * 16);
        painter.drawArc(QRectF(28, 10, 10, 14), -60 * 16, 120 * 16);
        painter.drawArc(QRectF(30, 6, 14, 22), -60 * 16, 120 * 16);
        break;
    case Kind::touch:
        painter.drawLine(QPointF(20, 40), QPointF(20, 14));
        painter.drawArc(QRectF(14, 6, 12, 12), 0, 180 * 16);
        painter.drawPolyline(QPolygonF({QPointF(20, 24), QPointF(36, 28), QPointF(34, 42)}));
        break;
    case Kind::compress:
        painter.drawPolyline(QPolygonF({QPointF(16, 6), QPointF(24, 14), QPointF(32, 6)}));
        painter.drawPolyline(QPolygonF({QPointF(16, 42), QPointF(24, 34), QPointF(32, 42)}));
        painter.drawLine(QPointF(8, 24), QPointF(40, 24));
        break;
    case Kind::tune:
        for (int row = 0; row < 3; ++row) {
            // The rows sit at y 12, 24 and 36. The middle knob is at x 30 and the others at 16,
            // and the brush is reset each time so the next line is not filled.
            const qreal y = 12 + row * 12;
            painter.drawLine(QPointF(6, y), QPointF(42, y));
            painter.setBrush(color);
            painter.drawEllipse(QPointF(row == 1 ? 30 : 16, y), 3.5, 3.5);
            painter.setBrush(Qt::NoBrush);
        }
        break;
    case Kind::paste:
        painter.drawRoundedRect(QRectF(10, 10, 28, 32), 3, 3);
        painter.drawRect(QRectF(18, 6, 12, 8));
        break;
    case Kind::help:
        painter.drawEllipse(QPointF(24, 24), 17, 17);
        // The arc starts at the bottom (-90) and sweeps 270 counter-clockwise to the left side
        // (180), which leaves the lower-left quarter open. The stem hangs from the arc's bottom at
        // y 25.
        painter.drawArc(QRectF(18, 13, 12, 12), -90 * 16, 270 * 16);
        painter.drawLine(QPointF(24, 25), QPointF(24, 29));
        // A single point drawn with the 3.5-wide round-cap pen shows as a dot.
        painter.drawPoint(QPointF(24, 34));
        break;
    case Kind::stop:
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(12, 12, 24, 24), 3, 3);
        break;
    case Kind::broadcast:
        painter.setBrush(color);
        painter.drawEllipse(QPointF(24, 24), 4, 4);
        painter.setBrush(Qt::NoBrush);
        // Each ring is cut into left and right quarters of 90 degrees around 3 and 9 o'clock, so
        // the waves spread sideways from the filled centre.
        painter.drawArc(QRectF(14, 14, 20, 20), -45 * 16, 90 * 16);
        painter.drawArc(QRectF(14, 14, 20, 20), 135 * 16, 90 * 16);
        painter.drawArc(QRectF(6, 6, 36, 36), -45 * 16, 90 * 16);
        painter.drawArc(QRectF(6, 6, 36, 36), 135 * 16, 90 * 16);
        break;
    case Kind::terminal:
        painter.drawRoundedRect(QRectF(6, 8, 36, 32), 3, 3);
        painter.drawPolyline(QPolygonF({QPointF(13, 18), QPointF(19, 24), QPointF(13, 30)}));
        painter.drawLine(QPointF(23, 31), QPointF(33, 31));
        break;
    case Kind::arrowUp:
        painter.drawPolyline(QPolygonF({QPointF(12, 30), QPointF(24, 18), QPointF(36, 30)}));
        break;
    case Kind::arrowDown:
        painter.drawPolyline(QPolygonF({QPointF(12, 18), QPointF(24, 30), QPointF(36, 18)}));
        break;
    case Kind::videocam:
        painter.drawRoundedRect(QRectF(6, 14, 26, 20), 3, 3);
        // The lens is a trapezoid 8 units tall where it meets the body and 18 units tall at x 42.
        painter.drawPolygon(QPolygonF({QPointF(32, 22), QPointF(42, 15), QPointF(42, 33), QPointF(32, 26)}));
        break;
    case Kind::openInNew:
        painter.drawPolyline(QPolygonF({QPointF(22, 10), QPointF(10, 10), QPointF(10, 38), QPointF(38, 38),
                                        QPointF(38, 26)}));
        painter.drawLine(QPointF(22, 26), QPointF(38, 10));
        painter.drawPolyline(QPolygonF({QPointF(28, 10), QPointF(38, 10), QPointF(38, 20)}));
        break;
    case Kind::playScreen:
        painter.drawRoundedRect(QRectF(6, 10, 36, 28), 4, 4);
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF({QPointF(20, 17), QPointF(30, 24), QPointF(20, 31)}));
        break;
    case Kind::facebook:
        painter.drawEllipse(QPointF(24, 24), 17, 17);
        painter.drawLine(QPointF(26, 41), QPointF(26, 20));
        painter.drawArc(QRectF(26, 12, 10, 12), 90 * 16, 90 * 16);
        painter.drawLine(QPointF(20, 26), QPointF(32, 26));
        break;
    case Kind::gamepad:
        // Radius 10 on a 22-tall body rounds the ends almost fully. The cross on the left is 8
        // units each way, and the two round-cap points on the right are buttons.
        painter.drawRoundedRect(QRectF(4, 14, 40, 22), 10, 10);
        painter.drawLine(QPointF(14, 21), QPointF(14, 29));
        painter.drawLine(QPointF(10, 25), QPointF(18, 25));
        painter.drawPoint(QPointF(31, 22));
        painter.drawPoint(QPointF(35, 28));
        break;
    case Kind::liveTv:
        painter.drawRoundedRect(QRectF(6, 14, 36, 26), 4, 4);
        painter.drawPolyline(QPolygonF({QPointF(16, 6), QPointF(24, 14), QPointF(32, 6)}));
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF({QPointF(21, 21), QPointF(29, 27), QPointF(21, 33)}));
        break;
    case Kind::radio:
        painter.drawRoundedRect(QRectF(6, 16, 36, 26), 4, 4);
        painter.drawLine(QPointF(10, 16), QPointF(36, 6));
        painter.drawEllipse(QPointF(17, 29), 5, 5);
        painter.drawLine(QPointF(28, 24), QPointF(37, 24));
        painter.drawLine(QPointF(28, 32), QPointF(37, 32));
        break;
    case Kind::dashboard:
        painter.drawRoundedRect(QRectF(6, 6, 15, 19), 2, 2);
        painter.drawRoundedRect(QRectF(27, 6, 15, 11), 2, 2);
        painter.drawRoundedRect(QRectF(6, 31, 15, 11), 2, 2);
        // The plus in the bottom-right cell is centred at (34.5, 33.5), the same centre the other
        // cells' grid would give there.
        painter.drawLine(QPointF(34.5, 25), QPointF(34.5, 42));
        painter.drawLine(QPointF(26, 33.5), QPointF(43, 33.5));
        break;
    case Kind::settings: {
        for (int tooth = 0; tooth < 8; ++tooth) {
            // The eight teeth are spaced 45 degrees apart, each a spoke from radius 13 to 18. For
            // example, tooth 0 runs from (37, 24) to (42, 24).
            const qreal angle = tooth * M_PI / 4;
            painter.drawLine(QPointF(24 + 13 * std::cos(angle), 24 + 13 * std::sin(angle)),
                             QPointF(24 + 18 * std::cos(angle), 24 + 18 * std::sin(angle)));
        }
        painter.drawEllipse(QPointF(24, 24), 13, 13);
        painter.drawEllipse(QPointF(24, 24), 5, 5);
        break;
    }
    case Kind::desktop:
        painter.drawRoundedRect(QRectF(5, 8, 38, 25), 3, 3);
        painter.drawLine(QPointF(24, 33), QPointF(24, 40));
        painter.drawLine(QPointF(15, 40), QPointF(33, 40));
        break;
    case Kind::chevronLeft:
        painter.drawPolyline(QPolygonF({QPointF(29, 12), QPointF(17, 24), QPointF(29, 36)}));
        break;
    case Kind::chevronRight:
        painter.drawPolyline(QPolygonF({QPointF(19, 12), QPointF(31, 24), QPointF(19, 36)}));
        break;
    case Kind::openInFull:
        painter.drawPolyline(QPolygonF({QPointF(28, 8), QPointF(40, 8), QPointF(40, 20)}));
        painter.drawLine(QPointF(40, 8), QPointF(27, 21));
        painter.drawPolyline(QPolygonF({QPointF(20, 40), QPointF(8, 40), QPointF(8, 28)}));
        painter.drawLine(QPointF(8, 40), QPointF(21, 27));
        break;
    case Kind::videocamOff:
        painter.drawRoundedRect(QRectF(6, 14, 26, 20), 3, 3);
        painter.drawPolygon(QPolygonF({QPointF(32, 22), QPointF(42, 15), QPointF(42, 33), QPointF(32, 26)}));
        painter.drawLine(QPointF(6, 6), QPointF(42, 42));
        break;
    case Kind::sensors:
        painter.drawEllipse(QPointF(24, 24), 3, 3);
        painter.drawArc(QRectF(14, 14, 20, 20), -45 * 16, 90 * 16);
        painter.drawArc(QRectF(14, 14, 20, 20), 135 * 16, 90 * 16);
        painter.drawArc(QRectF(6, 6, 36, 36), -45 * 16, 90 * 16);
        painter.drawArc(QRectF(6, 6, 36, 36), 135 * 16, 90 * 16);
        break;
    case Kind::brokenImage:
        // The frame is drawn as two open outlines. The jagged line from (8, 26) to (40, 22) joins
        // their open ends, so the picture looks cracked.
        painter.drawPolyline(QPolygonF({QPointF(8, 26), QPointF(8, 8), QPointF(40, 8), QPointF(40, 22)}));
        painter.drawPolyline(QPolygonF({QPointF(8, 32), QPointF(8, 40), QPointF(40, 40), QPointF(40, 28)}));
        painter.drawPolyline(QPolygonF({QPointF(8, 26), QPointF(18, 20), QPointF(26, 28), QPointF(40, 22)}));
        break;
    case Kind::palette:
        painter.drawEllipse(QPointF(24, 24), 17, 17);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(17, 19), 2.5, 2.5);
        painter.drawEllipse(QPointF(27, 15), 2.5, 2.5);
        painter.drawEllipse(QPointF(33, 24), 2.5, 2.5);
        painter.drawEllipse(QPointF(22, 32), 4, 4);
        break;
    case Kind::contrast: {
        painter.drawEllipse(QPointF(24, 24), 17, 17);
        QPainterPath half;
        half.moveTo(24, 7);
        // The path starts at the top of the circle and arcs 180 degrees clockwise through the
        // right side to the bottom. closeSubpath returns up the vertical diameter, so fillPath
        // fills the right half.
        half.arcTo(QRectF(7, 7, 34, 34), 90, -180);
        half.closeSubpath();
        painter.fillPath(half, color);
        break;
    }
    case Kind::headphones:
        painter.drawArc(QRectF(9, 9, 30, 30), 0, 180 * 16);
        painter.setBrush(color);
        // Filled ear cups 8 x 14 hang below the ends of the headband, whose half circle ends at y
        // 24.
        painter.drawRoundedRect(QRectF(8, 26, 8, 14), 3, 3);
        painter.drawRoundedRect(QRectF(32, 26, 8, 14), 3, 3);
        break;
    case Kind::sync:
        // Two arcs of 150 degrees leave gaps at the upper right and lower left, where the open
        // arrowheads sit.
        painter.drawArc(QRectF(10, 10, 28, 28), 30 * 16, 150 * 16);
        painter.drawArc(QRectF(10, 10, 28, 28), 210 * 16, 150 * 16);
        painter.drawPolyline(QPolygonF({QPointF(37, 8), QPointF(36, 17), QPointF(28, 15)}));
        painter.drawPolyline(QPolygonF({QPointF(11, 40), QPointF(12, 31), QPointF(20, 33)}));
        break;
    case Kind::shield:
        painter.drawPolygon(QPolygonF({QPointF(24, 6), QPointF(39, 12), QPointF(37, 28), QPointF(24, 42),
                                       QPointF(11, 28), QPointF(9, 12)}));
        painter.drawLine(QPointF(24, 17), QPointF(24, 31));
        painter.drawLine(QPointF(17, 24), QPointF(31, 24));
        break;
    case Kind::checkCircle:
        painter.drawEllipse(QPointF(24, 24), 17, 17);
        painter.drawPolyline(QPolygonF({QPointF(16, 24), QPointF(22, 30), QPointF(33, 18)}));
        break;
    case Kind::report:
        painter.drawPolygon(QPolygonF({QPointF(17, 7), QPointF(31, 7), QPointF(41, 17), QPointF(41, 31),
                                       QPointF(31, 41), QPointF(17, 41), QPointF(7, 31), QPointF(7, 17)}));
        painter.drawLine(QPointF(24, 15), QPointF(24, 27));
        painter.drawPoint(QPointF(24, 33));
        break;
    case Kind::block:
        painter.drawEllipse(QPointF(24, 24), 17, 17);
        painter.drawLine(QPointF(12, 36), QPointF(36, 12));
        break;
    case Kind::warning:
        // The triangle's outline and the round-cap mark inside use the same pen; the dot at y 34
        // is a single point.
        painter.drawPolygon(QPolygonF({QPointF(24, 7), QPointF(42, 39), QPointF(6, 39)}));
        painter.drawLine(QPointF(24, 18), QPointF(24, 28));
        painter.drawPoint(QPointF(24, 34));
        break;
    case Kind::refresh:
        painter.drawArc(QRectF(10, 10, 28, 28), 60 * 16, 300 * 16);
        // The 300-degree sweep from 60 ends at 0, and the open arrowhead near (33, 13) marks the
        // arc's start.
        drawArrowHead(painter, QPointF(33, 13), QPointF(25, 12), QPointF(34, 5));
        break;
    case Kind::replay10:
        drawTenSeconds(painter, color, false);
        break;
    case Kind::forward10:
        drawTenSeconds(painter, color, true);
        break;
    case Kind::compareArrows:
        painter.drawLine(QPointF(8, 18), QPointF(38, 18));
        // The arrowheads sit at each line's far end: x 40 on the top line pointing right, and x 8
        // on the bottom line pointing left.
        drawArrowHead(painter, QPointF(40, 18), QPointF(33, 11), QPointF(33, 25));
        painter.drawLine(QPointF(10, 32), QPointF(40, 32));
        drawArrowHead(painter, QPointF(8, 32), QPointF(15, 25), QPointF(15, 39));
        break;
    case Kind::dot:
        // The outline pen is removed so the dot is exactly radius 12 and not widened by half the
        // stroke.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(24, 24), 12, 12);
        break;
    case Kind::ring:
        painter.drawEllipse(QPointF(24, 24), 14, 14);
        break;
    case Kind::solidClock:
    case Kind::solidHourglass:
    case Kind::solidHeart:
    case Kind::solidComment:
    case Kind::solidBookmark:
    case Kind::solidShare:
    case Kind::solidNote:
    case Kind::solidPerson:
    // draw does nothing for these kinds. paint reaches draw only when solidShape's path is empty,
    // which never happens for them.
    case Kind::solidPlus:
        // Filled paths on their own grid: see solidShape.
        break;
    }
}

// The filled marks, on a 24 x 24 grid; empty for a line symbol.
QPainterPath solidShape(GlyphIcon::Kind kind)
{
    using Kind = GlyphIcon::Kind;
    QPainterPath path;
    switch (kind) {
    case Kind::solidClock: {
        QPainterPath ring;
        // Under odd-even fill, the space between the two circles, from radius 8 to 10, is filled
        // and the inside stays empty.
        ring.addEllipse(QPointF(12, 12), 10, 10);
        ring.addEllipse(QPointF(12, 12), 8, 8);
        ring.setFillRule(Qt::OddEvenFill);
        QPainterPath hands;
        hands.addRect(11, 6, 2, 7);
        hands.addRect(11, 11, 5, 2);
        // united merges the ring and hands into one shape. The case returns here, so the winding
        // rule at the end of the function is not applied to it.
        return ring.united(hands);
    }
    case Kind::solidHourglass:
        // Bars at the top and bottom close the glass. The body is two triangles that meet at y 12,
        // where the neck is 2 units wide, between x 11 and 13.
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
    case Kind::solidHeart:
        path.moveTo(12, 21);
        // The outline starts at the bottom point (12, 21) and runs through four cubic curves: the
        // left side, the left lobe, the right lobe and the right side back down.
        path.cubicTo(4, 15, 1, 11, 2, 7);
        path.cubicTo(3, 3, 9, 2, 12, 6.5);
        path.cubicTo(15, 2, 21, 3, 22, 7);
        path.cubicTo(23, 11, 20, 15, 12, 21);
        path.closeSubpath();
        break;
    case Kind::solidComment:
        // The tail triangle overlaps the lower left of the ellipse. Winding fill keeps the overlap
        // filled, so the tail joins the bubble.
        path.addEllipse(QPointF(12, 11), 10, 8.5);
        path.moveTo(5, 16);
        path.lineTo(3, 22);
        path.lineTo(10, 18.5);
        path.closeSubpath();
        break;
    case Kind::solidBookmark:
        path.moveTo(6, 2);
        path.lineTo(18, 2);
        path.lineTo(18, 22);
        path.lineTo(12, 17);
        path.lineTo(6, 22);
        path.closeSubpath();
        break;
    case Kind::solidShare:
        path.moveTo(14, 3);
        path.lineTo(22, 11);
        path.lineTo(14, 19);
        path.lineTo(14, 14);
        // From the arrow's lower edge at (14, 14), two curves sweep down to (2, 21) and back up to
        // (14, 8), which makes the arrow's tail.
        path.cubicTo(8, 14, 5, 16, 2, 21);
        path.cubicTo(3, 13, 7, 9, 14, 8);
        path.closeSubpath();
        break;
    case Kind::solidNote:
        path.addEllipse(QPointF(8, 18), 4, 3.2);
        path.addRect(10.6, 3, 2, 15);
        path.moveTo(10.6, 3);
        path.lineTo(19, 5.5);
        path.lineTo(19, 9);
        path.lineTo(10.6, 6.5);
        path.closeSubpath();
        break;
    case Kind::solidPerson:
        path.addEllipse(QPointF(12, 7.5), 4.5, 4.5);
        path.moveTo(3, 22);
        path.cubicTo(3, 15, 8, 13.5, 12, 13.5);
        path.cubicTo(16, 13.5, 21, 15, 21, 22);
        path.closeSubpath();
        break;
    case Kind::solidPlus:
        path.addRect(10.5, 4, 3, 16);
        path.addRect(4, 10.5, 16, 3);
        break;
    // An empty path is how paint tells that a kind is a line symbol.
    default:
        return path;
    }
    // Winding fill keeps the overlaps between subpaths filled. Example: the plus's two bars cross
    // in a 3 x 3 square, which odd-even fill would leave as a hole.
    path.setFillRule(Qt::WindingFill);
    return path;
}

}  // namespace

void GlyphIcon::paint(QPainter& painter, Kind kind, const QColor& color, const QRectF& target)
{
    // save and restore keep the translate, scale, pen and brush set here from leaking into the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Translating before scaling keeps the grid's origin on the target's top-left corner. Scaling
    // first would also scale the offset.
    painter.translate(target.topLeft());
    const QPainterPath solid = solidShape(kind);
    if (solid.isEmpty()) {
        // The two axes scale on their own, so a target that is not square stretches the symbol.
        // Example: a 24 x 24 target gives 0.5, and the 3.5-wide pen draws 1.75 units wide.
        painter.scale(target.width() / kCanvas, target.height() / kCanvas);
        draw(painter, kind, color);
    } else {
        painter.scale(target.width() / kSolidCanvas, target.height() / kSolidCanvas);
        painter.fillPath(solid, color);
    }
    painter.restore();
}

QPixmap GlyphIcon::pixmap(Kind kind, const QColor& color, int size)
{
    // Cards set their icons on every update: a drawn icon is kept and shared. Pixmaps live on
    // the UI thread only, so the cache needs no lock; it is emptied before it grows large.
    constexpr int kCachedIcons = 512;
    static QHash<quint64, QPixmap> drawn;
    // The kind sits above bit 48 and the low 16 bits of size sit in bits 32 to 47. The 32-bit ARGB
    // colour fills the lower bits. Example: kind 3, size 24 and opaque white give (3 << 48) | (24
    // << 32) | 0xFFFFFFFF.
    const quint64 key = (quint64(kind) << 48) | (quint64(quint16(size)) << 32) | color.rgba();
    if (const auto found = drawn.constFind(key); found != drawn.cend())
        return found.value();
    // A 24 pixmap becomes a 48 x 48 device-pixel canvas. The device pixel ratio of 2 makes it
    // report 24 logical pixels, so it stays sharp on high-density screens.
    const qreal ratio = 2.0;
    QPixmap canvas(QSize(size, size) * ratio);
    canvas.setDevicePixelRatio(ratio);
    // The canvas starts fully transparent so only the symbol shows on whatever it is placed over.
    canvas.fill(Qt::transparent);
    {
        // The painter is scoped so it has finished with the canvas before the pixmap is stored and
        // returned.
        QPainter painter(&canvas);
        paint(painter, kind, color, QRectF(0, 0, size, size));
    }
    // When the cache is full it is emptied all at once, not trimmed, and later calls draw their
    // icons again.
    if (drawn.size() >= kCachedIcons)
        drawn.clear();
    drawn.insert(key, canvas);
    return canvas;
}

QIcon GlyphIcon::icon(Kind kind, const QColor& color)
{
    // The pixmap is 48 logical pixels, which is 96 device pixels at the fixed ratio of 2.
    return QIcon(pixmap(kind, color, kCanvas));
}

}  // namespace vlm::app

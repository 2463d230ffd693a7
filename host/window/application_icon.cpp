/*
 * Paints the icon into a transparent 256x256 pixmap: a rounded gradient tile, a white V stroke and
 * a dot between the V's top ends.
 */
#include "application_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vlm {

QIcon applicationIcon()
{
    QPixmap pixmap(256, 256);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, 256, 256);
    background.setColorAt(0, QColor(0x6C, 0x5C, 0xE7));
    background.setColorAt(1, QColor(0x00, 0xCE, 0xC9));
    QPainterPath tile;
    // Inset 8 pixels on every side (8 + 240 + 8 = 256), with a corner radius of 56.
    tile.addRoundedRect(8, 8, 240, 240, 56, 56);
    painter.fillPath(tile, background);

    // A "V" drawn as a broadcast waveform.
    QPainterPath mark;
    mark.moveTo(60, 76);
    mark.lineTo(128, 192);
    mark.lineTo(196, 76);
    painter.setPen(QPen(Qt::white, 26, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(mark);
    // Brush on and pen off, so the dot is a filled circle of radius 16 with no outline.
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(128, 76), 16, 16);
    return QIcon(pixmap);
}

}  // namespace vlm

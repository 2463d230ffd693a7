/*
 * Draws an add cell straight onto the given painter: a rounded box, then a 24-pixel icon just
 * above the area's centre, then a bold 12-pixel label under the icon.
 */
#include "views/screens/live/parts/sources/add_cell_painter.h"

#include <QPainter>

namespace vlm::app {

void paintAddCell(QPainter& painter, const QRectF& area, const AddCellLook& look, const QString& label)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(look.border, 1.0));
    painter.setBrush(look.fill);
    // The half-pixel inset keeps the 1-pixel stroke, which is centred on the path, inside the
    // area.
    painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), look.radius, look.radius);
    // The icon ends 2 pixels above the centre. For a centre at (50, 50) it spans x 38 to 62 and y
    // 24 to 48.
    const QRectF icon(area.center().x() - 12, area.center().y() - 26, 24, 24);
    GlyphIcon::paint(painter, look.icon, look.iconColour, icon);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(look.labelColour);
    // The label box starts 4 pixels under the icon and takes the rest of the area's height.
    painter.drawText(QRectF(area.left(), icon.bottom() + 4, area.width(), area.bottom() - icon.bottom() - 4),
                     Qt::AlignHCenter | Qt::AlignTop, label);
}

}  // namespace vlm::app

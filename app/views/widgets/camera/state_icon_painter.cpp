/*
 * Fills the tile near black and centres one glyph at 80 % of the current opacity. The glyph is
 * sized to the shorter side less 24 and clamped to 1..30, so a 40 px tile gets a 16 px glyph.
 */
#include "views/widgets/camera/state_icon_painter.h"

#include <QPainter>

#include <algorithm>

namespace vlm::app {

void paintStateIcon(QPainter& painter, const QRectF& tile, GlyphIcon::Kind kind, const QColor& colour)
{
    painter.fillRect(tile, QColor::fromRgba(0xFF101216));
    const double size = std::max(1.0, std::min(30.0, std::min(tile.width(), tile.height()) - 24));
    painter.save();
    painter.setOpacity(painter.opacity() * 0.8);
    const QRectF target(tile.center().x() - size / 2, tile.center().y() - size / 2, size, size);
    GlyphIcon::paint(painter, kind, colour, target);
    painter.restore();
}

}  // namespace vlm::app

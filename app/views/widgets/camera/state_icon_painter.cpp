#include "views/widgets/camera/state_icon_painter.h"

#include <QPainter>

#include <algorithm>

namespace vlm::app {

void paintStateIcon(QPainter& painter, const QRect& tile, GlyphIcon::Kind kind, const QColor& colour)
{
    painter.fillRect(tile, QColor::fromRgba(0xFF101216));
    const int size = std::max(1, std::min(30, std::min(tile.width(), tile.height()) - 24));
    painter.save();
    painter.setOpacity(0.8);
    const QRect target(tile.center().x() - size / 2, tile.center().y() - size / 2, size, size);
    painter.drawPixmap(target, GlyphIcon::pixmap(kind, colour, size));
    painter.restore();
}

}  // namespace vlm::app

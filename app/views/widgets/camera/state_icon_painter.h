#pragma once

#include "views/widgets/glyph_icon.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace vlm::app {

// A camera tile's status look: a near-black panel with one icon in its centre, 30 px at 80 %
// opacity with 12 px around it, smaller on small tiles.
void paintStateIcon(QPainter& painter, const QRectF& tile, GlyphIcon::Kind kind, const QColor& colour);

}  // namespace vlm::app

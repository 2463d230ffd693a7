#pragma once

#include "views/widgets/glyph_icon.h"

#include <QColor>
#include <QPointF>

class QPainter;

namespace vlm::app {

// A destination's icon with its marks: the overlay badge of a destination that opens over
// the shown screen, and the red dot of a live one.
struct NavDestinationIcon {
    GlyphIcon::Kind icon = GlyphIcon::Kind::liveTv;
    bool showLiveBadge = false;
    bool showOverlayBadge = false;
    qreal size = 22;
    QColor color;

    void paint(QPainter& painter, const QPointF& topLeft) const;
};

}  // namespace vlm::app

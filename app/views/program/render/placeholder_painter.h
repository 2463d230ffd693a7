#pragma once

#include "views/widgets/glyph_icon.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace vlm::app {

// The common placeholder picture: an icon and, when text is shown, a title and a subtitle.
struct PlaceholderLook {
    GlyphIcon::Kind icon = GlyphIcon::Kind::videocamOff;
    QString title;
    QString subtitle;
    QColor color;
    bool showText = true;
    // How far the column may grow past its natural size to fill the box.
    double maxScale = 1;
    bool operator==(const PlaceholderLook&) const = default;
};

// A dark box with a faint border and the look's column centred in it, scaled to fit.
void paintPlaceholder(QPainter& painter, const QRectF& area, const PlaceholderLook& look);

// A dark box, optionally bordered, with one small icon centred in it.
void paintIconBox(QPainter& painter, const QRectF& area, GlyphIcon::Kind icon, double borderOpacity);

}  // namespace vlm::app

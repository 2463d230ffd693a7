#pragma once

#include <QColor>
#include <QPixmap>

namespace vlm::app {

// The symbols only the DJ screen uses, drawn on the same 48-unit grid as GlyphIcon.
class DjGlyphs {
public:
    enum class Kind { sync, replay10, forward10, folder, refresh, compareArrows };

    static QPixmap pixmap(Kind kind, const QColor& color, int size);
};

}  // namespace vlm::app

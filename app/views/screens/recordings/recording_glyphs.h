#pragma once

#include <QColor>
#include <QPixmap>

namespace vlm::app {

// The few symbols of the recordings views that the studio's glyph set lacks.
class RecordingGlyphs {
public:
    enum class Kind { dot, ring, folder, chevronRight, refresh };

    static QPixmap pixmap(Kind kind, const QColor& color, int size);
};

}  // namespace vlm::app

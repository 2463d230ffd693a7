#pragma once

#include <QColor>
#include <QIcon>

namespace vlm::app {

// The studio's small line icons, drawn so that they look the same on every desktop theme.
class GlyphIcon {
public:
    enum class Kind {
        play,
        pause,
        skipBack,
        skipForward,
        plus,
        more,
        search,
        close,
        musicQueue,
        musicLibrary,
        note,
        equalizer,
        pausedCircle,
        back,
        clearQueue,
    };

    static QIcon make(Kind kind, const QColor& color = QColor(0x2D, 0x34, 0x36));
};

}  // namespace vlm::app

#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace vlm::app {

// The Radio screen's symbols, drawn so that they look the same on every desktop theme.
class RadioGlyph {
public:
    enum class Kind {
        tower,
        plusCircle,
        pencil,
        moreVertical,
        cloud,
        key,
        eye,
        eyeOff,
        copy,
        check,
        mic,
        micOff,
        usb,
        voice,
        equalizer,
        musicQueue,
        touch,
        compress,
        tune,
        paste,
        help,
        stop,
        broadcast,
        terminal,
        arrowUp,
        arrowDown,
        videocam,
        openInNew,
        playScreen,
        facebook,
        musicNote,
        gamepad,
    };

    static QIcon icon(Kind kind, const QColor& color);
    static QPixmap pixmap(Kind kind, const QColor& color, int size);
};

}  // namespace vlm::app

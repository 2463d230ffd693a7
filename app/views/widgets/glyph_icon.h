#pragma once

#include "theme/view_style.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace vlm::app {

// The studio's line symbols, drawn by the studio itself so that they look the same on every
// desktop theme.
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
        padGrid,
        repeat,
        repeatOne,
        folder,
        folderOff,
        restart,
        surround,
        pausedCircle,
        back,
        clearQueue,
        tower,
        plusCircle,
        pencil,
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
        gamepad,
        liveTv,
        radio,
        dashboard,
        settings,
        desktop,
        chevronLeft,
        chevronRight,
        openInFull,
        videocamOff,
        sensors,
        brokenImage,
        palette,
        contrast,
        headphones,
        sync,
        shield,
        checkCircle,
        report,
        block,
        warning,
        refresh,
        replay10,
        forward10,
        compareArrows,
        dot,
        ring,
        // Filled marks of the program graphics, sharp at any output size.
        solidClock,
        solidHourglass,
        solidHeart,
        solidComment,
        solidBookmark,
        solidShare,
        solidNote,
        solidPerson,
        solidPlus,
    };

    static QIcon icon(Kind kind, const QColor& color = QColor::fromRgba(ViewStyle::kText));
    static QPixmap pixmap(Kind kind, const QColor& color, int size);
    // Draws the symbol straight into target; safe off the GUI thread, unlike a pixmap.
    static void paint(QPainter& painter, Kind kind, const QColor& color, const QRectF& target);
};

}  // namespace vlm::app

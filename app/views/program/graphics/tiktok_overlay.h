#pragma once

#include "views/program/program_snapshot.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>

class QPainter;

namespace vlm::app {

// The vertical social-video look: a darkened bottom, handle, caption and sound line, and the
// action rail with its turning disc.
class TikTokOverlay {
public:
    static constexpr std::int64_t kDiscTurnMs = 6000;

    // The trimmed handle with "@" put in front when it lacks one; empty stays empty.
    static QString handleLine(const QString& handle);
    // The trimmed sound label, or "original sound".
    static QString soundLine(const QString& soundLabel);

    static void paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);

private:
    struct Rail {
        // The rail's scale and its top-left corner in the canvas.
        double fit = 1;
        QPointF origin;
        double width = 0;
        double height = 0;
    };
    static Rail _railLayout(QSizeF canvas);
    static void _paintShade(QPainter& painter, const ProgramFx& fx, QSizeF canvas);
    static void _paintRail(QPainter& painter, const Rail& rail);
    static void _textColumn(QPainter& painter, const ProgramFx& fx, QSizeF canvas);
    static void _avatar(QPainter& painter, QPointF topLeft);
    static double _railItem(QPainter& painter, QPointF topCentre, int item);
    static void _spinningDisc(QPainter& painter, QPointF centre, double turn);
};

}  // namespace vlm::app

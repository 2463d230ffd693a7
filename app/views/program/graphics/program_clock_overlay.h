#pragma once

#include "views/program/program_snapshot.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>

class QPainter;

namespace vlm::app {

// MM:SS below an hour, HH:MM:SS from one hour on, whole seconds, two digits at least.
QString fmtDuration(std::int64_t milliseconds);

// The clock or countdown pill in the top-right corner.
class ProgramClockOverlay {
public:
    struct Face {
        QString text;
        // Red for the last ten seconds of a countdown, else black.
        bool isUrgent = false;
    };

    // Nothing (empty text) when the clock mode is none.
    static Face faceAt(const ProgramFx& fx, std::int64_t timeMs);
    static QRectF pillBox(const Face& face, QSizeF canvas);
    static void paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);

private:
    static void _paintPill(QPainter& painter, const Face& face, ProgramClockMode mode, const QRectF& pill);
};

}  // namespace vlm::app

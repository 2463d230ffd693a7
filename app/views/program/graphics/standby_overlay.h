#pragma once

#include "views/program/program_snapshot.h"

#include <QSizeF>
#include <QString>

#include <cstdint>

class QPainter;

namespace vlm::app {

// The full-frame "Starting soon" card with an optional countdown.
class StandbyOverlay {
public:
    // Whole seconds left, rounded up, as MM:SS (minutes may run past 99); empty when
    // `endMs` is below 1.
    static QString remaining(std::int64_t endMs, std::int64_t nowMs);
    static QString headline(bool thai);

    static void paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);
};

}  // namespace vlm::app

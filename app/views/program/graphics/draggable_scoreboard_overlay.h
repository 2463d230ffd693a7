#pragma once

#include "views/program/program_snapshot.h"

#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>

class QPainter;

namespace vlm::app {

// The scoreboard placed by its offsets and magnified by its scale.
class DraggableScoreboardOverlay {
public:
    static constexpr double kMargin = 8;

    // The margin box as drawn; nothing while the scoreboard is off.
    static std::optional<QRectF> boxOf(const ProgramSnapshot& snapshot, QSizeF canvas);
    static void paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);
};

}  // namespace vlm::app

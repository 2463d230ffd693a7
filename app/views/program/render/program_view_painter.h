#pragma once

#include "views/program/program_snapshot.h"

#include <QSizeF>

#include <cstdint>

class QPainter;

namespace vlm::app {

// One program view on black: the primary area and the layout cells of `view`'s state. Frames
// and pictures come from `newest` first, so a view on its way out keeps moving.
void paintProgramView(QPainter& painter, const ProgramSnapshot& view, const ProgramSnapshot& newest, QSizeF canvas,
                      std::int64_t timeMs);

// What the monitor shows outside the Main role: the program camera alone, with its pill and
// texts, on black.
void paintMonitorFallback(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);

}  // namespace vlm::app

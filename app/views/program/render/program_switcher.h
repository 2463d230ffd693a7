#pragma once

#include "views/program/program_snapshot.h"

#include <QSizeF>

#include <cstdint>
#include <optional>

class QPainter;

namespace vlm::app {

// How far a switch of the program view has come at one moment.
struct SwitchProgress {
    static constexpr std::int64_t kDurationMs = 280;

    ProgramTransition transition = ProgramTransition::cut;
    // The incoming view's eased value; the outgoing view runs its mirror, 1 - incoming.
    double incoming = 1.0;

    // None when no switch plays at timeMs (also for a cut, which shows the new view at once).
    static std::optional<SwitchProgress> at(const ProgramSnapshot& snapshot, std::int64_t timeMs);
};

// The program view, or both views while a switch plays: the outgoing one below, untouched
// where the incoming one does not cover it, so no black band goes on air.
void paintProgramSwitcher(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);

}  // namespace vlm::app

#pragma once

#include "views/program/program_snapshot.h"

#include <QSizeF>

#include <cstdint>

class QPainter;

namespace vlm::app {

// 220 faint dots, drawn anew from a new seed through every second.
class FilmGrainOverlay {
public:
    static constexpr int kDots = 220;
    static constexpr int kSeeds = 99999;

    // The seed of the repeating one-second animation at `timeMs`.
    static int seedAt(std::int64_t timeMs);
    static void paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);
};

class GrainPainter {
public:
    explicit GrainPainter(int seed) : seed(seed) {}
    void paint(QPainter& painter, QSizeF canvas) const;

    const int seed;
};

}  // namespace vlm::app

#pragma once

#include "views/program/program_snapshot.h"

#include <QRectF>
#include <QSizeF>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace vlm::app {

// Flying emoji: each burst the camera view model delivers sends six glyphs up the frame for
// 2,200 ms. Everything follows from the burst's number and start time.
class EmojiBurstOverlay {
public:
    static constexpr std::int64_t kDurationMs = 2200;
    static constexpr int kItemsPerBurst = 6;

    struct BurstItem {
        // Start position as a share of the width.
        double x = 0;
        // Share of the burst's time before the glyph starts.
        double delay = 0;
        // Sideways travel as a share of the width.
        double drift = 0;
        // Font size.
        double size = 22;
    };
    // One running burst at the moment drawn.
    struct Burst {
        int id = 0;
        QString emoji;
        // Progress 0..1 of the burst's time.
        double value = 0;
        std::array<BurstItem, kItemsPerBurst> items;
    };
    struct Glyph {
        QRectF box;
        double opacity = 0;
    };

    // The same number always gives the same six items.
    static std::array<BurstItem, kItemsPerBurst> itemsFor(int id);
    // The bursts still flying at `timeMs`, in the order they started.
    static std::vector<Burst> runningAt(const ProgramAnimation& animation, std::int64_t timeMs);
    static std::vector<Glyph> glyphsOf(const Burst& burst, QSizeF canvas);

    static void paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);
};

}  // namespace vlm::app

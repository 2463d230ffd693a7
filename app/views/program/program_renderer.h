#pragma once

#include "program_snapshot.h"

#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <vector>

class QPainter;

namespace vlm::app {

// Where things landed in one frame, in canvas coordinates: tap targets and the boxes of the
// overlays the operator can drag.
struct ProgramLayoutPass {
    QRectF primary;
    // Layout cells by slot index (0..2); empty rectangles for cells not shown.
    std::vector<QRectF> cells;
    enum class OverlayKind { lowerThird, scoreboard, logo, imageOverlay };
    struct OverlayBox {
        OverlayKind kind;
        // Lower third id or picture overlay id; empty for the scoreboard and the logo.
        QString id;
        QRectF box;
    };
    // Bottom to top, as stacked.
    std::vector<OverlayBox> overlays;
};

// The one renderer of the program picture, for the studio monitor and the broadcast alike.
// It draws in logical units on a fixed canvas (624 wide in landscape); callers scale the
// painter to their pixel size. Thread-safe: it reads only the snapshot.
class ProgramRenderer {
public:
    static constexpr double kCanvasWidth = 624.0;

    // The logical canvas of an output aspect: 624 wide, 624 / aspect high.
    static QSizeF canvasFor(ProgramAspect aspect);

    // Draws the whole program (sources, layout, transition, filter, overlays, fade) as it looks
    // at `timeMs` (epoch milliseconds) onto `canvas`. With rounded corners on, the pixels
    // outside them are left transparent, so the painter's device needs an alpha channel.
    static void render(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);
    // The opaque RGBA frame of `size` pixels the broadcast takes.
    static QImage renderFrame(const ProgramSnapshot& snapshot, QSize size, std::int64_t timeMs);
    static ProgramLayoutPass layout(const ProgramSnapshot& snapshot, QSizeF canvas);
};

}  // namespace vlm::app

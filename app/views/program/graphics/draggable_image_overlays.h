#pragma once

#include "views/program/program_snapshot.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

namespace vlm::app {

// The free pictures over the program, each at its share of the canvas width, later ones on top.
class DraggableImageOverlays {
public:
    struct Item {
        QString id;
        QRectF box;
        QImage picture;
    };

    // The picture's width: `scale` of the canvas, 24 at least, the canvas at most.
    static double itemWidth(double scale, double canvasWidth);
    // Shown overlays whose picture could be read, in list order.
    static std::vector<Item> itemsOf(const ProgramSnapshot& snapshot, QSizeF canvas);
    static void paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);
};

}  // namespace vlm::app

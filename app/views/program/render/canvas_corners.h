#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

namespace vlm::app {

// The program's rounded corners: what lies outside a rounded rectangle of the canvas.
struct CanvasCorners {
    static constexpr double kRadius = 8;

    // Clears the corners to transparent (anti-aliased), whatever was drawn there.
    static void clear(QPainter& painter, QSizeF canvas);
    // Fills what is transparent in the corners with `colour`, leaving the rest untouched.
    static void fillBehind(QPainter& painter, QSizeF canvas, const QColor& colour);
};

}  // namespace vlm::app

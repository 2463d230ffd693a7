/*
 * Shared helpers for the graphics tests. `renderGraphics` paints a snapshot's under-slate and
 * over-slate layers onto a black 1280 × 720 frame. The painter is scaled so all drawing happens in
 * the 624 × 351 logical canvas. `isDark` and `litBounds` measure what was drawn in frame pixels.
 * `logicalToPixels` converts canvas units into those pixels. `kNow` is a fixed time, so renders of
 * the same snapshot and offset are repeatable.
 */
#pragma once

#include "views/program/graphics/program_graphics.h"
#include "views/program/program_snapshot.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <cmath>
#include <cstdint>

namespace vlm::app::test {

// Logical canvas every painter call works in. 1280 / 624 and 720 / 351 are both about 2.051, so
// the scale is the same on both axes.
inline const QSizeF kCanvas(624, 351);
constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 720;
// Fixed millisecond clock shared by all tests.
constexpr std::int64_t kNow = 1'800'000'000'000;

// The graphics alone over black, as the renderer stacks them, at broadcast size.
inline QImage renderGraphics(const ProgramSnapshot& snapshot, std::int64_t timeMs)
{
    // The frame starts black, so any pixel that is not dark came from the graphics.
    QImage frame(kFrameWidth, kFrameHeight, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    painter.scale(kFrameWidth / kCanvas.width(), kFrameHeight / kCanvas.height());
    // Under-slate layers are painted first, so over-slate ones end up on top of them.
    ProgramGraphics::paintUnderSlate(painter, snapshot, kCanvas, timeMs);
    ProgramGraphics::paintOverSlate(painter, snapshot, kCanvas, timeMs);
    return frame;
}

// Alpha is ignored. A pixel is dark only when all three colour channels are at or below `limit`.
inline bool isDark(QRgb pixel, int limit = 8)
{
    return qRed(pixel) <= limit && qGreen(pixel) <= limit && qBlue(pixel) <= limit;
}

// The smallest rectangle around every pixel brighter than `limit` inside `area`.
inline QRect litBounds(const QImage& frame, const QRect& area, int limit = 8)
{
    // Starts as a null rectangle; uniting with a null QRect gives the other rectangle. If nothing
    // in `area` is lit, the result stays null and `isEmpty()` is true.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!isDark(frame.pixel(x, y), limit))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Uses the horizontal factor, which equals the vertical one. For example, 187.2 logical units give
// 384 pixels.
inline double logicalToPixels(double logical)
{
    return logical * kFrameWidth / kCanvas.width();
}

}  // namespace vlm::app::test

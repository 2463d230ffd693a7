#include "views/program/render/band_fill.h"

#include "views/program/render/device_pixels.h"

#include <QPainter>

#include <algorithm>

namespace vlm::app {

namespace {

constexpr int kBandRows = 64;

}  // namespace

void fillInBands(QPainter& painter, const QRectF& area, const QColor& colour)
{
    // Only an aliased fill under scale and translation lands on whole pixels as a rectangle.
    if (painter.testRenderHint(QPainter::Antialiasing) || painter.deviceTransform().type() > QTransform::TxScale) {
        painter.fillRect(area, colour);
        return;
    }
    const QRect pixels = deviceRectOf(painter, area).normalized();
    const DevicePixelScope scope(painter);
    for (int top = pixels.top(); top <= pixels.bottom(); top += kBandRows)
        painter.fillRect(QRect(pixels.left(), top, pixels.width(), std::min(kBandRows, pixels.bottom() + 1 - top)),
                         colour);
}

}  // namespace vlm::app

#pragma once

#include <QRect>
#include <QRectF>
#include <QTransform>

class QPainter;

namespace vlm::app {

// From the painter's logical units to the pixels of its device (scale and translation).
QTransform toDevicePixels(const QPainter& painter);
// The whole device pixels a logical rectangle covers, edges rounded to the nearest pixel, so
// that neighbouring areas meet without seams or overlaps.
QRect deviceRectOf(const QPainter& painter, const QRectF& logical);

// While alive, the painter's coordinates are its device's pixels.
class DevicePixelScope {
public:
    explicit DevicePixelScope(QPainter& painter);
    ~DevicePixelScope();
    DevicePixelScope(const DevicePixelScope&) = delete;
    DevicePixelScope& operator=(const DevicePixelScope&) = delete;

private:
    QPainter& _painter;
};

}  // namespace vlm::app

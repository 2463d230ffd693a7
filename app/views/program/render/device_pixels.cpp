#include "views/program/render/device_pixels.h"

#include <QPainter>

#include <cmath>

namespace vlm::app {

QTransform toDevicePixels(const QPainter& painter)
{
    // The whole matrix: world, view and the device's pixel ratio.
    return painter.deviceTransform();
}

QRect deviceRectOf(const QPainter& painter, const QRectF& logical)
{
    const QRectF mapped = toDevicePixels(painter).mapRect(logical);
    const int left = int(std::lround(mapped.left()));
    const int top = int(std::lround(mapped.top()));
    const int right = int(std::lround(mapped.right()));
    const int bottom = int(std::lround(mapped.bottom()));
    return {left, top, right - left, bottom - top};
}

DevicePixelScope::DevicePixelScope(QPainter& painter) : _painter(painter)
{
    _painter.save();
    _painter.setViewTransformEnabled(false);
    // What the device adds after the world transform (its pixel ratio) is undone.
    const QTransform pixelRatio = _painter.worldTransform().inverted() * toDevicePixels(_painter);
    _painter.setWorldTransform(pixelRatio.inverted());
}

DevicePixelScope::~DevicePixelScope()
{
    _painter.restore();
}

}  // namespace vlm::app

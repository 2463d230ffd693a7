#include "views/program/render/offscreen_layer.h"

#include "views/program/render/device_pixels.h"

namespace vlm::app {

OffscreenLayer::OffscreenLayer(const QPainter& target, const QRectF& area)
    : _deviceRect(deviceRectOf(target, area)),
      _image(_deviceRect.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied)
{
    _image.fill(Qt::transparent);
    _painter = std::make_unique<QPainter>(&_image);
    _painter->setRenderHints(target.renderHints());
    _painter->setTransform(toDevicePixels(target) * QTransform::fromTranslate(-_deviceRect.x(), -_deviceRect.y()));
}

QImage& OffscreenLayer::image()
{
    if (_painter)
        _painter.reset();
    return _image;
}

void OffscreenLayer::drawOnto(QPainter& target, double opacity)
{
    const QImage& pixels = image();
    const DevicePixelScope scope(target);
    target.setOpacity(target.opacity() * opacity);
    target.drawImage(_deviceRect.topLeft(), pixels);
}

}  // namespace vlm::app

#include "views/program/render/offscreen_layer.h"

#include "views/program/render/device_pixels.h"

#include <vector>

namespace vlm::app {

namespace {

// Frame-sized buffers are reused by the thread that renders: a fresh one costs a page fault
// per 4 KiB on first touch, more than painting it.
constexpr std::size_t kSpareLayers = 4;
thread_local std::vector<QImage> spareLayers;

QImage takeLayer(QSize size)
{
    for (auto it = spareLayers.begin(); it != spareLayers.end(); ++it) {
        if (it->size() == size) {
            QImage image = std::move(*it);
            spareLayers.erase(it);
            return image;
        }
    }
    return QImage(size, QImage::Format_ARGB32_Premultiplied);
}

void giveBack(QImage image)
{
    // Only a buffer nobody else holds may be painted over later.
    if (image.isNull() || !image.isDetached())
        return;
    if (spareLayers.size() >= kSpareLayers)
        spareLayers.erase(spareLayers.begin());
    spareLayers.push_back(std::move(image));
}

}  // namespace

OffscreenLayer::OffscreenLayer(const QPainter& target, const QRectF& area, Start start)
    : _deviceRect(deviceRectOf(target, area)), _image(takeLayer(_deviceRect.size().expandedTo(QSize(1, 1))))
{
    if (start == Start::transparent)
        _image.fill(Qt::transparent);
    _painter = std::make_unique<QPainter>(&_image);
    _painter->setRenderHints(target.renderHints());
    _painter->setTransform(toDevicePixels(target) * QTransform::fromTranslate(-_deviceRect.x(), -_deviceRect.y()));
}

OffscreenLayer::~OffscreenLayer()
{
    _painter.reset();
    giveBack(std::move(_image));
}

QImage& OffscreenLayer::image()
{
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

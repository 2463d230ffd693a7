#include "views/program/render/rounded_surface.h"

#include "views/program/render/cover_picture_cache.h"
#include "views/program/render/device_pixels.h"
#include "views/program/render/offscreen_layer.h"

#include <QPainter>

namespace vlm::app {

namespace {

// A texture fill of the rounded shape: one anti-aliased pass, cheaper than a path clip.
void fillRounded(QPainter& painter, const QRect& deviceArea, double deviceRadius, const QImage& pixels)
{
    const DevicePixelScope scope(painter);
    if (deviceRadius <= 0) {
        painter.drawImage(deviceArea.topLeft(), pixels);
        return;
    }
    QBrush brush(pixels);
    brush.setTransform(QTransform::fromTranslate(deviceArea.x(), deviceArea.y()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(QRectF(deviceArea), deviceRadius, deviceRadius);
}

double deviceScale(const QPainter& painter)
{
    return toDevicePixels(painter).m11();
}

}  // namespace

void paintRoundedPicture(QPainter& painter, const QRectF& area, double radius, const QImage& picture)
{
    const QRect deviceArea = deviceRectOf(painter, area);
    const QImage scaled = coverPicture(picture, deviceArea.size());
    if (scaled.isNull())
        return;
    fillRounded(painter, deviceArea, radius * deviceScale(painter), scaled);
}

void paintRoundedContent(QPainter& painter, const QRectF& area, double radius,
                         const std::function<void(QPainter&, const QRectF&)>& content)
{
    if (radius <= 0) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
        content(painter, area);
        painter.restore();
        return;
    }
    OffscreenLayer layer(painter, area);
    content(layer.painter(), area);
    fillRounded(painter, layer.deviceRect(), radius * deviceScale(painter), layer.image());
}

}  // namespace vlm::app

#include "views/program/render/rounded_surface.h"

#include "views/program/render/cover_picture_cache.h"
#include "views/program/render/device_pixels.h"
#include "views/program/render/offscreen_layer.h"

#include <QPainter>

#include <cmath>

namespace vlm::app {

namespace {

void fillShape(QPainter& painter, const QRect& deviceArea, double deviceRadius, const QImage& pixels,
               const QRectF& shape)
{
    QBrush brush(pixels);
    brush.setTransform(QTransform::fromTranslate(deviceArea.x(), deviceArea.y()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(shape, deviceRadius, deviceRadius);
}

// Only the corner squares meet the curve; everything between them is covered fully and is
// copied as it is, far cheaper than filling the whole shape with a texture. Each corner is
// filled from a small rounded square sharing its arc, so the coverage there is the same as
// the whole shape's without rasterising the whole shape four times.
void fillRounded(QPainter& painter, const QRect& deviceArea, double deviceRadius, const QImage& pixels)
{
    const DevicePixelScope scope(painter);
    if (deviceRadius <= 0) {
        painter.drawImage(deviceArea.topLeft(), pixels);
        return;
    }
    const int corner = static_cast<int>(std::ceil(deviceRadius)) + 1;
    const int width = deviceArea.width();
    const int height = deviceArea.height();
    // Copies and coverage-weighted fills round differently under an opacity.
    if (width <= 2 * corner || height <= 2 * corner || painter.opacity() < 1.0) {
        fillShape(painter, deviceArea, deviceRadius, pixels, QRectF(deviceArea));
        return;
    }
    const QPoint origin = deviceArea.topLeft();
    // Views of the picture's rows, not copies: a whole image is blitted without further checks.
    const auto copy = [&](const QRect& source) {
        const QImage part(pixels.constScanLine(source.top()) + source.left() * 4, source.width(), source.height(),
                          pixels.bytesPerLine(), pixels.format());
        painter.drawImage(source.topLeft() + origin, part);
    };
    copy(QRect(0, corner, width, height - 2 * corner));
    copy(QRect(corner, 0, width - 2 * corner, corner));
    copy(QRect(corner, height - corner, width - 2 * corner, corner));
    const int side = 2 * corner;
    for (const QPoint& at : {QPoint(0, 0), QPoint(width - corner, 0), QPoint(0, height - corner),
                             QPoint(width - corner, height - corner)}) {
        // The square's far edges are whole pixels past the box, so only the shared arc shows.
        const QPoint squareAt(at.x() == 0 ? 0 : width - side, at.y() == 0 ? 0 : height - side);
        painter.save();
        painter.setClipRect(QRect(origin + at, QSize(corner, corner)), Qt::IntersectClip);
        fillShape(painter, deviceArea, deviceRadius, pixels, QRectF(QRect(origin + squareAt, QSize(side, side))));
        painter.restore();
    }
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

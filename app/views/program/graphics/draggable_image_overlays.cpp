/*
 * Turns the shown image overlays of a program snapshot into placed boxes and paints each one from
 * a cached sprite. itemsOf sizes each picture by its width share and its aspect ratio, then hands
 * it to placeOverlay. paint walks those items in list order, so later ones land on top.
 */
#include "draggable_image_overlays.h"

#include "overlay_placement.h"
#include "sprite_cache.h"

#include <QPainter>

#include <algorithm>

namespace vlm::app {

double DraggableImageOverlays::itemWidth(double scale, double canvasWidth)
{
    // Clamped to 24 through the canvas width, and the canvas wins when it is narrower than 24:
    // scale 0.25 on a 1280 canvas gives 320, scale 0.01 gives 24, and a 20-wide canvas gives 20.
    return std::min(std::max(scale * canvasWidth, 24.0), canvasWidth);
}

std::vector<DraggableImageOverlays::Item> DraggableImageOverlays::itemsOf(const ProgramSnapshot& snapshot,
                                                                          QSizeF canvas)
{
    std::vector<Item> items;
    if (canvas.width() <= 0)
        return items;
    for (const ProgramImageOverlay& overlay : snapshot.state.programFx.imageOverlays) {
        if (!overlay.shown)
            continue;
        const QImage picture = snapshot.pictures.value(QString::fromStdString(overlay.path).trimmed());
        // A missing or unreadable picture is skipped, which also keeps the division below from
        // using a zero width.
        if (picture.width() < 1 || picture.height() < 1)
            continue;
        const double width = itemWidth(overlay.scale, canvas.width());
        const QSizeF size(width, width * picture.height() / picture.width());
        items.push_back({QString::fromStdString(overlay.id),
                         placeOverlay(canvas, size, overlay.offsetX, overlay.offsetY), picture});
    }
    return items;
}

void DraggableImageOverlays::paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t)
{
    const qreal scale = deviceScaleOf(painter);
    for (const Item& item : itemsOf(snapshot, canvas)) {
        // The key holds the picture's cache key and the box size, so a new image or a new size
        // gives its own sprite.
        const QString key = SpriteCache::keyOf({QStringLiteral("picture"), QString::number(item.picture.cacheKey()),
                                                QString::number(item.box.width()), QString::number(item.box.height())});
        const QImage sprite = SpriteCache::fetch(key, item.box.size(), scale, [&](QPainter& target) {
            target.drawImage(QRectF(QPointF(0, 0), item.box.size()), item.picture);
        });
        SpriteCache::blit(painter, item.box.topLeft(), sprite);
    }
}

}  // namespace vlm::app

/*
 * Keeps one shared, mutex-guarded store of rendered images, ordered from most to least recently
 * used and bounded by the total bytes of the images it holds. fetch looks a key up under the lock
 * and draws any missing image outside it. It then checks again before inserting, so two threads
 * racing on one key still store one image. blit reads the painter's device transform to put a
 * sprite on whole device pixels. keyOf and deviceScaleOf build the two parts of a cache key: the
 * content and the pixel scale.
 */
#include "sprite_cache.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <cmath>
#include <list>
#include <utility>

namespace vlm::app {

namespace {

// Most recently used first.
struct Store {
    using Entry = std::pair<QString, QImage>;
    QMutex lock;
    // std::list nodes keep their address when spliced or when other nodes are erased, so the
    // iterators held in `images` stay valid.
    std::list<Entry> order;
    QHash<QString, std::list<Entry>::iterator> images;
    // The sum of sizeInBytes of every held image; for example, a 1280x720 ARGB32 sprite adds
    // 3,686,400.
    qsizetype bytes = 0;

    // Under the lock.
    const QImage* find(const QString& key)
    {
        const auto found = images.constFind(key);
        if (found == images.constEnd())
            return nullptr;
        // Moving the node rather than reinserting it keeps the iterator stored in `images`
        // pointing at it.
        order.splice(order.begin(), order, *found);
        return &order.front().second;
    }

    void insert(const QString& key, const QImage& image)
    {
        // Drops the least recently used images until the new one fits. The loop ends on an empty
        // list, so one image larger than kMaxBytes is still stored.
        while (!order.empty() && bytes + image.sizeInBytes() > SpriteCache::kMaxBytes) {
            bytes -= order.back().second.sizeInBytes();
            // The hash entry is removed through the back node's key before that node is freed.
            images.remove(order.back().first);
            order.pop_back();
        }
        order.emplace_front(key, image);
        images.insert(key, order.begin());
        bytes += image.sizeInBytes();
    }

    void clear()
    {
        images.clear();
        order.clear();
        bytes = 0;
    }
};

Store& store()
{
    // A function-local static is built once, on first use, even when several threads reach it
    // together.
    static Store shared;
    return shared;
}

}  // namespace

QImage SpriteCache::fetch(const QString& key, QSizeF logicalSize, qreal scale,
                          const std::function<void(QPainter&)>& draw)
{
    const QString fullKey = key + QStringLiteral("@") + QString::number(scale, 'g', 10);
    Store& shared = store();
    {
        // The lock covers only the lookup, so a slow draw never blocks other threads' hits.
        QMutexLocker locker(&shared.lock);
        if (const QImage* found = shared.find(fullKey))
            return *found;
    }
    // Rounding up covers the whole logical area, and the minimum of 1 avoids a null image: 624
    // units at 2.05 give 1279.2, so 1280 pixels.
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(logicalSize.width() * scale))),
                       std::max(1, static_cast<int>(std::ceil(logicalSize.height() * scale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined bytes until it is filled.
    image.fill(Qt::transparent);
    {
        // The painter must end, by leaving this scope, before the image is copied into the store.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        draw(painter);
    }
    QMutexLocker locker(&shared.lock);
    // Another thread may have made the same sprite meanwhile: keep the first.
    if (const QImage* found = shared.find(fullKey))
        return *found;
    shared.insert(fullKey, image);
    return image;
}

void SpriteCache::blit(QPainter& painter, QPointF topLeft, const QImage& sprite)
{
    // The point is mapped with the full transform before it is reset.
    const QPointF device = painter.deviceTransform().map(topLeft);
    painter.save();
    painter.resetTransform();
    // A widget's painter keeps the widget's place in its window after the reset: undone, so
    // the sprite lands where it was asked for there too.
    painter.setWorldTransform(painter.deviceTransform().inverted());
    // Rounding to a whole device pixel lets drawImage copy the sprite without interpolation.
    painter.drawImage(QPoint(static_cast<int>(std::lround(device.x())), static_cast<int>(std::lround(device.y()))),
                      sprite);
    painter.restore();
}

void SpriteCache::clear()
{
    Store& shared = store();
    QMutexLocker locker(&shared.lock);
    shared.clear();
}

QString SpriteCache::keyOf(std::initializer_list<QString> parts)
{
    QString key;
    for (const QString& part : parts) {
        // A length prefix keeps the parts apart: {"a:b"} gives "3:a:b", while {"a","b"} gives
        // "1:a1:b".
        key += QString::number(part.size());
        key += u':';
        key += part;
    }
    return key;
}

qreal deviceScaleOf(const QPainter& painter)
{
    const QTransform transform = painter.deviceTransform();
    // Exact, so a sprite meets the device one to one and is copied, not resampled.
    const qreal scale = std::sqrt(std::abs(transform.determinant()));
    // A degenerate transform falls back to one pixel per unit.
    return scale > 0 ? scale : 1.0;
}

}  // namespace vlm::app

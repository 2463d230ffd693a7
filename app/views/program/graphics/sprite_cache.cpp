#include "sprite_cache.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <cmath>

namespace vlm::app {

namespace {

// A running show changes its graphics a few times a minute; the bound only keeps a long
// session of changing tickers and scores from growing without end.
constexpr qsizetype kMaxBytes = 96 * 1024 * 1024;

struct Store {
    QMutex lock;
    QHash<QString, QImage> images;
    qsizetype bytes = 0;
};

Store& store()
{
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
        QMutexLocker locker(&shared.lock);
        auto found = shared.images.constFind(fullKey);
        if (found != shared.images.constEnd())
            return *found;
    }
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(logicalSize.width() * scale))),
                       std::max(1, static_cast<int>(std::ceil(logicalSize.height() * scale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        draw(painter);
    }
    QMutexLocker locker(&shared.lock);
    // Another thread may have made the same sprite meanwhile: keep the first.
    auto found = shared.images.constFind(fullKey);
    if (found != shared.images.constEnd())
        return *found;
    if (shared.bytes + image.sizeInBytes() > kMaxBytes) {
        shared.images.clear();
        shared.bytes = 0;
    }
    shared.images.insert(fullKey, image);
    shared.bytes += image.sizeInBytes();
    return image;
}

void SpriteCache::blit(QPainter& painter, QPointF topLeft, const QImage& sprite)
{
    const QPointF device = painter.deviceTransform().map(topLeft);
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPoint(static_cast<int>(std::lround(device.x())), static_cast<int>(std::lround(device.y()))),
                      sprite);
    painter.restore();
}

void SpriteCache::clear()
{
    Store& shared = store();
    QMutexLocker locker(&shared.lock);
    shared.images.clear();
    shared.bytes = 0;
}

QString SpriteCache::keyOf(std::initializer_list<QString> parts)
{
    QString key;
    for (const QString& part : parts) {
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
    return scale > 0 ? scale : 1.0;
}

}  // namespace vlm::app

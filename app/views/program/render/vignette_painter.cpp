/*
 * Darkens a frame's edges with a radial gradient drawn in device pixels. paintVignette turns the
 * frame into a device-pixel rectangle and fetches a gradient image of exactly that size from a
 * small shared cache. It then blits the image unscaled inside a DevicePixelScope. The cache is a
 * most-recently-used list behind a mutex, which lets painting threads share it.
 */
#include "views/program/render/vignette_painter.h"

#include "views/program/render/device_pixels.h"

#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <list>
#include <utility>

namespace vlm::app {

namespace {

constexpr double kVignetteRadiusOfShortSide = 0.95;
constexpr double kVignetteClearShare = 0.62;
constexpr QRgb kVignetteEdge = 0xB3000000;
// The monitor's size and the broadcast's.
constexpr std::size_t kCachedSizes = 3;

QImage gradientOf(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    // The radius follows the shorter side. On a 1920x1080 frame it is 1026, and the centre stays
    // clear out to about 636.
    QRadialGradient gradient(centre, kVignetteRadiusOfShortSide * std::min(size.width(), size.height()));
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(kVignetteClearShare, Qt::transparent);
    gradient.setColorAt(1, QColor::fromRgba(kVignetteEdge));
    QPainter painter(&image);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// Filling a gradient costs several times its blit, so each size is filled once.
QImage cachedGradient(QSize size)
{
    static QMutex mutex;
    static std::list<std::pair<QSize, QImage>> cache;
    {
        const QMutexLocker lock(&mutex);
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (it->first == size) {
                // A hit moves to the front, so the size evicted is always the least recently used.
                cache.splice(cache.begin(), cache, it);
                return cache.front().second;
            }
        }
    }
    // The gradient is built outside the lock, so other threads are not held up during the fill.
    QImage image = gradientOf(size);
    const QMutexLocker lock(&mutex);
    cache.emplace_front(size, image);
    if (cache.size() > kCachedSizes)
        cache.pop_back();
    return image;
}

}  // namespace

void paintVignette(QPainter& painter, const QRectF& frame)
{
    const QRect area = deviceRectOf(painter, frame);
    // An empty device rectangle draws nothing and adds nothing to the cache.
    if (area.isEmpty())
        return;
    const QImage gradient = cachedGradient(area.size());
    const DevicePixelScope scope(painter);
    painter.drawImage(area.topLeft(), gradient);
}

}  // namespace vlm::app

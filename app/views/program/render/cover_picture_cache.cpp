#include "views/program/render/cover_picture_cache.h"

#include "views/program/render/program_palette.h"
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <list>
#include <tuple>

namespace vlm::app {

namespace {

// Enough for both sides of a transition in a four-cell layout at two sizes.
constexpr std::size_t kCoverCacheCapacity = 24;

struct Entry {
    qint64 pictureKey = 0;
    QSize size;
    QImage scaled;
};

QImage scaleToCover(const QImage& picture, QSize size)
{
    QImage scaled(size, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(ProgramPalette::kSurface);
    const QSizeF source = QSizeF(size).scaled(QSizeF(picture.size()), Qt::KeepAspectRatio);
    const QRectF crop(QPointF((picture.width() - source.width()) / 2, (picture.height() - source.height()) / 2), source);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), picture, crop);
    return scaled;
}

}  // namespace

QImage coverPicture(const QImage& picture, QSize size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    // A source decoded at its cell's size is drawn as it is.
    if (picture.size() == size && !picture.hasAlphaChannel())
        return picture;
    static QMutex mutex;
    static std::list<Entry> entries;
    const qint64 key = picture.cacheKey();
    {
        const QMutexLocker lock(&mutex);
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->pictureKey == key && it->size == size) {
                entries.splice(entries.begin(), entries, it);
                return entries.front().scaled;
            }
        }
    }
    // Scaled outside the lock, so other threads' hits do not wait for it.
    QImage scaled = scaleToCover(picture, size);
    const QMutexLocker lock(&mutex);
    entries.push_front({key, size, scaled});
    if (entries.size() > kCoverCacheCapacity)
        entries.pop_back();
    return scaled;
}

}  // namespace vlm::app

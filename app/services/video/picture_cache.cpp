/*
 * Serves cached pictures at once while a one-thread pool looks at the files. picture() records the
 * box and starts a check when the box changed or kRecheckMs has passed. The worker reads the
 * file's time and size and decodes only when the file or box changed. The result comes back to the
 * cache's thread as a queued call. Only one check per path runs at a time: asks during a check set
 * recheck, and another check follows when it lands.
 */
#include "services/video/picture_cache.h"

#include "services/video/bounded_picture_decode.h"

#include <QDateTime>
#include <QFileInfo>

namespace vlm::app {

PictureCache::PictureCache(QObject* parent) : QObject(parent)
{
    // One thread keeps decodes one at a time.
    _decoderPool.setMaxThreadCount(1);
}

PictureCache::~PictureCache()
{
    // Results still queued are ignored by the generation check. clear drops checks not yet begun,
    // and the wait finishes the running one.
    ++_generation;
    _decoderPool.clear();
    _decoderPool.waitForDone();
}

QImage PictureCache::picture(const QString& path, QSize box)
{
    Entry& entry = _entries[path];
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const bool boxChanged = entry.box != box;
    entry.box = box;
    if (entry.isChecking)
        entry.recheck = entry.recheck || boxChanged;
    else if (boxChanged || now - entry.lastCheckMs >= kRecheckMs)
        _check(path);
    return entry.picture;
}

void PictureCache::keepOnly(const QSet<QString>& paths)
{
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (paths.contains(it.key()))
            ++it;
        else
            it = _entries.erase(it);
    }
}

void PictureCache::_check(const QString& path)
{
    Entry& entry = _entries[path];
    entry.isChecking = true;
    entry.recheck = false;
    entry.lastCheckMs = QDateTime::currentMSecsSinceEpoch();
    const QDateTime knownModified = entry.modified;
    const qint64 knownSize = entry.fileSize;
    const QSize box = entry.box;
    const bool decodedForBox = entry.decoded && entry.decodedBox == box;
    const int generation = _generation;
    _decoderPool.start([this, path, knownModified, knownSize, box, decodedForBox, generation]() {
        const QFileInfo file(path);
        const QDateTime modified = file.exists() ? file.lastModified() : QDateTime();
        const qint64 size = file.exists() ? file.size() : -1;
        // The same file for the same box: nothing to decode again.
        const bool unchanged = decodedForBox && modified == knownModified && size == knownSize;
        // A missing path or a directory decodes nothing and gives a null picture.
        QImage picture = unchanged || !file.isFile() ? QImage() : BoundedPictureDecode::fromFile(path, box);
        QMetaObject::invokeMethod(
            this,
            [this, path, modified, size, box, unchanged, generation, picture = std::move(picture)]() mutable {
                if (generation != _generation)
                    return;
                auto it = _entries.find(path);
                // The path may have been dropped by keepOnly while it was checked.
                if (it == _entries.end())
                    return;
                Entry& entry = it.value();
                entry.isChecking = false;
                // A result for a box that has since changed is not stored; the check below runs
                // again for the new box.
                if (!unchanged && entry.box == box) {
                    const bool differs = picture.cacheKey() != entry.picture.cacheKey();
                    entry.picture = std::move(picture);
                    entry.modified = modified;
                    entry.fileSize = size;
                    entry.decodedBox = box;
                    entry.decoded = true;
                    if (differs)
                        emit pictureChanged(path);
                }
                if (entry.recheck || entry.box != box)
                    _check(path);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace vlm::app

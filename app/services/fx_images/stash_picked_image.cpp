/*
 * Copies an image the user picked into an fx_images folder under the app's data location. The copy
 * runs on the global thread pool, and the coroutine resumes with the new path, or with the
 * original path when any step fails.
 */
#include "stash_picked_image.h"

#include <qcoro/qcorofuture.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThreadPool>

namespace vlm::app {

QString stashPickedImageInto(const QString& path, const QString& dataFolder, std::int64_t nowMs)
{
    // Pickers on any platform may hand over either separator.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]+"));
    const QStringList pieces = path.split(separators);
    const QString name = pieces.isEmpty() ? QString() : pieces.last();
    // The original path comes back unchanged when no data folder is known, the path ends in a
    // separator, or it names no regular file.
    if (dataFolder.isEmpty() || name.isEmpty() || !QFileInfo(path).isFile())
        return path;
    const QString folder = dataFolder + QStringLiteral("/fx_images");
    if (!QDir().mkpath(folder))
        return path;
    // The millisecond prefix keeps picks of equally named files apart: a.png picked at 5000
    // becomes 5000_a.png.
    const QString target = folder + u'/' + QString::number(nowMs) + u'_' + name;
    // QFile::copy never overwrites, and a name taken in the same millisecond must be replaced.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return path;
    if (!QFile::copy(path, target))
        return path;
    return target;
}

QCoro::Task<QString> stashPickedImage(QString path)
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The location and the time are read on the calling thread; the worker only copies.
    const std::int64_t nowMs = QDateTime::currentMSecsSinceEpoch();
    // The promise is shared so the worker keeps it alive while the coroutine waits on its future.
    auto promise = std::make_shared<QPromise<QString>>();
    QFuture<QString> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path, dataFolder, nowMs] {
        promise->addResult(stashPickedImageInto(path, dataFolder, nowMs));
        promise->finish();
    });
    co_return co_await future;
}

}  // namespace vlm::app

/*
 * Runs a file import on a worker thread. run walks the picked paths, makes one track per non-empty
 * path and tries to copy each file into the imports folder under a fresh id. A track is kept even
 * when its copy fails, with the original path. The interruption flag is checked before each file,
 * after each copy and between chunks, so the destructor's requestInterruption and wait end the
 * work promptly. Only run writes _tracks, so it should be read once the thread has finished.
 */
#include "track_importer.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace vlm::app {

TrackImporter::TrackImporter(QString playlistId, QStringList pickedPaths, QString importsDir, QObject* parent)
    : QThread(parent),
      _playlistId(std::move(playlistId)),
      _pickedPaths(std::move(pickedPaths)),
      _importsDir(std::move(importsDir))
{
}

TrackImporter::~TrackImporter()
{
    requestInterruption();
    wait();
}

QString TrackImporter::extensionFor(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // For example, "song.MP3" gives "mp3", while ".hidden" (dot at 0) and "song." (dot last) both
    // give "audio".
    if (dot <= 0 || dot == fileName.size() - 1)
        return QStringLiteral("audio");
    return fileName.mid(dot + 1).toLower();
}

QString TrackImporter::titleFor(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // ".hidden" stays whole, and "a.b.mp3" gives "a.b", because only the last dot is cut.
    if (dot <= 0)
        return fileName;
    return fileName.left(dot);
}

QString TrackImporter::newTrackId()
{
    return QStringLiteral("pick-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void TrackImporter::run()
{
    for (const QString& picked : _pickedPaths) {
        if (isInterruptionRequested())
            return;
        if (picked.isEmpty())
            continue;
        const QString name = QFileInfo(picked).fileName();
        AudioTrack track;
        track.id = newTrackId();
        track.title = titleFor(name);
        // The copy is named by the new id, not the picked name, so two picked files with the same
        // name get different destinations.
        const QString destination = _importsDir + QLatin1Char('/') + track.id + QLatin1Char('.') + extensionFor(name);
        track.filePath = _copyFile(picked, destination) ? destination : picked;
        // An interrupted copy returns false and its partial file is removed. This check then drops
        // that track instead of keeping one that points at the picked path.
        if (isInterruptionRequested())
            return;
        _tracks.push_back(std::move(track));
    }
}

bool TrackImporter::_copyFile(const QString& source, const QString& destination)
{
    QFile input(source);
    QFile output(destination);
    // NewOnly makes the open fail when the destination already exists, so an existing file is
    // never overwritten and the track keeps the picked path.
    if (!input.open(QIODevice::ReadOnly) || !output.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    QByteArray buffer;
    bool complete = true;
    while (!input.atEnd()) {
        if (isInterruptionRequested()) {
            complete = false;
            break;
        }
        // Each read is at most kChunkBytes, which is 1048576 bytes, so a large file never has to
        // fit in memory at once.
        buffer = input.read(kChunkBytes);
        // An empty read that comes with an error stops the copy. atEnd alone decides when a read
        // has reached the normal end.
        if (buffer.isEmpty() && input.error() != QFileDevice::NoError) {
            complete = false;
            break;
        }
        if (output.write(buffer) != buffer.size()) {
            complete = false;
            break;
        }
    }
    if (complete && !output.flush())
        complete = false;
    output.close();
    // Any incomplete copy, whether interrupted, failed or unflushed, is deleted, so no partial
    // file is left in the imports folder.
    if (!complete)
        output.remove();
    return complete;
}

}  // namespace vlm::app

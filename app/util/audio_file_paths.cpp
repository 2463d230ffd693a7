/*
 * Turns track paths into a form relative to the documents folder when saving, and back when
 * loading. pathForPersistence swaps the folder for kDocumentsPrefix. resolvePersistedPath maps
 * that prefix onto the current folder, rescues paths saved under another account by their
 * Documents segment, and last looks the file name up in a DurableCopyIndex. Empty paths, http(s)
 * URLs and a missing documents folder pass through unchanged both ways. resolvePersistedPaths
 * shares one index across a whole list.
 */
#include "util/audio_file_paths.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace vlm::app {

AudioFilePaths::DocumentsDir AudioFilePaths::documentsDirectory()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

QString AudioFilePaths::pathForPersistence(const QString& path, const DocumentsDir& documents)
{
    if (path.isEmpty() || _isNetworkPath(path) || !documents)
        return path;
    const QString folderPrefix = *documents + QLatin1Char('/');
    if (path.startsWith(folderPrefix, Qt::CaseSensitive))
        return kDocumentsPrefix + path.mid(folderPrefix.size());
    return path;
}

QString AudioFilePaths::resolvePersistedPath(const QString& stored, const DocumentsDir& documents,
                                             DurableCopyIndex& index)
{
    if (stored.isEmpty() || _isNetworkPath(stored) || !documents)
        return stored;
    const QString folderPrefix = *documents + QLatin1Char('/');
    if (stored.startsWith(kDocumentsPrefix, Qt::CaseSensitive)) {
        QString rest = stored.mid(kDocumentsPrefix.size());
        qsizetype leading = 0;
        while (leading < rest.size() && rest.at(leading) == QLatin1Char('/'))
            ++leading;
        return folderPrefix + rest.mid(leading);
    }
    if (stored.startsWith(folderPrefix, Qt::CaseSensitive))
        return stored;
    // A path saved under another account or machine: the Windows form first, then the form
    // of this platform's home folders.
    for (const QString& segment : {QStringLiteral("\\Documents\\"), QStringLiteral("/Documents/")}) {
        // "C:\Users\b\Documents\Music\x.mp3" becomes the current folder plus "Music\x.mp3"; the
        // rest is appended as stored, separators included.
        const qsizetype at = stored.indexOf(segment, 0, Qt::CaseSensitive);
        if (at >= 0)
            return folderPrefix + stored.mid(at + segment.size());
    }
    // Reached only with a documents folder. When no durable copy matches the name, the stored path
    // comes back unchanged.
    return _findDurableCopyByName(stored, index).value_or(stored);
}

QString AudioFilePaths::resolvePersistedPath(const QString& stored, const DocumentsDir& documents)
{
    // Each call builds a fresh index and may walk the folders again; loaders of many tracks use
    // the overload that takes a shared index.
    DurableCopyIndex index(documents.value_or(QString()));
    return resolvePersistedPath(stored, documents, index);
}

AudioTrack AudioFilePaths::trackWithPath(const AudioTrack& track, const QString& path)
{
    if (track.filePath == path)
        return track;
    AudioTrack moved = track;
    moved.filePath = path;
    return moved;
}

nlohmann::ordered_json AudioFilePaths::persistedTrackJson(const AudioTrack& track, const DocumentsDir& documents)
{
    nlohmann::ordered_json json = track.toJson();
    json["filePath"] = pathForPersistence(track.filePath, documents).toStdString();
    return json;
}

bool AudioFilePaths::resolvePersistedPaths(std::vector<AudioTrack>& tracks, const DocumentsDir& documents,
                                           DurableCopyIndex& index)
{
    bool changed = false;
    for (AudioTrack& track : tracks) {
        const QString resolved = resolvePersistedPath(track.filePath, documents, index);
        // Every track is still resolved after the first change, because the resolve call comes
        // before this test.
        changed = changed || resolved != track.filePath;
        track = trackWithPath(track, resolved);
    }
    return changed;
}

bool AudioFilePaths::_isNetworkPath(const QString& path)
{
    return path.startsWith(QLatin1String("http://"), Qt::CaseSensitive)
           || path.startsWith(QLatin1String("https://"), Qt::CaseSensitive);
}

std::optional<QString> AudioFilePaths::_findDurableCopyByName(const QString& path, DurableCopyIndex& index)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    // Both separator kinds split the path. A path ending in a separator gives an empty name, which
    // find() rejects.
    const QString fileName = path.split(separators).last();
    return index.find(fileName);
}

}  // namespace vlm::app

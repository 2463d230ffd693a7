#pragma once

#include "models/audio_track.h"

#include <QStringList>
#include <QThread>

#include <vector>

namespace vlm::app {

// Copies picked audio files into the Imports folder on its own thread and makes one track
// per file: id "pick-<UUID>", the copy as its path (the picked path when the copy fails),
// the title from the file name. Owned by the screen that started it, which reads tracks()
// after finished(); destroying it stops the copying and waits for the thread, and a copy
// cut short is removed.
class TrackImporter : public QThread {
    Q_OBJECT
public:
    static constexpr qint64 kChunkBytes = 1 << 20;

    // Empty entries of pickedPaths (files the picker gave no path for) are skipped.
    TrackImporter(QString playlistId, QStringList pickedPaths, QString importsDir, QObject* parent = nullptr);
    ~TrackImporter() override;

    const QString& playlistId() const { return _playlistId; }
    // Complete once finished() was emitted.
    const std::vector<AudioTrack>& tracks() const { return _tracks; }

    // The lower-cased part after the last "." of a file name, or "audio" when there is no
    // ".", or it is the first or the last character.
    static QString extensionFor(const QString& fileName);
    // The file name without its last "." and what follows; the whole name when there is no
    // "." or it is the first character.
    static QString titleFor(const QString& fileName);
    // "pick-" followed by a fresh version-4 UUID.
    static QString newTrackId();

protected:
    void run() override;

private:
    bool _copyFile(const QString& source, const QString& destination);

    QString _playlistId;
    QStringList _pickedPaths;
    QString _importsDir;
    std::vector<AudioTrack> _tracks;
};

}  // namespace vlm::app

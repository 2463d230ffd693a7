#include "recording_listing.h"

#include "recordings_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace vlm {

bool hasRecordingExtension(const QString& name)
{
    static const std::array<QString, 6> extensions = {
        QStringLiteral("wav"), QStringLiteral("m4a"), QStringLiteral("aac"),
        QStringLiteral("mp3"), QStringLiteral("flac"), QStringLiteral("ogg"),
    };
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return false;
    }
    const QString extension = name.mid(dot + 1).toLower();
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

std::vector<RecordingFileEntry> listRecordingsIn(const QString& folder)
{
    std::vector<RecordingFileEntry> entries;
    if (folder.isEmpty()) {
        return entries;
    }
    const QFileInfoList infos = QDir(folder).entryInfoList(
        QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& info : infos) {
        const QString name = info.fileName();
        if (!info.isFile() || info.isSymLink() || !hasRecordingExtension(name)) {
            continue;
        }
        RecordingFileEntry entry;
        entry.filePath = (folder + QLatin1Char('/') + name).toStdString();
        entry.fileName = name.toStdString();
        entry.sizeBytes = info.size();
        entry.createdAtMs = info.lastModified().toMSecsSinceEpoch();
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const RecordingFileEntry& left, const RecordingFileEntry& right) {
        return left.createdAtMs > right.createdAtMs;
    });
    return entries;
}

std::vector<RecordingFileEntry> listRecordings()
{
    return listRecordingsIn(recordingsFolder());
}

engine::EncodableValue recordingListValue(const std::vector<RecordingFileEntry>& entries)
{
    engine::EncodableList list;
    list.reserve(entries.size());
    for (const RecordingFileEntry& entry : entries) {
        list.emplace_back(engine::EncodableMap{
            {"filePath", entry.filePath},
            {"fileName", entry.fileName},
            {"sizeBytes", entry.sizeBytes},
            {"createdAtMs", entry.createdAtMs},
        });
    }
    return engine::EncodableValue(std::move(list));
}

}  // namespace vlm

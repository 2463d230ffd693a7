/*
 * Lists the recording files of a folder and turns the list into the listFiles reply. Each
 * directory entry passes through isRecordingFileAt, which deletion also uses, so listing and
 * deletion accept the same files. Each entry's path carries the raw name in escaped form so that a
 * later delete reaches the exact bytes on disk.
 */
#include "recording_listing.h"

#include "recording_name_escape.h"
#include "recordings_folder.h"

#include "protocol/recording_protocol.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace vlm {

bool hasRecordingExtension(const QString& name)
{
    static const std::array<QString, 6> extensions = {
        QStringLiteral("wav"), QStringLiteral("m4a"), QStringLiteral("aac"),
        QStringLiteral("mp3"), QStringLiteral("flac"), QStringLiteral("ogg"),
    };
    // The last dot counts: "take.1.WAV" gives "wav" and matches, while a name ending in "." gives
    // an empty extension and fails, as "." and ".." from readdir do.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return false;
    }
    const QString extension = name.mid(dot + 1).toLower();
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

bool isRecordingFileAt(int folderDescriptor, const QString& name, const char* encodedName, struct stat& status)
{
    // The cheap extension test runs first, so most other names cost no fstatat. With
    // AT_SYMLINK_NOFOLLOW a link is stat'ed itself and then fails S_ISREG. status is filled only
    // when fstatat succeeds.
    return hasRecordingExtension(name) && ::fstatat(folderDescriptor, encodedName, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode);
}

std::vector<RecordingFileEntry> listRecordingsIn(const QString& folder)
{
    std::vector<RecordingFileEntry> entries;
    if (folder.isEmpty()) {
        return entries;
    }
    // Raw names and lstat, so that a name that is not UTF-8 is still listed and a link is
    // never followed.
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (directory == nullptr) {
        return entries;
    }
    const int descriptor = ::dirfd(directory);
    while (const dirent* item = ::readdir(directory)) {
        // fromUtf8 replaces invalid bytes, so fileName is for display only; filePath uses the
        // escaped d_name, which keeps every byte.
        const QString name = QString::fromUtf8(item->d_name);
        struct stat status {};
        if (!isRecordingFileAt(descriptor, name, item->d_name, status)) {
            continue;
        }
        RecordingFileEntry entry;
        // The path keeps every byte of the name, so that "delete" reaches this very file.
        entry.filePath = (folder + QLatin1Char('/')).toStdString() + escapedRecordingName(item->d_name);
        entry.fileName = name.toStdString();
        entry.sizeBytes = static_cast<std::int64_t>(status.st_size);
        // Milliseconds from the modification time, with nanoseconds truncated: 12 s and 345678901
        // ns give 12345.
        entry.createdAtMs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
        entries.push_back(std::move(entry));
    }
    ::closedir(directory);
    // Newest modification first; std::sort is not stable, so files with equal times come in no
    // fixed order.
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
            {protocol::recording::kFilePath, entry.filePath},
            {protocol::recording::kFileName, entry.fileName},
            {protocol::recording::kSizeBytes, entry.sizeBytes},
            {protocol::recording::kCreatedAtMs, entry.createdAtMs},
        });
    }
    return engine::EncodableValue(std::move(list));
}

}  // namespace vlm

#pragma once

#include "models/recorded_file.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vlm::app {

// File-system rules for the recordings folder: which files the studio may touch (regular
// files directly inside the folder), names that never overwrite, and the listing.
class RecordingFiles {
public:
    enum class RenameResult { renamed, targetExists, failed };

    // "velmorant_YYYYMMDD_HHMMSS.wav" of the given local time.
    static QString timestampFileName(const QDateTime& localTime);
    // The timestamp name in the folder, or the first of _2, _3… that does not exist yet.
    static QString unusedRecordingPath(const QString& folder, const QDateTime& localTime);

    static bool isRecordingInFolder(const QString& path, const QString& folder);
    // Both paths name one existing file (same device and inode), however they are spelt.
    static bool isSameFile(const QString& first, const QString& second);
    // Never replaces an existing target, even when another process creates it meanwhile.
    static RenameResult renameWithoutReplacing(const QString& from, const QString& to, QString* errorText);
    // Plain audio files directly in the folder, newest first.
    static std::vector<RecordedFile> list(const QString& folder);
};

}  // namespace vlm::app

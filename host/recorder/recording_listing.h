#pragma once

#include "codec/encodable_value.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace vlm {

// One audio file of the recordings folder, as the recording channel reports it.
struct RecordingFileEntry {
    std::string filePath;  // UTF-8: the folder, "/" and the name (escaped when not UTF-8)
    std::string fileName;  // UTF-8, with its extension
    std::int64_t sizeBytes = 0;
    // The key says "created", but the value is the last-write time in ms since 1970 UTC.
    std::int64_t createdAtMs = 0;
};

// True when the text after the last "." of name, lower-cased, is an audio extension the
// recordings screen can show: wav, m4a, aac, mp3, flac or ogg.
bool hasRecordingExtension(const QString& name);

// True when name (encodedName on disk) is a regular file with a recording extension directly
// inside the folder open as folderDescriptor; a symbolic link is not followed. status then
// holds the file's own lstat.
bool isRecordingFileAt(int folderDescriptor, const QString& name, const char* encodedName, struct stat& status);

// The regular files (hidden ones too) with a recording extension directly inside folder,
// newest first. Symbolic links, folders and special files are left out: they are not files
// the studio may delete. A missing or unreadable folder gives an empty list.
std::vector<RecordingFileEntry> listRecordingsIn(const QString& folder);

// listRecordingsIn(recordingsFolder()); empty when the folder cannot be resolved.
std::vector<RecordingFileEntry> listRecordings();

// The reply of "listFiles": one map per entry with "filePath", "fileName", "sizeBytes"
// and "createdAtMs" (both numbers 64-bit).
engine::EncodableValue recordingListValue(const std::vector<RecordingFileEntry>& entries);

}  // namespace vlm

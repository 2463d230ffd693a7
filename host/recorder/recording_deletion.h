#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace vlm {

// A file as the file system knows it, whatever path names it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Deletes path only when it names, as a clean absolute path, a regular file with a
// recording extension directly inside folder. Symbolic links, folders, special files and
// paths that lead elsewhere (through "..", "." or a linked parent) are left alone. A name
// that is not UTF-8 is reached through the escaped form the listing gives it.
// The file kept (the one a recording writes) is never removed, under any name.
// Returns true when the file was removed.
bool deleteRecordingIn(const QString& folder, const QString& path, std::optional<FileIdentity> kept = {});

// deleteRecordingIn(recordingsFolder(), path, kept).
bool deleteRecording(const QString& path, std::optional<FileIdentity> kept = {});

}  // namespace vlm

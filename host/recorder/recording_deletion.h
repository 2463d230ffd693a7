#pragma once

#include <QString>

namespace vlm {

// Deletes path only when it names, as a clean absolute path, a regular file with a
// recording extension directly inside folder. Symbolic links, folders, special files and
// paths that lead elsewhere (through "..", "." or a linked parent) are left alone. A name
// that is not UTF-8 is reached through the escaped form the listing gives it.
// Returns true when the file was removed.
bool deleteRecordingIn(const QString& folder, const QString& path);

// deleteRecordingIn(recordingsFolder(), path).
bool deleteRecording(const QString& path);

}  // namespace vlm

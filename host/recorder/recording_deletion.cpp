#include "recording_deletion.h"

#include "recording_listing.h"
#include "recording_name_escape.h"
#include "recordings_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vlm {

bool deleteRecordingIn(const QString& folder, const QString& path, std::optional<FileIdentity> kept)
{
    if (folder.isEmpty() || path.isEmpty() || !QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path) {
        return false;
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    if (name.isEmpty()) {
        return false;
    }
    const QString parent = QFileInfo(path.left(slash == 0 ? 1 : slash)).canonicalFilePath();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty() || parent != canonicalFolder) {
        return false;
    }
    // Work relative to the folder itself so that a path swapped under us cannot lead out.
    const int folderDescriptor =
        ::open(QFile::encodeName(canonicalFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor < 0) {
        return false;
    }
    QByteArray encodedName = QFile::encodeName(name);
    struct stat status {};
    bool isRemoved = false;
    bool isRecording = isRecordingFileAt(folderDescriptor, name, encodedName.constData(), status);
    if (!isRecording) {
        // A name that is not UTF-8 comes back in the escaped form the listing gave it.
        if (const std::optional<std::string> raw = unescapedRecordingName(name.toStdString())) {
            encodedName = QByteArray::fromStdString(*raw);
            isRecording = isRecordingFileAt(folderDescriptor, name, encodedName.constData(), status);
        }
    }
    const FileIdentity target{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    if (isRecording && kept != target) {
        // Without AT_REMOVEDIR a folder is refused, and a link would lose only its own name.
        isRemoved = ::unlinkat(folderDescriptor, encodedName.constData(), 0) == 0;
    }
    ::close(folderDescriptor);
    return isRemoved;
}

bool deleteRecording(const QString& path, std::optional<FileIdentity> kept)
{
    return deleteRecordingIn(recordingsFolder(), path, kept);
}

}  // namespace vlm

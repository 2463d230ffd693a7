/*
 * Applies the recordings folder's file rules with Qt file information and POSIX calls. Names come
 * from a local timestamp, with a numeric suffix added until the name is unused. Identity is
 * checked by device and inode rather than by path text. Membership needs a regular, non-link file
 * whose canonical parent is the canonical folder. Renames go through renameat2 with
 * RENAME_NOREPLACE, or through a link-and-unlink pair, and the listing filters by extension and
 * sorts newest first; the functions are static and keep no state.
 */
#include "platform/recording_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vlm::app {

QString RecordingFiles::timestampFileName(const QDateTime& localTime)
{
    return QStringLiteral("velmorant_") + localTime.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           QStringLiteral(".wav");
}

QString RecordingFiles::unusedRecordingPath(const QString& folder, const QDateTime& localTime)
{
    const QString name = timestampFileName(localTime);
    QString path = folder + QLatin1Char('/') + name;
    // chopped(4) removes ".wav", so a suffix goes before the extension: a taken name becomes
    // stem_2.wav, then stem_3.wav.
    const QString stem = name.chopped(4);
    // This check and the later create are separate steps; the caller's NewOnly open is what
    // refuses a file that appears between them.
    for (int suffix = 2; QFileInfo::exists(path); ++suffix)
        path = folder + QLatin1Char('/') + stem + QLatin1Char('_') + QString::number(suffix) + QStringLiteral(".wav");
    return path;
}

bool RecordingFiles::isSameFile(const QString& first, const QString& second)
{
    struct stat firstStatus {};
    struct stat secondStatus {};
    // A path that cannot be stat'ed is never the same file, even when both strings are equal.
    if (::stat(QFile::encodeName(first).constData(), &firstStatus) != 0 ||
        ::stat(QFile::encodeName(second).constData(), &secondStatus) != 0)
        return false;
    return firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
}

bool RecordingFiles::isRecordingInFolder(const QString& path, const QString& folder)
{
    const QFileInfo file(path);
    // Relative paths, symbolic links and anything other than a regular file are refused before
    // canonical paths are compared.
    if (!file.isAbsolute() || file.isSymLink() || !file.isFile())
        return false;
    // canonicalFilePath is empty when the folder does not exist, and the next line treats that as
    // not in the folder.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // canonicalPath is the file's resolved parent, so files in subfolders do not match.
    return !canonicalFolder.isEmpty() && file.canonicalPath() == canonicalFolder;
}

RecordingFiles::RenameResult RecordingFiles::renameWithoutReplacing(const QString& from, const QString& to,
                                                                    QString* errorText)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // RENAME_NOREPLACE makes the kernel fail with EEXIST rather than replace the target.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return RenameResult::renamed;
    int error = errno;
    // File systems without the no-replace flag: a hard link also refuses an existing name.
    if (error == EINVAL || error == ENOSYS) {
        if (::link(source.constData(), target.constData()) == 0) {
            if (::unlink(source.constData()) == 0)
                return RenameResult::renamed;
            // When the source cannot be unlinked, the new link is removed so the file keeps one
            // name, and the unlink error is the one reported.
            error = errno;
            ::unlink(target.constData());
        } else {
            error = errno;
        }
    }
    // EEXIST from either route means the name is taken, which is reported apart from other
    // failures.
    if (error == EEXIST)
        return RenameResult::targetExists;
    if (errorText)
        *errorText = QString::fromLocal8Bit(std::strerror(error));
    return RenameResult::failed;
}

std::vector<RecordedFile> RecordingFiles::list(const QString& folder)
{
    static const QStringList extensions = {"wav", "m4a", "aac", "mp3", "flac", "ogg"};
    std::vector<RecordedFile> files;
    // Hidden files are listed, symbolic links are not, and subfolders are not entered.
    const auto entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        // The extension is compared in lower case, so "TAKE.WAV" counts; a name without a dot is
        // skipped.
        if (dot < 0 || !extensions.contains(name.mid(dot + 1).toLower()))
            continue;
        files.push_back(RecordedFile{entry.absoluteFilePath().toStdString(), name.toStdString(), entry.size(),
                                     entry.lastModified().toMSecsSinceEpoch()});
    }
    // The last-modified time stands as the created time; stable_sort keeps the directory order of
    // files with equal times.
    std::stable_sort(files.begin(), files.end(),
                     [](const RecordedFile& a, const RecordedFile& b) { return a.createdAtMs > b.createdAtMs; });
    return files;
}

}  // namespace vlm::app

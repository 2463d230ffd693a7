/*
 * Writes a downloaded installer into a fresh private folder and checks its SHA-256. create makes
 * the folder and opens the file exclusively, append writes each chunk and feeds the same bytes to
 * the running hash, and verify flushes, closes and compares, keeping the folder only on a match.
 * The first write failure is recorded by _fail and turns later appends into no-ops, so verify
 * reports writeFailed instead of judging a digest of partial data.
 */
#include "services/update/installer_file.h"

#include <QDir>
#include <QMutexLocker>

namespace vlm::app {

// QTemporaryDir makes the folder with mkdtemp: a name nobody holds yet, mode 0700.
InstallerFile::InstallerFile(const QString& folderTemplate)
    : _folder(folderTemplate)
{
}

std::unique_ptr<InstallerFile> InstallerFile::create(const QString& fileName, QString* error)
{
    std::unique_ptr<InstallerFile> installer(
        new InstallerFile(QDir::tempPath() + QStringLiteral("/velmorant-update-XXXXXX")));
    if (!installer->_folder.isValid()) {
        *error = QStringLiteral("could not create a private folder in %1: %2")
                     .arg(QDir::tempPath(), installer->_folder.errorString());
        return nullptr;
    }
    installer->_path = installer->_folder.filePath(fileName);
    installer->_file.setFileName(installer->_path);
    // NewOnly refuses a file that already exists; returning nullptr here destroys the object, and
    // its QTemporaryDir removes the folder with it.
    if (!installer->_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = QStringLiteral("could not create %1: %2").arg(fileName, installer->_file.errorString());
        return nullptr;
    }
    return installer;
}

void InstallerFile::append(const QByteArray& chunk)
{
    if (hasFailed())
        return;
    if (_file.write(chunk) != chunk.size()) {
        _fail(QStringLiteral("could not write the installer: ") + _file.errorString());
        return;
    }
    _hash.addData(chunk);
}

InstallerFile::Verdict InstallerFile::verify(const QString& expectedDigest)
{
    if (!hasFailed() && !_file.flush())
        _fail(QStringLiteral("could not write the installer: ") + _file.errorString());
    _file.close();
    if (hasFailed()) {
        discard();
        return Verdict::writeFailed;
    }
    // toHex yields lower case, so an expected digest in upper case never matches.
    if (QString::fromLatin1(_hash.result().toHex()) != expectedDigest) {
        discard();
        return Verdict::mismatch;
    }
    _folder.setAutoRemove(false);
    return Verdict::verified;
}

void InstallerFile::discard()
{
    _file.close();
    _folder.remove();
}

QString InstallerFile::error() const
{
    const QMutexLocker lock(&_errorLock);
    return _error;
}

void InstallerFile::_fail(const QString& reason)
{
    {
        const QMutexLocker lock(&_errorLock);
        _error = reason;
    }
    _failed.store(true);
}

}  // namespace vlm::app

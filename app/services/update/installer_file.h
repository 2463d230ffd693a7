#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <optional>

namespace vlm::app {

// The installer as it is written: a file created exclusively in a fresh folder that only this
// user can enter, so nobody can plant or swap it between the digest check and the start.
// The digest grows with every chunk. Made on the UI thread; append, verify and discard then
// run on one worker, in order. The folder goes with this object unless the file verified.
class InstallerFile {
public:
    enum class Verdict { verified, writeFailed, mismatch };

    // None, with the reason in error, when the folder or the file cannot be made.
    static std::unique_ptr<InstallerFile> create(const QString& fileName, QString* error);

    void append(const QByteArray& chunk);
    // Completes the file and compares its SHA-256 with the expected lower-case hexadecimal;
    // anything but verified removes the folder.
    Verdict verify(const QString& expectedDigest);
    void discard();

    // Safe from any thread.
    bool hasFailed() const { return _failed.load(); }
    QString error() const;
    QString path() const { return _path; }

private:
    explicit InstallerFile(const QString& folderTemplate);
    void _fail(const QString& reason);

    QTemporaryDir _folder;
    QFile _file;
    QString _path;
    QCryptographicHash _hash{QCryptographicHash::Sha256};
    std::atomic<bool> _failed = false;
    mutable QMutex _errorLock;
    QString _error;
};

}  // namespace vlm::app

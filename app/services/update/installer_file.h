#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace vlm::app {

// The installer as it is written: a file created exclusively in a fresh folder that only this
// user can enter, so nobody can plant or swap it between the digest check and the start.
// The digest grows with every chunk. The folder goes with this object unless kept.
class InstallerFile {
public:
    // None, with the reason in error, when the folder or the file cannot be made.
    static std::unique_ptr<InstallerFile> create(const QString& fileName, QString* error);

    // The reason when the chunk could not be written.
    std::optional<QString> append(const QByteArray& chunk);
    // The reason when the file could not be completed on disk.
    std::optional<QString> close();

    qint64 size() const { return _size; }
    QString path() const { return _file.fileName(); }
    // The SHA-256 of everything appended, lower-case hexadecimal.
    QString digestHex() const;
    // Leaves the folder and the file on disk after this object goes.
    void keep();

private:
    explicit InstallerFile(const QString& folderTemplate);

    QTemporaryDir _folder;
    QFile _file;
    QCryptographicHash _hash{QCryptographicHash::Sha256};
    qint64 _size = 0;
};

}  // namespace vlm::app

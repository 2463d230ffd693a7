#include "services/update/installer_file.h"

#include <QDir>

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
    installer->_file.setFileName(installer->_folder.filePath(fileName));
    if (!installer->_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = QStringLiteral("could not create %1: %2").arg(fileName, installer->_file.errorString());
        return nullptr;
    }
    return installer;
}

std::optional<QString> InstallerFile::append(const QByteArray& chunk)
{
    if (_file.write(chunk) != chunk.size())
        return QStringLiteral("could not write the installer: ") + _file.errorString();
    _hash.addData(chunk);
    _size += chunk.size();
    return std::nullopt;
}

std::optional<QString> InstallerFile::close()
{
    if (!_file.flush())
        return QStringLiteral("could not write the installer: ") + _file.errorString();
    _file.close();
    return std::nullopt;
}

QString InstallerFile::digestHex() const
{
    return QString::fromLatin1(_hash.result().toHex());
}

void InstallerFile::keep()
{
    _folder.setAutoRemove(false);
}

}  // namespace vlm::app

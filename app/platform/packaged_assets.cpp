/*
 * Lists and reads the Qt resources under ":/assets", with keys that are resource paths without
 * ":/".
 */
#include "platform/packaged_assets.h"

#include <QDirIterator>
#include <QFile>

namespace vlm::app {

namespace {

const QString kResourceRoot = QStringLiteral(":/assets");

}  // namespace

QStringList PackagedAssets::keys()
{
    QStringList keys;
    QDirIterator files(kResourceRoot, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        keys.append(files.next().mid(2));
    return keys;
}

std::optional<QByteArray> PackagedAssets::read(const QString& key)
{
    QFile file(QStringLiteral(":/") + key);
    // An empty key would open ":/", the resource root, so it is refused before reading.
    if (key.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

}  // namespace vlm::app

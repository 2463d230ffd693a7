/*
 * Maps file names to full paths under the documents folder's "Imports" and "drive" folders. The
 * first find() builds the map, and it is never refreshed, so files added later stay unseen by the
 * same index.
 */
#include "util/durable_copy_index.h"

#include <QDirIterator>
#include <QFileInfo>

namespace vlm::app {

DurableCopyIndex::DurableCopyIndex(QString documentsDir) : _documentsDir(std::move(documentsDir)) {}

std::optional<QString> DurableCopyIndex::find(const QString& fileName)
{
    // An empty name returns none without listing any folder.
    if (fileName.isEmpty())
        return std::nullopt;
    if (!_built)
        _build();
    const auto found = _pathByName.constFind(fileName);
    if (found == _pathByName.constEnd())
        return std::nullopt;
    return found.value();
}

void DurableCopyIndex::_build()
{
    // Marked built before listing, so missing or unreadable folders are not listed again on later
    // lookups.
    _built = true;
    for (const char* folderName : {"Imports", "drive"}) {
        const QString folder = _documentsDir + QLatin1Char('/') + QLatin1String(folderName);
        if (!QFileInfo(folder).isDir())
            continue;
        // Links are neither followed nor taken as files.
        QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            const QString name = entries.fileName();
            // Only the first path per name is kept; because "Imports" is listed first, its files
            // win over "drive".
            if (!_pathByName.contains(name))
                _pathByName.insert(name, path);
        }
    }
}

}  // namespace vlm::app

/*
 * Resolves the Recordings folder under the user's Documents location and makes sure it exists on
 * each call; mkpath's result goes unchecked.
 */
#include "recordings_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace vlm {

QString recordingsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) {
        return {};
    }
    const QString folder = documents + QStringLiteral("/Recordings");
    QDir().mkpath(folder);
    return folder;
}

}  // namespace vlm

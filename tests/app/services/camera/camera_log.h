/*
 * Gives each test its own camera log file through the VELMORANT_CAMERA_LOG environment variable,
 * so open and close counts never mix between tests.
 */
#pragma once

#include "support/scoped_environment.h"

#include <QFile>
#include <QTemporaryDir>

namespace vlm::test {

// Points the synthetic camera's open/close log at a fresh file and counts its lines.
class CameraLog {
public:
    CameraLog() : _environment("VELMORANT_CAMERA_LOG", _folder.filePath(QStringLiteral("camera.log")).toStdString()) {}

    int count(const QString& prefix) const
    {
        QFile file(_folder.filePath(QStringLiteral("camera.log")));
        // A missing or unreadable log counts as zero lines, for example before the camera has
        // written anything.
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        int lines = 0;
        for (const QByteArray& line : file.readAll().split('\n'))
            lines += QString::fromUtf8(line).startsWith(prefix) ? 1 : 0;
        return lines;
    }
    int opens() const { return count(QStringLiteral("Synthetic camera opened")); }
    int closes() const { return count(QStringLiteral("Synthetic camera closed")); }

private:
    // Declared before _environment so the folder path exists when the variable is set. Members are
    // destroyed in reverse order, so the variable is restored before the folder is removed.
    QTemporaryDir _folder;
    ScopedEnvironment _environment;
};

}  // namespace vlm::test

#include "encoder_lookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace vlm {

namespace {

const QString encoderFileName = QStringLiteral("ffmpeg");

bool isExecutableFile(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status = {};
    return ::stat(encoded.constData(), &status) == 0 && S_ISREG(status.st_mode)
        && ::access(encoded.constData(), X_OK) == 0;
}

QString candidateIn(const QString& directory)
{
    if (directory.isEmpty() || !QDir::isAbsolutePath(directory))
        return {};
    const QString candidate = QDir::cleanPath(directory + QLatin1Char('/') + encoderFileName);
    return isExecutableFile(candidate) ? candidate : QString();
}

}  // namespace

QString executablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    const QString path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return path;
}

QString findEncoderIn(const QString& executableDirectory, const QString& searchPath)
{
    const QString besideExecutable = candidateIn(executableDirectory);
    if (!besideExecutable.isEmpty())
        return besideExecutable;
    for (const QString& entry : searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString found = candidateIn(entry);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString findEncoderPath()
{
    const QString executable = executablePath();
    const QString directory = executable.isEmpty() ? QString() : QFileInfo(executable).absolutePath();
    return findEncoderIn(directory, QString::fromLocal8Bit(qgetenv("PATH")));
}

}  // namespace vlm

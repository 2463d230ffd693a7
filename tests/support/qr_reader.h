#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace vlm::test {

// What a phone's reader gets from a picture file: every QR code on it, one per line (zbarimg).
inline QString qrCodesIn(const QString& path)
{
    QProcess zbar;
    zbar.start(QStandardPaths::findExecutable(QStringLiteral("zbarimg")), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    zbar.waitForFinished(30000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

}  // namespace vlm::test

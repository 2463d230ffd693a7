#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vlm::test {

// A folder served over plain http on 127.0.0.1 by python3's http.server, on a free port;
// every request is kept as the server logged it. Stopped when the object goes.
class ServedFolder {
public:
    ServedFolder();
    ~ServedFolder();
    ServedFolder(const ServedFolder&) = delete;
    ServedFolder& operator=(const ServedFolder&) = delete;

    // Empty when serving, else why not.
    const QString& error() const { return _error; }
    QString url(const QString& name) const;
    QString path(const QString& name) const;
    bool write(const QString& name, const QByteArray& content) const;
    // The request lines logged so far ("GET /manifest.json HTTP/1.1").
    QStringList requests();

private:
    QTemporaryDir _folder;
    QProcess _server;
    int _port = 0;
    QByteArray _log;
    QString _error;
};

}  // namespace vlm::test

/*
 * Serves a temporary folder over http on a loopback port that the system chooses, using python3's
 * http.server. The constructor starts the server and reads the chosen port from its stdout,
 * leaving _error empty on success. url, path and write work on files inside the folder. requests
 * parses the access log from stderr, which it accumulates in _log across calls.
 */
#include "served_folder.h"

#include "wait_until.h"

#include <QFile>
#include <QRegularExpression>

namespace vlm::test {

ServedFolder::ServedFolder()
{
    if (!_folder.isValid()) {
        _error = QStringLiteral("no temporary folder");
        return;
    }
    // The working directory is what http.server serves.
    _server.setWorkingDirectory(_folder.path());
    // Port 0: the system picks a free one and the server names it in its first line.
    _server.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                   QStringLiteral("--bind"), QStringLiteral("127.0.0.1")});
    if (!_server.waitForStarted(5000)) {
        _error = QStringLiteral("python3 did not start: ") + _server.errorString();
        return;
    }
    static const QRegularExpression served(QStringLiteral("port (\\d+)"));
    QByteArray output;
    // Output is accumulated because the line may arrive in pieces. Polling stops on a port, on
    // server exit, or after 10 s.
    waitUntil([&]() {
        output += _server.readAllStandardOutput();
        const auto match = served.match(QString::fromUtf8(output));
        if (match.hasMatch())
            _port = match.captured(1).toInt();
        return _port > 0 || _server.state() != QProcess::Running;
    }, 10000);
    // Includes stderr, which explains a server that exited.
    if (_port == 0)
        _error = QStringLiteral("http.server named no port: ") + QString::fromUtf8(output + _server.readAllStandardError());
}

ServedFolder::~ServedFolder()
{
    // SIGKILL outright, then up to 5 s for the exit.
    _server.kill();
    _server.waitForFinished(5000);
}

QString ServedFolder::url(const QString& name) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(_port).arg(name);
}

QString ServedFolder::path(const QString& name) const
{
    return _folder.filePath(name);
}

bool ServedFolder::write(const QString& name, const QByteArray& content) const
{
    QFile file(path(name));
    // True only when every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QStringList ServedFolder::requests()
{
    // The log is read here rather than by the event loop, which a caller may not be running.
    _server.setReadChannel(QProcess::StandardError);
    // Keeps reading while more arrives within 100 ms, then takes whatever is left.
    while (_server.waitForReadyRead(100))
        _log += _server.readAllStandardError();
    _log += _server.readAllStandardError();
    QStringList lines;
    // Picks the quoted "METHOD path version" part of access-log lines and skips other stderr
    // lines. Since _log keeps growing, each call returns every request logged so far.
    static const QRegularExpression request(QStringLiteral("\"([A-Z]+ [^\"]*)\""));
    for (const QByteArray& line : _log.split('\n')) {
        const auto match = request.match(QString::fromUtf8(line));
        if (match.hasMatch())
            lines.append(match.captured(1));
    }
    return lines;
}

}  // namespace vlm::test

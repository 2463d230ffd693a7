/*
 * Runs nginx with its RTMP module from a private temporary prefix on a loopback port for tests.
 * Both constructors end in prepare, which checks the binaries, picks the RTMP port and, when keys
 * are checked, a second HTTP port. It then has writeConfiguration render nginx.conf and start
 * launch nginx, polling until the RTMP port accepts a TCP connection. Key checks point the RTMP
 * module's on_publish or on_update notification at an http server block in the same nginx, whose
 * 403 answer ends the publish. stop and start can be called repeatedly and reuse the same conf and
 * ports; failures leave a message in _error.
 */
#include "rtmp_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <cstdint>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vlm::test {

namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";
constexpr const char* kRtmpModule = "/usr/lib/nginx/modules/ngx_rtmp_module.so";
constexpr int kNginxStartLimitMs = 10000;
// Up to five draws for a key-check port that is non-zero and differs from the RTMP port.
constexpr int kPortAttempts = 5;
// How long a publish with a wrong key lives. A client sees its stream as live only at its next
// once-a-second check, so a shorter life could end before anyone saw it go live.
constexpr const char* kWrongKeyLifetime = "2s";

sockaddr_in loopbackAddress(int port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

// Binds a throwaway socket to port 0 so the kernel picks a free port, reads it back with
// getsockname and closes the socket. Returns 0 when bind or getsockname fails.
int freeLoopbackPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopbackAddress(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

// A plain TCP connect that is closed at once. Success means something listens on that loopback
// port.
bool acceptsConnections(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopbackAddress(port);
    const bool connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

}  // namespace

RtmpServer::RtmpServer(Publishing publishing)
{
    prepare(publishing);
}

RtmpServer::RtmpServer(const QString& acceptedKey)
    : _acceptedKey(acceptedKey)
{
    // The key is written into nginx.conf as a quoted string and compared with the raw query.
    static const QRegularExpression plainKey(QStringLiteral("^[A-Za-z0-9._-]+$"));
    // Anchored with +, so an empty key fails too. prepare then never runs, leaving _port 0 and no
    // process.
    if (!plainKey.match(acceptedKey).hasMatch()) {
        _error = QStringLiteral("the accepted key must be letters, digits, '-', '_' or '.'");
        return;
    }
    prepare(Publishing::accepted);
}

void RtmpServer::prepare(Publishing publishing)
{
    // Both fixed install paths are checked before any folder or port work.
    if (!QFileInfo(QString::fromLatin1(kNginx)).isExecutable() || !QFileInfo::exists(QString::fromLatin1(kRtmpModule))) {
        _error = QStringLiteral("nginx with its RTMP module is not installed (packages nginx-light and "
                                "libnginx-mod-rtmp; run scripts/setup)");
        return;
    }
    if (!_directory.isValid()) {
        _error = QStringLiteral("cannot create a private prefix: %1").arg(_directory.errorString());
        return;
    }
    _port = freeLoopbackPort();
    // A non-empty _acceptedKey exists only after the constructor's check. Plain Publishing values
    // check keys only for refusedAtNotification.
    const bool checksKeys = !_acceptedKey.isEmpty() || publishing == Publishing::refusedAtNotification;
    if (checksKeys) {
        // Draws again while the port is 0 or equals _port. For example, a first draw equal to
        // _port and a second that differs end the loop after two draws.
        for (int attempt = 0; attempt < kPortAttempts && (_keyCheckPort == 0 || _keyCheckPort == _port); ++attempt)
            _keyCheckPort = freeLoopbackPort();
    }
    if (_port == 0 || (checksKeys && (_keyCheckPort == 0 || _keyCheckPort == _port))) {
        _error = QStringLiteral("no free loopback port");
        return;
    }
    // start runs only once nginx.conf was written.
    if (writeConfiguration(publishing))
        start();
}

RtmpServer::~RtmpServer()
{
    stop();
}

std::string RtmpServer::serverUrl() const
{
    return "rtmp://127.0.0.1:" + std::to_string(_port) + "/live";
}

QString RtmpServer::recordingPath(const QString& streamKey) const
{
    // Matches record_path %2/rec with record_unique off, so a second publish under the same key
    // writes the same file.
    return _directory.filePath(QStringLiteral("rec/") + streamKey + QStringLiteral(".flv"));
}

bool RtmpServer::writeConfiguration(Publishing publishing)
{
    const QString prefix = _directory.path();
    // Both folders are made before nginx runs, so its recording and log paths exist inside the
    // prefix.
    if (!QDir(prefix).mkpath(QStringLiteral("rec")) || !QDir(prefix).mkpath(QStringLiteral("logs"))) {
        _error = QStringLiteral("cannot create the record folder");
        return false;
    }
    // Goes into the application block, so every publish is denied there.
    const QString refusal = publishing == Publishing::refused ? QStringLiteral("deny publish all;") : QString();
    // A non-2xx answer to the update notification ends the publishing session.
    QString keyCheck;
    // refusedAtNotification asks on_publish, whose 403 refuses the publish at its start. An
    // accepted-key server instead asks on_update by GET with a 2 s timeout, so each publish is
    // checked about 2 s in.
    if (publishing == Publishing::refusedAtNotification)
        keyCheck = QStringLiteral("  on_publish http://127.0.0.1:%1/publish;\n").arg(_keyCheckPort);
    else if (_keyCheckPort != 0)
        keyCheck = QStringLiteral("  on_update http://127.0.0.1:%1/update; notify_method get; notify_update_timeout %2;\n")
                       .arg(QString::number(_keyCheckPort), QString::fromLatin1(kWrongKeyLifetime));
    // The single arg call fills %1 to %6 in order: module, prefix, RTMP port, refusal, http block,
    // notification line. %5 sits outside the rtmp block, so the http block is top level.
    const QString configuration =
        QStringLiteral("load_module %1;\n"
                       "daemon off;\n"
                       // The worker would otherwise run as www-data and fail to write the recordings.
                       "user root;\n"
                       "error_log %2/error.log;\n"
                       "pid %2/nginx.pid;\n"
                       "events {}\n"
                       "%5"
                       "rtmp { server { listen 127.0.0.1:%3; application live {\n"
                       "  live on; %4\n"
                       "%6"
                       "  record all; record_path %2/rec; record_unique off;\n"
                       "} } }\n")
            .arg(QString::fromLatin1(kRtmpModule), prefix, QString::number(_port), refusal, keyCheckConfiguration(publishing),
                 keyCheck);
    QFile file(_directory.filePath(QStringLiteral("nginx.conf")));
    // Truncate, so a stale configuration never survives a rewrite.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(configuration.toUtf8()) < 0) {
        _error = QStringLiteral("cannot write nginx.conf");
        return false;
    }
    return true;
}

// The HTTP side that answers the notifications: an update gets 200 for the accepted key and 403
// for any other; a publish always gets 403.
QString RtmpServer::keyCheckConfiguration(Publishing publishing) const
{
    // No key check means no http block, and nginx serves RTMP only.
    if (_keyCheckPort == 0)
        return {};
    // $arg_name is the query parameter carrying the stream name, compared as a quoted string. The
    // constructor's pattern keeps quotes and backslashes out of the key.
    const QString answer = publishing == Publishing::refusedAtNotification
        ? QStringLiteral("location = /publish { return 403; }")
        : QStringLiteral("location = /update {\n"
                         "    if ($arg_name = \"%1\") { return 200; }\n"
                         "    return 403;\n"
                         "  }")
              .arg(_acceptedKey);
    // The temp paths send every http scratch folder into the prefix, next to the recordings and
    // logs.
    return QStringLiteral("http {\n"
                          "  access_log off;\n"
                          // Kept in the private prefix rather than the system's shared folders.
                          "  client_body_temp_path %1/body; proxy_temp_path %1/proxy; fastcgi_temp_path %1/fastcgi;\n"
                          "  uwsgi_temp_path %1/uwsgi; scgi_temp_path %1/scgi;\n"
                          "  server { listen 127.0.0.1:%2; %3 }\n"
                          "}\n")
        .arg(_directory.path(), QString::number(_keyCheckPort), answer);
}

bool RtmpServer::start()
{
    // Stopping first means a second start never leaves an earlier nginx running, and an old error
    // does not linger.
    stop();
    _error.clear();
    _process = std::make_unique<QProcess>();
    // Merged channels, so the failure message's readAll holds both stdout and stderr.
    _process->setProcessChannelMode(QProcess::MergedChannels);
    // -c names the written configuration and -p the prefix, given with a trailing '/'.
    _process->start(QString::fromLatin1(kNginx),
                    {QStringLiteral("-c"), _directory.filePath(QStringLiteral("nginx.conf")), QStringLiteral("-p"),
                     _directory.path() + QLatin1Char('/')});
    if (!_process->waitForStarted(kNginxStartLimitMs)) {
        _error = QStringLiteral("nginx did not start: %1").arg(_process->errorString());
        return false;
    }
    QDeadlineTimer deadline(kNginxStartLimitMs);
    // Ends on listening, on the deadline, or when nginx exits early, as with a bad configuration
    // or a port already taken.
    while (!deadline.hasExpired() && _process->state() == QProcess::Running) {
        if (acceptsConnections(_port)) {
            _listening = true;
            return true;
        }
        QThread::msleep(50);
    }
    // A short wait lets an exiting nginx finish, so its output is complete when read.
    _process->waitForFinished(100);
    _error = QStringLiteral("nginx is not listening on 127.0.0.1:%1: %2 %3")
                 .arg(_port)
                 .arg(QString::fromUtf8(_process->readAll()), logTail());
    return false;
}

void RtmpServer::stop()
{
    // Cleared even when no process exists, so isRunning reports false after any stop.
    _listening = false;
    if (!_process || _process->state() == QProcess::NotRunning)
        return;
    // SIGTERM is nginx's fast shutdown: its worker drops every connection and ends too.
    _process->terminate();
    // Up to 5 s for SIGTERM, then SIGKILL and 2 s more.
    if (!_process->waitForFinished(5000)) {
        _process->kill();
        _process->waitForFinished(2000);
    }
}

QString RtmpServer::logTail() const
{
    // The error_log path written in nginx.conf. Returns empty when that file does not exist yet.
    QFile log(_directory.filePath(QStringLiteral("error.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll().right(2000));
}

}  // namespace vlm::test

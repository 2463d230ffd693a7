/*
 * Implements the loopback HTTP/1.1 test server and the helper that makes its certificate. The
 * constructor picks a plain or TLS listener on 127.0.0.1. Each accepted socket is parented to the
 * server and tracked by a QPointer. Its bytes are buffered until the request head ends; then the
 * request line is logged and the path, with its query stripped, is looked up in the route table.
 * Each connection gets at most one answer, shaped by the route's status, length, location, stall
 * and silence settings, with 404 "not here" for unknown paths. makeSelfSignedCertificate runs
 * openssl and loads the files it writes.
 */
#include "update_test_server.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>

namespace vlm::test {

namespace {

// Only the status line needs a phrase; any other code gets the placeholder "Status", which still
// forms a valid line.
QByteArray reasonFor(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

}  // namespace

UpdateTestServer::UpdateTestServer(std::optional<Tls> tls)
    : _isTls(tls.has_value())
{
    if (tls) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(tls->certificate);
        configuration.setPrivateKey(tls->key);
        // VerifyNone keeps the server from requesting a client certificate.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(configuration);
        _server = std::move(server);
    } else {
        _server = std::make_unique<QTcpServer>();
    }
    connect(_server.get(), &QTcpServer::pendingConnectionAvailable, this, &UpdateTestServer::_accept);
    // Listening without a port lets the system pick a free one, which port() and url() then
    // report.
    _server->listen(QHostAddress::LocalHost);
}

UpdateTestServer::~UpdateTestServer()
{
    // A QPointer becomes null once its socket is deleted, so only sockets still alive are aborted.
    for (const QPointer<QTcpSocket>& socket : _sockets) {
        if (socket)
            socket->abort();
    }
}

QString UpdateTestServer::url(const QString& path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(_isTls ? "https" : "http").arg(port()).arg(path);
}

void UpdateTestServer::serve(const QString& path, ServedRoute route)
{
    // A later route for the same path replaces the earlier one.
    _routes.insert(path, std::move(route));
}

void UpdateTestServer::_accept()
{
    // One signal can cover several pending connections, so all are drained. Each socket is read
    // once at once, because its data may have arrived before readyRead was connected.
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        _sockets.append(socket);
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { _read(socket); });
        _read(socket);
    }
}

void UpdateTestServer::_read(QTcpSocket* socket)
{
    // Each connection is answered once; any bytes after the first request are ignored.
    if (_answered.contains(socket))
        return;
    QByteArray& buffer = _pending[socket];
    buffer.append(socket->readAll());
    // A head that has not yet reached its blank line stays buffered until more bytes arrive.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    // Any body bytes after the head are dropped, since only the request line is used.
    buffer.truncate(headEnd + 4);
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    // A request line with fewer than two fields is left unanswered.
    if (requestLine.size() < 2)
        return;
    _answered.insert(socket);
    const QString target = QString::fromLatin1(requestLine.at(1));
    // The log keeps the full target with its query, though the route lookup below uses only the
    // path.
    _requests.append(QString::fromLatin1(requestLine.at(0)) + QLatin1Char(' ') + target);
    _answer(socket, target.section(QLatin1Char('?'), 0, 0));
}

void UpdateTestServer::_answer(QTcpSocket* socket, const QString& path)
{
    const ServedRoute route = _routes.value(path, ServedRoute::answer(404, "not here"));
    // A silent route leaves the connection open with no reply, which lets clients run into their
    // timeouts.
    if (route.silent)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonFor(route.status) + "\r\n";
    // Without Content-Length the client can only find the end of the body when the connection
    // closes.
    if (route.announcesLength)
        head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    if (!route.location.isEmpty())
        head += "Location: " + route.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    // A stalling route sends only the first bytes and never closes, so the client waits for the
    // rest; a stall point past the body's end sends all of it.
    if (route.stallAfter >= 0) {
        socket->write(route.body.left(route.stallAfter));
        return;
    }
    socket->write(route.body);
    // disconnectFromHost closes only after the queued bytes are written, so the body is not cut
    // off.
    socket->disconnectFromHost();
}

SelfSignedCertificate makeSelfSignedCertificate(const QString& folder)
{
    SelfSignedCertificate made;
    const QString certificatePath = folder + QStringLiteral("/certificate.pem");
    const QString keyPath = folder + QStringLiteral("/key.pem");
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                   keyPath, QStringLiteral("-out"), certificatePath});
    // A timeout after 30 s or a non-zero exit is reported with openssl's merged output.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        made.error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAll());
        return made;
    }
    QFile certificateFile(certificatePath);
    QFile keyFile(keyPath);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        made.error = QStringLiteral("openssl wrote no certificate");
        return made;
    }
    made.certificate = QSslCertificate(certificateFile.readAll(), QSsl::Pem);
    made.key = QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
    // On a load failure the error is set while whatever did load is still returned, so callers
    // must check error first.
    if (made.certificate.isNull() || made.key.isNull())
        made.error = QStringLiteral("the certificate or key made by openssl does not load");
    return made;
}

}  // namespace vlm::test

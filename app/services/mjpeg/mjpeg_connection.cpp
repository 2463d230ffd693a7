/*
 * Serves one client socket. It reads the request head up to kMaxHeadBytes within kHeadTimeoutMs,
 * takes the method and path from it, and passes GET and HEAD requests to the server's
 * _handleRequest, which answers and closes or calls beginStream. A stream connection holds at most
 * one pending JPEG: offerFrame replaces it, and _drain writes it as a multipart part only when the
 * socket's write buffer is empty. A slow viewer therefore skips frames instead of queuing them.
 * Teardown goes through finish, which tells the server to forget the connection, aborts the socket
 * and deletes the object later; _finished makes repeat calls return at once.
 */
#include "services/mjpeg/mjpeg_connection.h"

#include "services/mjpeg/mjpeg_http_server.h"

#include <QTcpSocket>

namespace vlm::app {

namespace {

// The path of a request line's target, without query or fragment; empty when the line is malformed.
QByteArray requestPath(const QByteArray& head)
{
    const qsizetype lineEnd = head.indexOf("\r\n");
    // The request line must split into exactly three parts: "GET /stream.mjpeg?x=1 HTTP/1.1" gives
    // the path "/stream.mjpeg".
    const QList<QByteArray> parts = (lineEnd < 0 ? head : head.left(lineEnd)).split(' ');
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/"))
        return {};
    QByteArray target = parts[1];
    if (target.startsWith("http://")) {
        const qsizetype slash = target.indexOf('/', 7);
        target = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    const qsizetype cut = target.indexOf('?');
    target = cut < 0 ? target : target.left(cut);
    const qsizetype fragment = target.indexOf('#');
    return fragment < 0 ? target : target.left(fragment);
}

}  // namespace

MjpegConnection::MjpegConnection(QTcpSocket* socket, MjpegHttpServer& server)
    : QObject(&server), _socket(socket), _server(server)
{
    _socket->setParent(this);
    _headTimer.setSingleShot(true);
    _headTimer.setInterval(MjpegHttpServer::kHeadTimeoutMs);
    connect(&_headTimer, &QTimer::timeout, this, [this]() { answerAndClose("408 Request Timeout"); });
    connect(_socket, &QTcpSocket::readyRead, this, &MjpegConnection::_onReadyRead);
    // Once the write buffer empties, the frame waiting in _pendingJpeg goes out.
    connect(_socket, &QTcpSocket::bytesWritten, this, [this]() {
        if (_isStream && !_finished && _socket->bytesToWrite() == 0)
            _drain();
    });
    connect(_socket, &QTcpSocket::disconnected, this, &MjpegConnection::finish);
    connect(_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // On a non-stream connection, a peer close is left to the disconnected signal, so a queued
        // answer can finish. Any other error, or any error on a stream, ends the connection at
        // once.
        if (error != QAbstractSocket::RemoteHostClosedError || _isStream)
            finish();
    });
    _headTimer.start();
}

void MjpegConnection::startReading()
{
    _onReadyRead();
}

MjpegConnection::~MjpegConnection() = default;

QHostAddress MjpegConnection::peerAddress() const
{
    return _socket->peerAddress();
}

void MjpegConnection::_onReadyRead()
{
    if (_headDone) {
        // Bytes after the head are not needed; reading them keeps the socket's buffer empty.
        _socket->readAll();
        return;
    }
    // At most one byte past the limit is ever held, which is enough to detect an oversized head.
    _head += _socket->read(MjpegHttpServer::kMaxHeadBytes + 1 - _head.size());
    const qsizetype end = _head.indexOf("\r\n\r\n");
    // An end marker past the limit counts as no end; 431 is sent only once more than the limit has
    // arrived.
    if (end < 0 || end + 4 > MjpegHttpServer::kMaxHeadBytes) {
        if (_head.size() > MjpegHttpServer::kMaxHeadBytes)
            answerAndClose("431 Request Header Fields Too Large");
        return;
    }
    _headDone = true;
    _headTimer.stop();
    const QByteArray path = requestPath(_head.left(end));
    // The method is the text before the first space.
    const QByteArray method = _head.left(_head.indexOf(' '));
    _head.clear();
    if (path.isEmpty()) {
        answerAndClose("400 Bad Request");
        return;
    }
    if (method != "GET" && method != "HEAD") {
        answerAndClose("405 Method Not Allowed", {}, {}, "Allow: GET, HEAD\r\n");
        return;
    }
    _isHeadOnly = method == "HEAD";
    _server._handleRequest(this, path);
}

void MjpegConnection::answerAndClose(const QByteArray& status, const QByteArray& contentType, const QByteArray& body,
                                     const QByteArray& extraHeaders)
{
    if (_finished)
        return;
    // Marks the head as done, so later bytes are discarded and the timeout cannot answer a second
    // time.
    _headDone = true;
    _headTimer.stop();
    QByteArray response = "HTTP/1.1 " + status + "\r\n";
    if (!contentType.isEmpty())
        response += "Content-Type: " + contentType + "\r\n";
    response += extraHeaders;
    // Content-Length gives the body's size even for HEAD, where the body itself is left out.
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    if (!_isHeadOnly)
        response += body;
    _socket->write(response);
    // Writes what is queued, then closes; the disconnected signal finishes the connection.
    _socket->disconnectFromHost();
}

void MjpegConnection::beginStream(const QByteArray& newestJpeg)
{
    const QByteArray head = QByteArray("HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=") +
                            MjpegHttpServer::kBoundary + "\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
    if (_isHeadOnly) {
        _socket->write(head);
        _socket->disconnectFromHost();
        return;
    }
    _isStream = true;
    // The leading line break opens the first boundary. The frame is only stored here: when the
    // head's bytes drain, bytesWritten calls _drain.
    _socket->write(head + "\r\n");
    _pendingJpeg = newestJpeg;
}

void MjpegConnection::offerFrame(const QByteArray& jpeg)
{
    if (_finished)
        return;
    _pendingJpeg = jpeg;
    // If bytes are still queued, the frame waits, and a newer offer replaces it.
    if (_socket->bytesToWrite() == 0)
        _drain();
}

void MjpegConnection::_drain()
{
    if (_pendingJpeg.isEmpty())
        return;
    // The pending frame is emptied, so the same frame is never written twice.
    const QByteArray jpeg = std::exchange(_pendingJpeg, {});
    QByteArray part = QByteArray("--") + MjpegHttpServer::kBoundary +
                      "\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(jpeg.size()) + "\r\n\r\n";
    part += jpeg;
    part += "\r\n";
    // A failed write ends the connection.
    if (_socket->write(part) < 0)
        finish();
}

void MjpegConnection::finish()
{
    if (_finished)
        return;
    _finished = true;
    _pendingJpeg.clear();
    _headTimer.stop();
    _server._forget(this);
    // abort drops unsent bytes at once. The disconnected signal it may raise finds _finished
    // already set.
    _socket->abort();
    // Deleted later because finish may be running inside one of the socket's signals.
    deleteLater();
}

}  // namespace vlm::app

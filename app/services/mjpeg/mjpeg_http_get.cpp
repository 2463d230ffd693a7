/*
 * Performs one HTTP/1.1 GET over a plain or TLS socket, chosen by the URL scheme, and splits the
 * response into a bounded head and a body passed on as it arrives. The constructor connects at
 * once, and the request is sent when the socket is connected or encrypted. Each readyRead first
 * fills the head buffer up to kMaxHeadBytes, parses the status and Transfer-Encoding, and emits
 * headReceived. Later reads feed socket bytes through the chunk decoder into _body and emit
 * bodyArrived. A disconnect, a socket error, a bad head, broken framing or the last chunk all lead
 * to _end, where _hasEnded keeps ended() to a single emission.
 */
#include "services/mjpeg/mjpeg_http_get.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace vlm::app {

namespace {

bool isHttps(const QUrl& url)
{
    // The comparison ignores case, so "HTTPS" also selects TLS; every other scheme uses plain TCP.
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// Where the blank line that closes a head ends, or -1 while it has not arrived.
qsizetype headEnd(const QByteArray& bytes)
{
    // Both terminators are searched and the earlier one wins, so a server that ends lines with a
    // bare LF is also read; e.g. "HTTP/1.1 200 OK\n\nxyz" gives bare 15 and crlf -1, so the head
    // ends at 17 and "xyz" is body.
    const qsizetype crlf = bytes.indexOf("\r\n\r\n");
    const qsizetype bare = bytes.indexOf("\n\n");
    if (bare >= 0 && (crlf < 0 || bare < crlf))
        return bare + 2;
    return crlf >= 0 ? crlf + 4 : -1;
}

}  // namespace

MjpegHttpGet::MjpegHttpGet(const QUrl& url, qint64 readBufferBytes, QObject* parent)
    : QObject(parent), _url(url), _socket(isHttps(url) ? new QSslSocket(this) : new QTcpSocket(this))
{
    // Caps what Qt buffers from the socket, so unread data backs up in TCP instead of in memory.
    _socket->setReadBufferSize(readBufferBytes);
    connect(_socket, &QTcpSocket::readyRead, this, &MjpegHttpGet::_onReadable);
    connect(_socket, &QTcpSocket::disconnected, this, &MjpegHttpGet::_end);
    connect(_socket, &QTcpSocket::errorOccurred, this, &MjpegHttpGet::_end);
    const QString host = url.host();
    // The TLS socket sends the request only after its handshake, the plain one once it is
    // connected; without a port in the URL they use 443 and 80.
    if (auto* secure = qobject_cast<QSslSocket*>(_socket)) {
        connect(secure, &QSslSocket::encrypted, this, &MjpegHttpGet::_sendRequest);
        secure->connectToHostEncrypted(host, quint16(url.port(443)));
    } else {
        connect(_socket, &QTcpSocket::connected, this, &MjpegHttpGet::_sendRequest);
        _socket->connectToHost(host, quint16(url.port(80)));
    }
}

MjpegHttpGet::~MjpegHttpGet()
{
    abort();
}

void MjpegHttpGet::abort()
{
    // The GET is marked ended and its signals are detached before the socket is aborted, so the
    // abort cannot reach _end and emit ended.
    _hasEnded = true;
    _socket->disconnect(this);
    _socket->abort();
}

void MjpegHttpGet::_sendRequest()
{
    // Only the path and query are kept; an address without a path is requested as "/".
    QByteArray target = _url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty())
        target = "/";
    QByteArray host = _url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 literal must be bracketed in the Host header, and the port is added only when the
    // URL names one; e.g. ::1 with port 8080 becomes [::1]:8080.
    if (host.contains(':'))
        host = '[' + host + ']';
    if (_url.port() >= 0)
        host += ':' + QByteArray::number(_url.port());
    QByteArray request =
        "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nAccept: */*\r\nConnection: close\r\n";
    // Credentials in the URL become Basic authorization: the user name and password, joined by a
    // colon, are UTF-8 encoded and then base64 encoded.
    if (!_url.userName().isEmpty()) {
        const QByteArray credentials = (_url.userName() + QLatin1Char(':') + _url.password()).toUtf8();
        request += "Authorization: Basic " + credentials.toBase64() + "\r\n";
    }
    _socket->write(request + "\r\n");
}

void MjpegHttpGet::_onReadable()
{
    // _status stays 0 until a complete head parses, so this branch runs on every read until then.
    if (_status == 0) {
        if (!_readHead())
            return _end();
        // A head still coming in, or one the receiver did not want.
        if (_status == 0 || _hasEnded)
            return;
    }
    // The bytes that followed the head on the same read were already added by _readHead; this
    // takes whatever the socket still holds.
    if (!_addBody(_socket->readAll()))
        return _end();
    if (!_body.isEmpty())
        emit bodyArrived();
    // -2 means the zero-size chunk arrived, so the body is complete; a body that is not chunked
    // ends only when the connection drops or fails.
    if (_chunkLeft == -2)
        _end();
}

bool MjpegHttpGet::_readHead()
{
    // Never more than the cap is taken in, however fast the lines come.
    _head += _socket->read(kMaxHeadBytes - _head.size());
    const qsizetype end = headEnd(_head);
    // Without a blank line yet, reading goes on only while there is room; a full 8 KiB with no
    // blank line returns false and ends the GET.
    if (end < 0)
        return _head.size() < kMaxHeadBytes;
    // The bytes after the blank line are body, and they are saved before the head buffer is
    // cleared.
    QByteArray rest = _head.mid(end);
    if (!_parseHead(_head.left(end)))
        return false;
    _head.clear();
    emit headReceived();
    // If a receiver aborted during headReceived, the leftover bytes are dropped and true is
    // returned, so _onReadable sees _hasEnded and stops.
    return _hasEnded || _addBody(std::move(rest));
}

bool MjpegHttpGet::_parseHead(const QByteArray& head)
{
    // Splitting on LF leaves a CR at the end of CRLF lines; the status line and header names are
    // trimmed, and the value test uses contains, so the CR does no harm.
    const QList<QByteArray> lines = head.trimmed().split('\n');
    const QList<QByteArray> statusLine = lines.front().trimmed().split(' ');
    // Only a version starting "HTTP/1." and a code are required, and the reason phrase may be
    // missing; e.g. "HTTP/1.1 200" passes.
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/1."))
        return false;
    bool isNumber = false;
    const int status = statusLine[1].toInt(&isNumber);
    if (!isNumber || status < 100 || status > 999)
        return false;
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const qsizetype colon = lines[index].indexOf(':');
        // Header names are compared without regard to case; when Transfer-Encoding appears more
        // than once, the last one decides.
        if (colon > 0 && lines[index].left(colon).trimmed().toLower() == "transfer-encoding")
            _isChunked = lines[index].mid(colon + 1).toLower().contains("chunked");
    }
    _status = status;
    return true;
}

bool MjpegHttpGet::_addBody(QByteArray bytes)
{
    if (!_isChunked) {
        _body += bytes;
        return true;
    }
    qsizetype at = 0;
    // The decoder first skips the CRLF after a chunk's data, then copies data while _chunkLeft is
    // positive, and otherwise reads a size line. Input may split anywhere, so each state carries
    // over between calls.
    while (at < bytes.size() && _chunkLeft != -2) {
        if (_chunkTrailerLeft > 0) {
            const qsizetype skipped = std::min<qsizetype>(_chunkTrailerLeft, bytes.size() - at);
            _chunkTrailerLeft -= skipped;
            at += skipped;
        } else if (_chunkLeft > 0) {
            const qsizetype taken = std::min<qsizetype>(_chunkLeft, bytes.size() - at);
            _body += bytes.mid(at, taken);
            _chunkLeft -= taken;
            at += taken;
            if (_chunkLeft == 0) {
                // The two bytes after the data are skipped without being checked, and then a new
                // size line is read.
                _chunkLeft = -1;
                _chunkTrailerLeft = 2;
            }
        } else {
            const qsizetype newline = bytes.indexOf('\n', at);
            // A line that has no newline yet is kept whole for the next call; the cap below fails
            // a line that never ends.
            _chunkLine += bytes.mid(at, newline < 0 ? -1 : newline - at);
            if (_chunkLine.size() > kMaxChunkLineBytes)
                return false;
            if (newline < 0)
                return true;
            at = newline + 1;
            bool isNumber = false;
            // Extensions after ';' are dropped and the size is read as hex; e.g. "1a;x=y\r" gives
            // 26, with the CR removed by the trim.
            const qint64 size = _chunkLine.split(';').front().trimmed().toLongLong(&isNumber, 16);
            _chunkLine.clear();
            if (!isNumber || size < 0)
                return false;
            // A zero size marks the last chunk; -2 stops the loop, and any trailer after it is
            // ignored.
            _chunkLeft = size == 0 ? -2 : size;
        }
    }
    return true;
}

void MjpegHttpGet::_end()
{
    // exchange returns the old flag, so a second call, or one after abort, does nothing.
    if (std::exchange(_hasEnded, true))
        return;
    _socket->abort();
    emit ended();
}

}  // namespace vlm::app

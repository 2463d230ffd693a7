#pragma once

#include "support/wait_until.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>

#include <memory>

namespace vlm::test {

// A raw HTTP client over a real TCP connection: sends bytes exactly as given and collects
// everything the server answers.
class HttpTestClient {
public:
    explicit HttpTestClient(quint16 port, QHostAddress server = QHostAddress::LocalHost,
                            QHostAddress local = QHostAddress())
        : _socket(std::make_unique<QTcpSocket>())
    {
        QObject::connect(_socket.get(), &QTcpSocket::readyRead, [this]() { received += _socket->readAll(); });
        QObject::connect(_socket.get(), &QTcpSocket::disconnected, [this]() { isClosed = true; });
        if (!local.isNull())
            _socket->bind(local);
        _socket->connectToHost(server, port);
        isConnected = _socket->waitForConnected(3000);
    }

    void send(const QByteArray& bytes)
    {
        _socket->write(bytes);
        _socket->flush();
    }

    bool waitForClose(int timeoutMs = 3000)
    {
        return waitUntil([this]() { return isClosed; }, timeoutMs);
    }

    bool waitForBytes(const QByteArray& needle, int timeoutMs = 3000)
    {
        return waitUntil([&]() { return received.contains(needle); }, timeoutMs);
    }

    QByteArray statusLine() const { return received.left(received.indexOf("\r\n")); }
    QByteArray head() const { return received.left(received.indexOf("\r\n\r\n") + 4); }
    QByteArray body() const { return received.mid(received.indexOf("\r\n\r\n") + 4); }

    QByteArray received;
    bool isConnected = false;
    bool isClosed = false;

private:
    std::unique_ptr<QTcpSocket> _socket;
};

// The pictures of a stream body: a leading line break, then parts of the form
// "--velmorantframe", content type, Content-Length, blank line, that many bytes, line break.
// A part still arriving at the end is left out; a malformed part fails the parse (ok false).
struct MultipartBody {
    bool ok = false;
    QList<QByteArray> jpegs;
};

inline MultipartBody parseMultipartBody(const QByteArray& body)
{
    MultipartBody result;
    if (!body.startsWith("\r\n"))
        return result;
    qsizetype at = 2;
    const QByteArray prefix = "--velmorantframe\r\nContent-Type: image/jpeg\r\nContent-Length: ";
    while (at < body.size()) {
        if (body.size() - at < prefix.size())
            break;
        if (body.mid(at, prefix.size()) != prefix)
            return result;
        const qsizetype lengthEnd = body.indexOf("\r\n\r\n", at + prefix.size());
        if (lengthEnd < 0)
            break;
        bool isNumber = false;
        const qsizetype length = body.mid(at + prefix.size(), lengthEnd - at - prefix.size()).toLongLong(&isNumber);
        if (!isNumber)
            return result;
        const qsizetype start = lengthEnd + 4;
        if (body.size() < start + length + 2)
            break;
        if (body.mid(start + length, 2) != "\r\n")
            return result;
        result.jpegs.append(body.mid(start, length));
        at = start + length + 2;
    }
    result.ok = true;
    return result;
}

}  // namespace vlm::test

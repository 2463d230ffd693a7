#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <utility>

class QTcpSocket;

namespace vlm::app {

// One HTTP/1.1 GET of a stream, read on this thread: the response head is at most 8 KiB (as a
// request head to our server), so header lines without end fail it at once instead of growing
// memory; the body (chunked or not) is handed on as it arrives. Ends on an error, a malformed
// or oversized head, or the end of the body. Deleting it, or abort(), closes the connection at
// once, whatever the phase. (The stock network access reads a head without bound, on a thread
// that an abort cannot reach while lines keep coming.)
class MjpegHttpGet : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxHeadBytes = 8 * 1024;
    // A chunk-size line is a few hex digits and perhaps an extension.
    static constexpr qsizetype kMaxChunkLineBytes = 1024;

    // Starts at once; `readBufferBytes` bounds what the socket holds before the body is taken.
    MjpegHttpGet(const QUrl& url, qint64 readBufferBytes, QObject* parent = nullptr);
    ~MjpegHttpGet() override;

    // The response's status code, 0 until the head is complete.
    int status() const { return _status; }
    // The body bytes that arrived since the last call.
    QByteArray takeBody() { return std::exchange(_body, {}); }
    void abort();

signals:
    void headReceived();
    void bodyArrived();
    // Emitted once, for whatever reason the GET stops.
    void ended();

private:
    void _sendRequest();
    void _onReadable();
    // False when the head is complete but cannot be read.
    bool _readHead();
    bool _parseHead(const QByteArray& head);
    // False when the chunked framing is broken.
    bool _addBody(QByteArray bytes);
    void _end();

    QUrl _url;
    QTcpSocket* _socket;
    QByteArray _head;
    QByteArray _body;
    int _status = 0;
    bool _isChunked = false;
    // Bytes left of the current chunk; -1 while its size line is read; -2 after the last chunk.
    qint64 _chunkLeft = -1;
    QByteArray _chunkLine;
    // The chunk's trailing CRLF is skipped before the next size line.
    qint64 _chunkTrailerLeft = 0;
    bool _hasEnded = false;
};

}  // namespace vlm::app

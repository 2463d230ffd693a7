#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace vlm::app {

class MjpegHttpServer;

// One accepted TCP connection of the MJPEG server: reads the request head within its limits,
// then either answers once and closes, or stays open as a stream viewer.
class MjpegConnection : public QObject {
    Q_OBJECT
public:
    MjpegConnection(QTcpSocket* socket, MjpegHttpServer& server);
    ~MjpegConnection() override;

    // Reads what has arrived already; later bytes are read as they come.
    void startReading();
    bool isStream() const { return _isStream; }
    QHostAddress peerAddress() const;
    // The body is left out for a HEAD request.
    void answerAndClose(const QByteArray& status, const QByteArray& contentType = {}, const QByteArray& body = {},
                        const QByteArray& extraHeaders = {});
    // Sends the stream head and the leading line break; the newest frame follows at once. A
    // HEAD request gets the head alone, and the connection closes.
    void beginStream(const QByteArray& newestJpeg);
    // Replaces a frame that was not yet written.
    void offerFrame(const QByteArray& jpeg);
    // Cuts the connection at once.
    void finish();

private:
    void _onReadyRead();
    void _drain();

    QTcpSocket* _socket;
    MjpegHttpServer& _server;
    QByteArray _head;
    QTimer _headTimer;
    QByteArray _pendingJpeg;
    bool _headDone = false;
    bool _isStream = false;
    bool _isHeadOnly = false;
    bool _finished = false;
};

}  // namespace vlm::app

#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <optional>

class QTcpServer;

namespace vlm::app {

class MjpegConnection;

// Serves the newest JPEG as a multipart stream at "/stream.mjpeg" and as one picture at
// "/snapshot.jpg" (GET, or HEAD for the head alone; other methods get 405; query ignored); every
// other path is 404. Only loopback and the paired Main's address are answered (others get 403);
// a request head is read for at most 10 s and 8 KiB; at most 8 connections are served at once,
// one of them kept for the paired Main. Each stream viewer holds only the newest frame it has
// not yet been sent, so a slow viewer skips frames instead of queueing them.
class MjpegHttpServer : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kBoundary = "velmorantframe";
    static constexpr int kMaxHeadBytes = 8 * 1024;
    static constexpr int kHeadTimeoutMs = 10000;
    static constexpr int kMaxConnections = 8;

    struct StartResult {
        std::optional<quint16> port;
        bool addressInUse = false;
        QString errorText;
    };

    explicit MjpegHttpServer(QObject* parent = nullptr);
    ~MjpegHttpServer() override;

    // Listens on the IPv4 any-address; port 0 lets the system choose. A running server keeps
    // its port.
    StartResult start(quint16 port);
    // Cuts every connection and forgets the newest frame.
    void stop();
    bool isListening() const;
    void addFrame(QByteArray jpeg);
    // The address of the Main this node is paired with, or none (then only loopback is served).
    void setPairedControllerAddress(std::optional<QHostAddress> address);
    const std::optional<QHostAddress>& pairedControllerAddress() const { return _pairedControllerAddress; }
    int streamClientCount() const;
    bool hasFrame() const { return !_newestJpeg.isEmpty(); }

private:
    friend class MjpegConnection;
    void _onNewConnection();
    bool _isPeerAllowed(const QHostAddress& peer) const;
    bool _isPairedController(const QHostAddress& peer) const;
    void _handleRequest(MjpegConnection* connection, const QByteArray& path);
    void _forget(MjpegConnection* connection);

    QTcpServer* _server = nullptr;
    QList<MjpegConnection*> _connections;
    QByteArray _newestJpeg;
    std::optional<QHostAddress> _pairedControllerAddress;
};

}  // namespace vlm::app

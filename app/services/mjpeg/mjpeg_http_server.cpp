/*
 * Accepts TCP connections, filters them by peer address and a connection cap, and answers each
 * request path with the newest JPEG as a stream or a snapshot. Every accepted socket is wrapped in
 * an MjpegConnection, which calls back into _handleRequest and _forget. Only connections admitted
 * by _onNewConnection are held in _connections. addFrame replaces the newest frame and offers it
 * to each streaming connection; stop finishes all connections and drops the frame.
 */
#include "services/mjpeg/mjpeg_http_server.h"

#include "services/mjpeg/mjpeg_connection.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace vlm::app {

MjpegHttpServer::MjpegHttpServer(QObject* parent) : QObject(parent) {}

MjpegHttpServer::~MjpegHttpServer()
{
    stop();
}

MjpegHttpServer::StartResult MjpegHttpServer::start(quint16 port)
{
    // A second start reports the running port and ignores the one it was asked for.
    if (_server != nullptr)
        return {_server->serverPort(), false, {}};
    auto* server = new QTcpServer(this);
    if (!server->listen(QHostAddress::AnyIPv4, port)) {
        // Address-in-use is flagged apart from other errors. The failed server is deleted, so
        // _server stays null and start may be tried again.
        StartResult failure{std::nullopt, server->serverError() == QAbstractSocket::AddressInUseError,
                            server->errorString()};
        delete server;
        return failure;
    }
    _server = server;
    connect(_server, &QTcpServer::newConnection, this, &MjpegHttpServer::_onNewConnection);
    return {_server->serverPort(), false, {}};
}

void MjpegHttpServer::stop()
{
    // The list is emptied before the connections are finished, so a finish that reaches _forget
    // does not change the list being walked.
    const QList<MjpegConnection*> connections = std::exchange(_connections, {});
    for (MjpegConnection* connection : connections)
        connection->finish();
    _newestJpeg.clear();
    if (_server != nullptr) {
        _server->close();
        delete _server;
        _server = nullptr;
    }
}

bool MjpegHttpServer::isListening() const
{
    return _server != nullptr;
}

void MjpegHttpServer::setPairedControllerAddress(std::optional<QHostAddress> address)
{
    _pairedControllerAddress = std::move(address);
}

int MjpegHttpServer::streamClientCount() const
{
    return static_cast<int>(std::count_if(_connections.begin(), _connections.end(),
                                          [](const MjpegConnection* connection) { return connection->isStream(); }));
}

bool MjpegHttpServer::_isPeerAllowed(const QHostAddress& peer) const
{
    bool isIpv4 = false;
    const QHostAddress address(peer.toIPv4Address(&isIpv4));
    const QHostAddress plain = isIpv4 ? address : peer;
    if (plain.isLoopback())
        return true;
    return _pairedControllerAddress.has_value() && plain.isEqual(*_pairedControllerAddress, QHostAddress::TolerantConversion);
}

bool MjpegHttpServer::_isPairedController(const QHostAddress& peer) const
{
    return _pairedControllerAddress.has_value() && peer.isEqual(*_pairedControllerAddress, QHostAddress::TolerantConversion);
}

void MjpegHttpServer::_onNewConnection()
{
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        // Each pending socket is wrapped, even one refused at once, so a refusal still gets an
        // HTTP answer; refused connections never join _connections.
        auto* connection = new MjpegConnection(socket, *this);
        if (!_isPeerAllowed(socket->peerAddress())) {
            connection->answerAndClose("403 Forbidden");
            continue;
        }
        // One slot is the paired Main's: nothing else, not even this node's own loopback, can
        // lock it out.
        const auto others = std::count_if(_connections.begin(), _connections.end(), [this](const MjpegConnection* held) {
            return !_isPairedController(held->peerAddress());
        });
        // With 8 slots, other peers may hold at most 7, and the paired Main is turned away only
        // when all 8 are taken; e.g. with 7 loopback viewers an eighth loopback gets 503, but the
        // paired Main still gets in.
        const bool isOthersFull = !_isPairedController(socket->peerAddress()) && others >= kMaxConnections - 1;
        if (_connections.size() >= kMaxConnections || isOthersFull) {
            connection->answerAndClose("503 Service Unavailable");
            continue;
        }
        _connections.append(connection);
        connection->startReading();
    }
}

void MjpegHttpServer::_handleRequest(MjpegConnection* connection, const QByteArray& path)
{
    // A connection that was forgotten, or never admitted, gets no answer here.
    if (!_connections.contains(connection))
        return;
    if (path == "/stream.mjpeg") {
        // The stream starts from the newest frame, which is empty when none has arrived yet.
        connection->beginStream(_newestJpeg);
        return;
    }
    if (path == "/snapshot.jpg") {
        if (_newestJpeg.isEmpty())
            connection->answerAndClose("503 Service Unavailable");
        else
            connection->answerAndClose("200 OK", "image/jpeg", _newestJpeg);
        return;
    }
    connection->answerAndClose("404 Not Found");
}

void MjpegHttpServer::_forget(MjpegConnection* connection)
{
    _connections.removeAll(connection);
}

void MjpegHttpServer::addFrame(QByteArray jpeg)
{
    // An empty frame is ignored, so hasFrame and the snapshot's 503 keep their meaning.
    if (jpeg.isEmpty())
        return;
    _newestJpeg = std::move(jpeg);
    // Walks a copy, so a connection leaving the list during an offer does not disturb the loop.
    const QList<MjpegConnection*> connections = _connections;
    for (MjpegConnection* connection : connections) {
        if (connection->isStream())
            connection->offerFrame(_newestJpeg);
    }
}

}  // namespace vlm::app

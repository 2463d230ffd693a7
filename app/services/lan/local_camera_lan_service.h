#pragma once

#include "protocol/lan_protocol.h"
#include "services/lan/lan_addresses.h"
#include "services/lan/lan_socket_error.h"
#include "services/lan/local_camera_transport.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <vector>

namespace vlm::app {

// The device's only endpoint on the LAN: one UDP socket on the control port, the node's hello
// announcements, the Main's discovery passes (a unicast sweep of the local private /24 subnets
// and a broadcast ping), and the reading of every datagram that arrives.
class LocalCameraLanService final : public QObject, public LocalCameraTransport {
    Q_OBJECT
public:
    static constexpr int kHelloPeriodMs = 2000;
    static constexpr int kHelloSpacingMs = 999;
    static constexpr int kDiscoveryPeriodMs = 3000;
    static constexpr int kPingBackSpacingMs = 1999;
    static constexpr int kPingAnswerSpacingMs = 999;
    static constexpr int kSpacingTableLimit = 512;
    static constexpr int kRebindDelayMs = 300;
    static constexpr int kSweepStartMultiplier = 67;
    static constexpr int kSweepBurst = 32;
    static constexpr int kSweepPauseMs = 8;
    static constexpr int kSweepDiagnosticSpacingMs = 19999;
    // How long a reported send waits out a full send buffer: 100 tries 40 ms apart. A sweep's
    // pings to hosts that never answer hold the buffer until the kernel gives up resolving
    // them, three seconds by default.
    static constexpr int kFullBufferRetries = 100;
    static constexpr int kFullBufferRetryMs = 40;

    // What the service takes from its surroundings; tests replace the clock and the interface list.
    struct Environment {
        quint16 controlPort = protocol::lan::kControlPort;
        std::function<qint64()> nowMs;
        std::function<std::optional<std::vector<LanInterface>>()> interfaces;
    };

    LocalCameraLanService();
    explicit LocalCameraLanService(Environment environment, QObject* parent = nullptr);
    ~LocalCameraLanService() override;

    EventStream<LocalCameraLanEvent>& events() override { return _events; }

    QCoro::Task<std::optional<QString>> start(QString localNodeId, LocalCameraRole role,
                                              std::optional<LocalCameraNode> node) override;
    QCoro::Task<> stop() override;
    void updateSnapshot(std::optional<LocalCameraNode> node) override;
    QCoro::Task<> requestDiscovery() override;
    QCoro::Task<std::optional<QString>> primaryLanIpv4() override;
    void sendPing(QString address, quint16 port, QString pairToken) override;
    void sendHello(QString address, quint16 port) override;

    QCoro::Task<std::optional<QString>> sendPairRequest(QString controllerId, QString controllerName,
                                                        LocalCameraNode node, QString pairingCode,
                                                        QString pairToken, QString nonce) override;
    QCoro::Task<std::optional<QString>> sendPairResponse(QString address, quint16 port, QString targetControllerId,
                                                         bool accepted, QString message, QString pairToken,
                                                         LocalCameraNode node, QString nonce) override;
    QCoro::Task<std::optional<QString>> sendCommand(LocalCameraNode node, QString controllerId, QString pairToken,
                                                    LocalCameraRemoteCommand command, std::optional<QString> cameraId,
                                                    std::optional<bool> enabled) override;
    QCoro::Task<std::optional<QString>> sendNodeStatus(QString address, quint16 port, QString targetControllerId,
                                                       QString pairToken, LocalCameraNode node) override;

    LocalCameraRole role() const { return _role; }
    bool hasSocket() const { return _socket != nullptr; }

    // Where the n-th sweep pass over `targetCount` hosts begins.
    static int sweepStartIndex(int sweepCounter, int targetCount);

private:
    QUdpSocket* _bindSocket(QString* error);
    void _attachSocket(QUdpSocket* socket, int generation);
    void _closeSocket();
    void _onSocketClosed(int generation);
    QCoro::Task<> _rebindAfterUnexpectedClose(int generation);
    void _handleSocketEvent();
    void _onSocketError(QUdpSocket* socket);
    void _handleMessage(const nlohmann::ordered_json& message, const QString& address, quint16 port);
    void _announceHello();
    void _sendHello(const QString& address, quint16 port);
    void _maybeAnswerPing(const QString& address, quint16 port);
    void _maybePingBack(const QString& address, quint16 port);
    QCoro::Task<> _sweepUnicastPing();
    QCoro::Task<> _sweepSend(QByteArray bytes, QStringList ranked);
    void _reportSweepWipeout(int count, const QString& address);
    QStringList _rankedLanIpv4() const;
    // With `bufferFull` given, a send refused because the socket's buffer is full sets it and
    // reports nothing.
    std::optional<QString> _sendJson(const nlohmann::ordered_json& message, const QString& address, quint16 port,
                                     bool shouldReportErrors = true, bool* bufferFull = nullptr);
    QCoro::Task<std::optional<QString>> _sendReported(nlohmann::ordered_json message, QString address, quint16 port);
    QCoro::Task<std::optional<QString>> _sendToNode(LocalCameraNode node, nlohmann::ordered_json message);
    bool _writeDatagram(const QByteArray& bytes, const QHostAddress& address, quint16 port);
    qint64 _now() const { return _environment.nowMs(); }

    static std::optional<QHostAddress> _parseDestinationAddress(const QString& address);
    static bool _isUsableDestinationAddress(const QString& address);
    static bool _isSpacedOut(std::map<QString, qint64>& table, const QString& address, qint64 now, int spacingMs);

    Environment _environment;
    EventStream<LocalCameraLanEvent> _events{"localCamera/lan"};
    QPointer<QUdpSocket> _socket;
    int _generation = 0;
    QTimer _helloTimer;
    QTimer _discoveryTimer;
    LocalCameraRole _role = LocalCameraRole::off;
    QString _localNodeId;
    std::optional<LocalCameraNode> _snapshot;
    std::map<QString, qint64> _pingBackTimes;
    std::map<QString, qint64> _pingAnswerTimes;
    qint64 _lastHelloBroadcastMs = 0;
    int _sweepCounter = 0;
    qint64 _lastSweepDiagnosticMs = 0;
    // Qt reports a failed write as a socket error too; those are judged where the write is.
    bool _isWriting = false;
};

}  // namespace vlm::app

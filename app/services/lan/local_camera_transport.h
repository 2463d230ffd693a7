#pragma once

#include "platform/event_stream.h"
#include "services/lan/local_camera_lan_event.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace vlm::app {

// How the camera view model reaches other devices on the LAN. Operations that can fail give
// the error's text, or none when they went through.
class LocalCameraTransport {
public:
    virtual ~LocalCameraTransport() = default;

    virtual EventStream<LocalCameraLanEvent>& events() = 0;

    virtual QCoro::Task<std::optional<QString>> start(QString localNodeId, LocalCameraRole role,
                                                      std::optional<LocalCameraNode> node) = 0;
    virtual QCoro::Task<> stop() = 0;
    virtual void updateSnapshot(std::optional<LocalCameraNode> node) = 0;
    virtual QCoro::Task<> requestDiscovery() = 0;
    virtual QCoro::Task<std::optional<QString>> primaryLanIpv4() = 0;
    // A Main's ping to a node it knows, with the node's pair token when it holds one (so a
    // restarted node learns where its Main is); send errors are ignored.
    virtual void sendPing(QString address, quint16 port, QString pairToken) = 0;
    // A node's hello to its paired Main, which a LAN that drops broadcasts would not carry;
    // send errors are ignored.
    virtual void sendHello(QString address, quint16 port) = 0;

    virtual QCoro::Task<std::optional<QString>> sendPairRequest(QString controllerId, QString controllerName,
                                                                LocalCameraNode node, QString pairingCode,
                                                                QString pairToken, QString nonce) = 0;
    virtual QCoro::Task<std::optional<QString>> sendPairResponse(QString address, quint16 port,
                                                                 QString targetControllerId, bool accepted,
                                                                 QString message, QString pairToken,
                                                                 LocalCameraNode node, QString nonce) = 0;
    virtual QCoro::Task<std::optional<QString>> sendCommand(LocalCameraNode node, QString controllerId,
                                                            QString pairToken, LocalCameraRemoteCommand command,
                                                            std::optional<QString> cameraId,
                                                            std::optional<bool> enabled) = 0;
    virtual QCoro::Task<std::optional<QString>> sendNodeStatus(QString address, quint16 port,
                                                               QString targetControllerId, QString pairToken,
                                                               LocalCameraNode node) = 0;
};

}  // namespace vlm::app

#pragma once

#include "models/camera/camera_enums.h"
#include "models/camera/local_camera_node.h"

#include <QString>

#include <optional>
#include <variant>

namespace vlm::app {

struct LocalCameraTransportError {
    QString message;
    bool operator==(const LocalCameraTransportError&) const = default;
};

struct LocalCameraJoinRequestReceived {
    QString targetControllerId;
    QString joinToken;
    QString pairingCode;
    LocalCameraNode node;
    bool operator==(const LocalCameraJoinRequestReceived&) const = default;
};

struct LocalCameraNodeStatusReceived {
    QString targetControllerId;
    QString pairToken;
    LocalCameraNode node;
    bool operator==(const LocalCameraNodeStatusReceived&) const = default;
};

struct LocalCameraCommandReceived {
    QString targetNodeId;
    QString controllerId;
    QString pairToken;
    LocalCameraRemoteCommand command = LocalCameraRemoteCommand::unpair;
    QString address;
    quint16 port = 0;
    std::optional<QString> cameraId;
    std::optional<bool> enabled;
    bool operator==(const LocalCameraCommandReceived&) const = default;
};

struct LocalCameraPairResponseReceived {
    QString targetControllerId;
    QString pairToken;
    bool accepted = false;
    QString message;
    LocalCameraNode node;
    // The nonce of the request it answers, as the answer carries it.
    QString nonce;
    bool operator==(const LocalCameraPairResponseReceived&) const = default;
};

struct LocalCameraPairRequestReceived {
    QString targetNodeId;
    QString controllerId;
    QString controllerName;
    QString pairingCode;
    QString address;
    quint16 port = 0;
    // The token the Main holds from an earlier pairing; empty when it holds none.
    QString pairToken;
    // Echoed by the answer: only that answer completes the request.
    QString nonce;
    bool operator==(const LocalCameraPairRequestReceived&) const = default;
};

struct LocalCameraSweepDiagnostic {
    QString text;
    bool operator==(const LocalCameraSweepDiagnostic&) const = default;
};

struct LocalCameraControllerSeen {
    QString controllerId;
    // The pair token a Main's ping to its own paired node carries; empty in every other ping.
    QString pairToken;
    QString address;
    quint16 port = 0;
    bool operator==(const LocalCameraControllerSeen&) const = default;
};

struct LocalCameraNodeSeen {
    LocalCameraNode node;
    bool operator==(const LocalCameraNodeSeen&) const = default;
};

// Everything the LAN service reports to the camera view model.
using LocalCameraLanEvent =
    std::variant<LocalCameraTransportError, LocalCameraJoinRequestReceived, LocalCameraNodeStatusReceived,
                 LocalCameraCommandReceived, LocalCameraPairResponseReceived, LocalCameraPairRequestReceived,
                 LocalCameraSweepDiagnostic, LocalCameraControllerSeen, LocalCameraNodeSeen>;

}  // namespace vlm::app

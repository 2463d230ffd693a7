// Pairing as a node: requests by code, by its user's approval, or from the Main it already
// has; the answers, forgetting the Main, and new codes.
#include "viewmodels/camera/local_camera_view_model.h"

#include "models/camera/camera_text.h"

#include <QPointer>
#include <QUuid>

namespace vlm::app {

namespace {

std::string newPairToken()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

}  // namespace

void LocalCameraViewModel::_handlePairRequest(const LocalCameraPairRequestReceived& request)
{
    const LocalCameraVmState& current = state();
    if (current.role != LocalCameraRole::node)
        return;
    if (!request.targetNodeId.isEmpty() && request.targetNodeId.toStdString() != current.localNodeId)
        return;
    const std::string code = trimmed(request.pairingCode.toStdString());
    const std::string controllerId = request.controllerId.toStdString();
    const std::string controllerName = request.controllerName.toStdString();
    // The controller id is public: only the token this node issued proves the Main.
    const bool isCurrent = current.pairedControllerId && *current.pairedControllerId == controllerId
        && current.pairedControllerToken && !current.pairedControllerToken->empty()
        && request.pairToken.toStdString() == *current.pairedControllerToken;

    if (code.empty() && !isCurrent) {
        // One request is shown at a time: a later one, from whoever, never takes its place.
        if (current.incomingPairRequest)
            return;
        // The answer goes where the request first came from, not to a later repetition.
        _pendingRequestAddress = request.address;
        _pendingRequestPort = request.port;
        _publish(current.copyWith(
            {.incomingPairRequest = IncomingPairRequest{controllerId, controllerName, request.address.toStdString()}}));
        _log("Pair request from " + controllerName + " (" + request.address.toStdString()
             + ") — waiting for approval.");
        return;
    }

    bool isAccepted = isCurrent;
    if (!isCurrent) {
        if (_pairingCodeGuard.isLocked()) {
            _logCodeLockout();
        } else if (code == current.pairingCode) {
            isAccepted = true;
        } else {
            _pairingCodeGuard.recordWrong();
        }
    }
    std::string token;
    if (isAccepted) {
        token = isCurrent ? *current.pairedControllerToken : newPairToken();
        _setControllerEndpoint(request.address, request.port);
        _acceptController(controllerId, controllerName, token, isCurrent);
    } else {
        _log("Pair request rejected from " + controllerName + ".");
    }
    _sendPairResponseSafe(isAccepted, request.address, request.port, request.controllerId,
                          isAccepted ? QStringLiteral("Paired") : QStringLiteral("Invalid pairing code"),
                          QString::fromStdString(token));
}

void LocalCameraViewModel::_acceptController(const std::string& controllerId, const std::string& controllerName,
                                             const std::string& token, bool isCurrent)
{
    const LocalCameraVmState& current = state();
    const LocalCameraSource* active = current.localActiveCamera();
    const bool wasMicEnabled = current.localMicEnabled;
    const bool isPreviewOn = active && !current.nodeCameraOff;
    _publish(current.copyWith({
        .localActiveCameraId = active ? std::optional<std::string>(active->id) : std::nullopt,
        .pairedControllerId = controllerId,
        .pairedControllerName = controllerName,
        .pairedControllerToken = token,
        .localPreviewEnabled = isPreviewOn,
        .localLiveEnabled = isCurrent && current.localLiveEnabled,
        .localMicEnabled = isCurrent && current.localMicEnabled,
    }));
    _notifyLocalMicIfChanged(wasMicEnabled);
    _persist();
    _log(isPreviewOn ? "Paired with " + controllerName + "; camera preview started."
                     : "Paired with " + controllerName + "; no camera preview source is ready.");
    _syncTransportSnapshot();
}

void LocalCameraViewModel::acceptIncomingPairRequest()
{
    _afterLoad([this]() {
        const LocalCameraVmState& current = state();
        if (!current.incomingPairRequest || !_pendingRequestAddress || _pendingRequestPort == 0)
            return;
        const IncomingPairRequest request = *current.incomingPairRequest;
        const std::string token = newPairToken();
        _setControllerEndpoint(_pendingRequestAddress, _pendingRequestPort);
        const LocalCameraSource* active = current.localActiveCamera();
        const bool wasMicEnabled = current.localMicEnabled;
        _publish(current.copyWith({
            .localActiveCameraId = active ? std::optional<std::string>(active->id) : std::nullopt,
            .pairedControllerId = request.controllerId,
            .pairedControllerName = request.controllerName,
            .pairedControllerToken = token,
            .localPreviewEnabled = active && !current.nodeCameraOff,
            .localLiveEnabled = false,
            .localMicEnabled = false,
            .incomingPairRequest = std::optional<IncomingPairRequest>(),
        }));
        _notifyLocalMicIfChanged(wasMicEnabled);
        const QString address = *_pendingRequestAddress;
        const quint16 port = _pendingRequestPort;
        _pendingRequestAddress.reset();
        _pendingRequestPort = 0;
        _persist();
        _log("Paired with " + request.controllerName + ".");
        _syncTransportSnapshot();
        _sendPairResponseSafe(true, address, port, QString::fromStdString(request.controllerId), QStringLiteral("Paired"),
                              QString::fromStdString(token));
    });
}

void LocalCameraViewModel::declineIncomingPairRequest()
{
    _afterLoad([this]() {
        const std::optional<IncomingPairRequest> request = state().incomingPairRequest;
        const std::optional<QString> address = _pendingRequestAddress;
        const quint16 port = _pendingRequestPort;
        _publish(state().copyWith({.incomingPairRequest = std::optional<IncomingPairRequest>()}));
        _pendingRequestAddress.reset();
        _pendingRequestPort = 0;
        if (!request || !address || port == 0)
            return;
        _log("Declined pair request from " + request->controllerName + ".");
        _sendPairResponseSafe(false, *address, port, QString::fromStdString(request->controllerId),
                              QStringLiteral("Declined"), {});
    });
}

QCoro::Task<> LocalCameraViewModel::_sendPairResponseSafe(bool accepted, QString address, quint16 port,
                                                          QString controllerId, QString message, QString token)
{
    QPointer<LocalCameraViewModel> self(this);
    const LocalCameraNode snapshot = _localSnapshot();
    const std::optional<QString> error =
        co_await _transport.sendPairResponse(address, port, controllerId, accepted, message, token, snapshot);
    if (!self || _disposed || !error)
        co_return;
    _log("Cannot send pair response to " + snapshot.name + ": " + error->toStdString());
    _publish(state().copyWith({.lastError = error->toStdString()}));
    if (state().isTransportRunning)
        _scheduleTransportRestart(_transportGeneration);
}

void LocalCameraViewModel::forgetPairedController()
{
    _afterLoad([this]() { _clearLocalPairingContext(true); });
}

void LocalCameraViewModel::regeneratePairingCode()
{
    _afterLoad([this]() {
        _publish(state().copyWith({.pairingCode = newPairingCode()}));
        _log("Pairing code regenerated.");
        _persist();
        _syncTransportSnapshot();
    });
}

}  // namespace vlm::app

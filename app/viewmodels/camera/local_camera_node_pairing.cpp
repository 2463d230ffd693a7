// Pairing as a node: requests by code, by its user's approval, or from the Main it already
// has; the answers, forgetting the Main, and new codes.
#include "viewmodels/camera/local_camera_view_model.h"

#include "models/camera/camera_text.h"

#include <QPointer>
#include <QUuid>

namespace vlm::app {

namespace {

// Each call returns a fresh random UUID as text without braces. It is the token this node issues
// to a Main, which must send it back both in its confirmation and in later requests to count as
// the current Main.
std::string newPairToken()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

}  // namespace

// Ignored unless this app is a node and the request is addressed to it. A repeat of a granted
// request gets its token again. A request with no code from a Main other than the current one
// waits for the user's approval. Any other request is checked against the current token or the
// pairing code, and it gets an answer either way.
void LocalCameraViewModel::_handlePairRequest(const LocalCameraPairRequestReceived& request)
{
    const LocalCameraVmState& current = state();
    if (current.role != LocalCameraRole::node)
        return;
    // An empty target means any node. A non-empty target must equal this node's id.
    if (!request.targetNodeId.isEmpty() && request.targetNodeId.toStdString() != current.localNodeId)
        return;
    // The code is trimmed so that spaces around a typed code do not fail the comparison with
    // pairingCode.
    const std::string code = trimmed(request.pairingCode.toStdString());
    const std::string controllerId = request.controllerId.toStdString();
    const std::string controllerName = request.controllerName.toStdString();
    // A repetition of a request already granted gets the same answer, not a second token.
    if (_grantedController && _grantedController->controllerId == controllerId && !request.nonce.isEmpty()
        && _grantedController->nonce == request.nonce) {
        _sendPairResponseSafe(true, request.address, request.port, request.controllerId, QStringLiteral("Paired"),
                              QString::fromStdString(_grantedController->token), request.nonce);
        return;
    }
    // The controller id is public: only the token this node issued proves the Main.
    const bool isCurrent = current.pairedControllerId && *current.pairedControllerId == controllerId
        && current.pairedControllerToken && !current.pairedControllerToken->empty()
        && request.pairToken.toStdString() == *current.pairedControllerToken;

    // Only a request with no code goes to the approval prompt. A wrong non-empty code goes to the
    // code check below and counts against the guard.
    if (code.empty() && !isCurrent) {
        // One request is shown at a time: a later one, from whoever, never takes its place.
        if (current.incomingPairRequest || !_pairRequestGate.mayShow(controllerId, request.address.toStdString()))
            return;
        _pairRequestGate.shown(request.address.toStdString());
        // The answer goes where the request first came from, not to a later repetition.
        _pendingRequestAddress = request.address;
        _pendingRequestPort = request.port;
        _pendingRequestNonce = request.nonce;
        // pairingTimedOut is cleared so that a timeout left from an earlier grant is not shown
        // beside the new prompt.
        _publish(current.copyWith(
            {.incomingPairRequest = IncomingPairRequest{controllerId, controllerName, request.address.toStdString()},
             .pairingTimedOut = false}));
        _log("Pair request from " + controllerName + " (" + request.address.toStdString()
             + ") — waiting for approval.");
        return;
    }

    // The current Main skips both the code check and the lockout.
    bool isAccepted = isCurrent;
    if (!isCurrent) {
        // While the guard is locked, even the right code is refused, and nothing is recorded as
        // wrong. For example, a locked guard and a correct code give the answer "Invalid pairing
        // code" with an empty token.
        if (_pairingCodeGuard.isLocked()) {
            _logCodeLockout();
        } else if (code == current.pairingCode) {
            isAccepted = true;
        } else {
            // Each wrong code counts toward the guard's lockout.
            _pairingCodeGuard.recordWrong();
        }
    }
    std::string token;
    // The current Main keeps its token and is paired again at once, with isCurrent true, so live
    // and mic keep their state and no confirmation round is needed.
    if (isCurrent) {
        token = *current.pairedControllerToken;
        _setControllerEndpoint(request.address, request.port);
        _acceptController(controllerId, controllerName, token, true);
    } else if (isAccepted) {
        token = newPairToken();
        _grantController({controllerId, controllerName, token, request.address, request.port, request.nonce, false});
    } else {
        _log("Pair request rejected from " + controllerName + ".");
    }
    // An answer is sent on every path that gets here, rejection included. A rejection carries an
    // empty token. The request's nonce is echoed back.
    _sendPairResponseSafe(isAccepted, request.address, request.port, request.controllerId,
                          isAccepted ? QStringLiteral("Paired") : QStringLiteral("Invalid pairing code"),
                          QString::fromStdString(token), request.nonce);
}

// Writes the pairing into the state, persists it, logs it and pushes the transport snapshot. With
// isCurrent false, live and mic are forced off. Preview is on only when a local active camera
// exists and the node camera is not switched off. isApproval chooses the shorter log text.
void LocalCameraViewModel::_acceptController(const std::string& controllerId, const std::string& controllerName,
                                             const std::string& token, bool isCurrent, bool isApproval)
{
    const LocalCameraVmState& current = state();
    const LocalCameraSource* active = current.localActiveCamera();
    const bool wasMicEnabled = current.localMicEnabled;
    const bool isPreviewOn = active && !current.nodeCameraOff;
    // localActiveCameraId is set to the active camera's id, or cleared when there is none.
    _publish(current.copyWith({
        .localActiveCameraId = active ? std::optional<std::string>(active->id) : std::nullopt,
        .pairedControllerId = controllerId,
        .pairedControllerName = controllerName,
        .pairedControllerToken = token,
        .localPreviewEnabled = isPreviewOn,
        .localLiveEnabled = isCurrent && current.localLiveEnabled,
        .localMicEnabled = isCurrent && current.localMicEnabled,
        .pairingTimedOut = false,
    }));
    // wasMicEnabled was read before the publish. A new Main forcing the mic off while it was on is
    // the change this reports.
    _notifyLocalMicIfChanged(wasMicEnabled);
    _persist();
    if (isApproval)
        _log("Paired with " + controllerName + ".");
    else
        _log(isPreviewOn ? "Paired with " + controllerName + "; camera preview started."
                         : "Paired with " + controllerName + "; no camera preview source is ready.");
    _syncTransportSnapshot();
}

// Stores the grant that is waiting for the Main's confirmation and arms its timer. A new grant
// replaces one still pending.
void LocalCameraViewModel::_grantController(GrantedController granted)
{
    _grantedController = std::move(granted);
    _controllerConfirmation.arm("controller", kControllerConfirmMs, false, [this]() {
        _controllerConfirmation.cancel("controller");
        // The timer may fire after dispose, or after a confirmation or drop has already cleared
        // the grant. In those cases it does nothing.
        if (_disposed || !_grantedController)
            return;
        // The name is copied first because reset destroys the grant that holds it.
        const std::string name = _grantedController->controllerName;
        _grantedController.reset();
        // A node still paired keeps that pairing: only an unpaired one has a request to report.
        if (!state().pairedControllerId)
            _publish(state().copyWith({.pairingTimedOut = true}));
        _log("Pair request from " + name + " timed out: its Main did not confirm the pairing.");
    });
}

// Completes a grant only when both the controller id and a non-empty token match it. Anything else
// is ignored, and the grant stays until its timer fires. The grant is copied, cleared and its
// timer cancelled before accepting, so no timeout can be reported afterward.
void LocalCameraViewModel::_confirmController(const QString& controllerId, const QString& token)
{
    if (!_grantedController || _grantedController->controllerId != controllerId.toStdString() || token.isEmpty()
        || _grantedController->token != token.toStdString())
        return;
    const GrantedController granted = *_grantedController;
    _grantedController.reset();
    _controllerConfirmation.cancel("controller");
    _setControllerEndpoint(granted.address, granted.port);
    _acceptController(granted.controllerId, granted.controllerName, granted.token, false, granted.isApproval);
}

// Discards the pending grant and its timer without logging and without setting pairingTimedOut.
void LocalCameraViewModel::_dropGrantedController()
{
    _grantedController.reset();
    _controllerConfirmation.cancel("controller");
}

// Does nothing without a prompt and a stored reply address and port, since port 0 means none is
// stored. The prompt and the pending fields are cleared before the grant. The answer goes to the
// address of the first request, and the grant is marked as an approval.
void LocalCameraViewModel::acceptIncomingPairRequest()
{
    _afterLoad([this]() {
        const LocalCameraVmState& current = state();
        if (!current.incomingPairRequest || !_pendingRequestAddress || _pendingRequestPort == 0)
            return;
        const IncomingPairRequest request = *current.incomingPairRequest;
        const std::string token = newPairToken();
        const QString address = *_pendingRequestAddress;
        const quint16 port = _pendingRequestPort;
        const QString nonce = _pendingRequestNonce;
        _publish(current.copyWith({.incomingPairRequest = std::optional<IncomingPairRequest>()}));
        _pendingRequestAddress.reset();
        _pendingRequestPort = 0;
        _pendingRequestNonce.clear();
        _grantController({request.controllerId, request.controllerName, token, address, port, nonce, true});
        _sendPairResponseSafe(true, address, port, QString::fromStdString(request.controllerId), QStringLiteral("Paired"),
                              QString::fromStdString(token), nonce);
    });
}

// Clears the prompt and the pending fields before checking them, so an incomplete request still
// frees the single prompt slot that blocks later requests.
void LocalCameraViewModel::declineIncomingPairRequest()
{
    _afterLoad([this]() {
        const std::optional<IncomingPairRequest> request = state().incomingPairRequest;
        const std::optional<QString> address = _pendingRequestAddress;
        const quint16 port = _pendingRequestPort;
        const QString nonce = _pendingRequestNonce;
        _publish(state().copyWith({.incomingPairRequest = std::optional<IncomingPairRequest>()}));
        _pendingRequestAddress.reset();
        _pendingRequestPort = 0;
        _pendingRequestNonce.clear();
        if (!request || !address || port == 0)
            return;
        // The gate is told of the decline before the "Declined" answer, which carries an empty
        // token.
        _pairRequestGate.declined(request->controllerId, address->toStdString());
        _log("Declined pair request from " + request->controllerName + ".");
        _sendPairResponseSafe(false, *address, port, QString::fromStdString(request->controllerId),
                              QStringLiteral("Declined"), {}, nonce);
    });
}

// Sends one pair answer together with a snapshot of the local node. Callers here do not await the
// task. On a send error it logs the error, stores it as lastError, and restarts the transport if
// the transport is running.
QCoro::Task<> LocalCameraViewModel::_sendPairResponseSafe(bool accepted, QString address, quint16 port,
                                                          QString controllerId, QString message, QString token,
                                                          QString nonce)
{
    QPointer<LocalCameraViewModel> self(this);
    const LocalCameraNode snapshot = _localSnapshot();
    const std::optional<QString> error =
        co_await _transport.sendPairResponse(address, port, controllerId, accepted, message, token, snapshot, nonce);
    // The object may have been destroyed during the await, so self is checked before any member is
    // touched. A send with no error ends here.
    if (!self || _disposed || !error)
        co_return;
    _log("Cannot send pair response to " + snapshot.name + ": " + error->toStdString());
    _publish(state().copyWith({.lastError = error->toStdString()}));
    // The restart is scheduled with the transport generation read now, after the failed send.
    if (state().isTransportRunning)
        _scheduleTransportRestart(_transportGeneration);
}

void LocalCameraViewModel::forgetPairedController()
{
    _afterLoad([this]() { _clearLocalPairingContext(true); });
}

// Replaces the code at once, so a Main that sends the old code is refused and counted as wrong.
// The new code is persisted and pushed in the transport snapshot.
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

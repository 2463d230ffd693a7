// A node carrying out its Main's commands and reporting back; the node's own camera
// switches; a Main applying a node's report.
#include "viewmodels/camera/local_camera_view_model.h"

#include "models/camera/camera_text.h"
#include "services/lan/lan_message_reader.h"
#include "viewmodels/camera/quick_preset_rules.h"

#include <QPointer>

namespace vlm::app {

// Fires the callback only when a callback is set and the mic flag differs from the value captured
// before the publish.
void LocalCameraViewModel::_notifyLocalMicIfChanged(bool wasEnabled)
{
    if (state().localMicEnabled != wasEnabled && _micCallback)
        _micCallback(state().localMicEnabled);
}

void LocalCameraViewModel::_handleCommand(const LocalCameraCommandReceived& command)
{
    if (state().role != LocalCameraRole::node || command.targetNodeId.toStdString() != state().localNodeId)
        return;
    // current is read after _confirmController, so the check below sees any state that call
    // published.
    _confirmController(command.controllerId, command.pairToken);
    const LocalCameraVmState& current = state();
    // A command counts only when this node holds a non-empty controller token and both the
    // controller id and the token match.
    const bool isFromController = current.pairedControllerId && current.pairedControllerToken
        && !current.pairedControllerToken->empty() && command.controllerId.toStdString() == *current.pairedControllerId
        && command.pairToken.toStdString() == *current.pairedControllerToken;
    if (!isFromController) {
        _log("Ignored command from an unpaired controller.");
        return;
    }
    // The sender's endpoint is recorded only after the sender has been verified.
    _setControllerEndpoint(command.address, command.port);
    // A missing enabled value counts as false; for example, a setLive without one turns live off.
    const bool enabled = command.enabled.value_or(false);
    switch (command.command) {
    case LocalCameraRemoteCommand::selectCamera:
        if (command.cameraId)
            selectLocalCamera(command.cameraId->toStdString());
        return;
    // When the local switch-off refuses a command, the snapshot is pushed so the controller sees
    // the real state.
    case LocalCameraRemoteCommand::setPreview:
        if (enabled && current.nodeCameraOff) {
            _log("Ignored preview-on command: camera is switched off here.");
            _pushTransportSnapshot();
            return;
        }
        _publish(current.copyWith({.localPreviewEnabled = enabled}));
        break;
    case LocalCameraRemoteCommand::setLive:
        if (enabled && current.nodeCameraOff) {
            _log("Ignored live-on command: camera is switched off here.");
            _pushTransportSnapshot();
            return;
        }
        // Going live also turns preview on. Going off live leaves preview as it was.
        _publish(current.copyWith({
            .localPreviewEnabled = enabled ? true : current.localPreviewEnabled,
            .localLiveEnabled = enabled,
        }));
        break;
    case LocalCameraRemoteCommand::setMic: {
        const bool wasMicEnabled = current.localMicEnabled;
        _publish(current.copyWith({.localMicEnabled = enabled}));
        _notifyLocalMicIfChanged(wasMicEnabled);
        break;
    }
    case LocalCameraRemoteCommand::setCameraOff: {
        // Only an explicit false is the refused camera-on. A true or a missing value switches the
        // camera off, and an off command while already off does nothing.
        if (command.enabled && !*command.enabled) {
            _log("Ignored camera-on command: only this device can re-enable.");
            _pushTransportSnapshot();
            return;
        }
        if (current.nodeCameraOff)
            return;
        const std::optional<std::string> name = current.pairedControllerName;
        _publish(current.copyWith({.localPreviewEnabled = false, .localLiveEnabled = false, .nodeCameraOff = true}));
        _log(name ? "Camera turned off by " + *name + "." : std::string("Camera turned off by the main device."));
        break;
    }
    case LocalCameraRemoteCommand::unpair:
        _clearLocalPairingContext(true);
        break;
    }
    // Camera selection and the refused commands return early. Every other command ends here and
    // syncs the transport snapshot once.
    _syncTransportSnapshot();
}

QCoro::Task<> LocalCameraViewModel::_sendNodeStatusSafe()
{
    const LocalCameraVmState& current = state();
    // Nothing is sent without a controller endpoint, a paired controller id and a token.
    if (!_controllerAddress || _controllerPort == 0 || !current.pairedControllerId || !current.pairedControllerToken)
        co_return;
    QPointer<LocalCameraViewModel> self(this);
    const LocalCameraNode snapshot = _localSnapshot();
    const std::optional<QString> error =
        co_await _transport.sendNodeStatus(*_controllerAddress, _controllerPort,
                                           QString::fromStdString(*current.pairedControllerId),
                                           QString::fromStdString(*current.pairedControllerToken), snapshot);
    // On error, the failure is logged and stored as lastError. If the transport is running, a
    // restart is scheduled for the current generation.
    if (!self || _disposed || !error)
        co_return;
    _log("Cannot send node status to " + state().pairedControllerName.value_or(snapshot.name) + ": "
         + error->toStdString());
    _publish(state().copyWith({.lastError = error->toStdString()}));
    if (state().isTransportRunning)
        _scheduleTransportRestart(_transportGeneration);
}

void LocalCameraViewModel::_handleNodeStatus(const LocalCameraNodeStatusReceived& status)
{
    const LocalCameraVmState& current = state();
    if (current.role != LocalCameraRole::main || status.targetControllerId.toStdString() != current.localNodeId
        || status.node.id.empty() || status.node.id == current.localNodeId)
        return;
    const LocalCameraNode* known = current.remoteNodes.find(status.node.id);
    const std::string token = status.pairToken.toStdString();
    // A report is applied only when this Main holds a non-empty token for the node and the report
    // carries that same token.
    if (known && known->pairToken && !known->pairToken->empty() && *known->pairToken == token) {
        // The one report that may move a paired node: it proves itself with the token.
        LocalCameraNode node = status.node;
        node.name = LanMessageReader::cutNetworkName(node.name);
        for (LocalCameraSource& camera : node.cameras)
            camera.name = LanMessageReader::cutNetworkName(camera.name);
        node.isPaired = true;
        node.pairedControllerId = current.localNodeId;
        node.pairedControllerName = current.localNodeName;
        node.pairToken = token;
        node.lastSeenMs = _now();
        _commandedSwitches.correct(node, _now());
        RemoteNodeMap nodes = current.remoteNodes;
        nodes.upsert(node);
        // Suppose node A is on program and reports not live: the program node and camera clear.
        // Suppose no node is on program and A reports live: A takes program with its active
        // camera, unless A is in _untoldSwitchOffs.
        const bool leavesProgram = !node.liveEnabled && current.programNodeId == node.id;
        // A report sent before a live command crossed it and cleared the program: the node's
        // next report that it is live puts it back. One this Main took off program on its own
        // is told so instead.
        const bool isSwitchedOffUntold = _untoldSwitchOffs.count(node.id) > 0;
        const bool takesProgram = node.liveEnabled && !current.programNodeId && !isSwitchedOffUntold;
        const LocalCameraSource* liveCamera = node.activeCamera();
        std::optional<std::string> programCameraId = leavesProgram ? std::nullopt : current.programCameraId;
        if (takesProgram)
            programCameraId = liveCamera ? std::optional<std::string>(liveCamera->id) : std::nullopt;
        _publish(current.copyWith({
            .remoteNodes = nodes,
            .programNodeId = takesProgram ? std::optional<std::string>(node.id)
                                          : (leavesProgram ? std::nullopt : current.programNodeId),
            .programCameraId = programCameraId,
            .quickPresets = _sanitized(current, _now(), nodes),
        }));
        // A node switched off without being told receives the stop commands now that it has
        // reported.
        if (isSwitchedOffUntold)
            _tellSwitchedOff(node.id);
        return;
    }
    // Anyone can send a report with a wrong token: it changes nothing, and the pairing stays
    // as it is until this Main's user pairs the node again.
    _log("Ignored node status with an unknown pair token.", status.node.address);
}

// The node's entry is erased before sending, so a failed send is not repeated by a later report.
// Stop-live goes before stop-preview, and if either fails or the view model goes away, the local
// flags stay as they were.
QCoro::Task<> LocalCameraViewModel::_tellSwitchedOff(std::string nodeId)
{
    const LocalCameraNode* found = state().remoteNodes.find(nodeId);
    // One that cannot be told now (the transport still starting) is told when next heard.
    if (!_untoldSwitchOffs.count(nodeId) || !found || !found->isPaired || !_canSendRemoteCommand(*found))
        co_return;
    _untoldSwitchOffs.erase(nodeId);
    const LocalCameraNode node = *found;
    QPointer<LocalCameraViewModel> self(this);
    // Both go whatever the node last said: a hello need not carry its switches.
    if (!co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setLive, "stop live on", node, std::string(), false)
        || !self)
        co_return;
    if (!co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setPreview, "stop preview on", node, std::string(),
                                         false)
        || !self)
        co_return;
    // State is read again after both awaits, since the node map may have changed while the
    // commands were out.
    RemoteNodeMap nodes = state().remoteNodes;
    LocalCameraNode* target = nodes.findMutable(nodeId);
    // The operator may have put it on program while the commands went out.
    if (!target || state().programNodeId == nodeId)
        co_return;
    target->liveEnabled = false;
    target->previewEnabled = false;
    _publish(state().copyWith({.remoteNodes = nodes, .quickPresets = _sanitized(state(), _now(), nodes)}));
}

void LocalCameraViewModel::setNodeCameraOff(bool off)
{
    // Switching off also clears preview and live. Switching back on keeps the current flags and
    // turns neither back on.
    _afterLoad([this, off]() {
        const LocalCameraVmState& current = state();
        if (current.role != LocalCameraRole::node || current.nodeCameraOff == off)
            return;
        _publish(current.copyWith({
            .localPreviewEnabled = off ? false : current.localPreviewEnabled,
            .localLiveEnabled = off ? false : current.localLiveEnabled,
            .nodeCameraOff = off,
        }));
        _syncTransportSnapshot();
        _log(off ? "Camera turned off from this device." : "Camera turned back on from this device.");
    });
}

void LocalCameraViewModel::toggleNodeCameraFacing()
{
    _afterLoad([this]() {
        const LocalCameraVmState& current = state();
        const LocalCameraSource* active = current.localActiveCamera();
        // Only a device camera flips; other kinds of source are left alone.
        if (!active || active->kind != LocalCameraSourceKind::deviceCamera)
            return;
        const std::string activeId = active->id;
        std::vector<LocalCameraSource> cameras = current.localCameras;
        for (LocalCameraSource& camera : cameras) {
            if (camera.id == activeId) {
                // A deviceId containing "front" in any letter case becomes back. Any other value,
                // including an empty one, becomes front.
                const bool isFront = asciiLower(trimmed(camera.deviceId)).find("front") != std::string::npos;
                camera.deviceId = isFront ? "back" : "front";
                break;
            }
        }
        _publish(current.copyWith({.localCameras = cameras}));
        _persist();
        _syncTransportSnapshot();
    });
}

void LocalCameraViewModel::setLocalNodeName(std::string name)
{
    _afterLoad([this, name]() {
        // A blank name is ignored. Otherwise the trimmed name is stored and marked as configured.
        const std::string text = trimmed(name);
        if (text.empty())
            return;
        _publish(state().copyWith({.localNodeName = text, .nodeNameConfigured = true}));
        _persist();
        _syncTransportSnapshot();
    });
}

}  // namespace vlm::app

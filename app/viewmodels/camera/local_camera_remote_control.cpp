// A Main driving its paired nodes and its own cameras: selection, preview, live, microphone,
// camera off and unpairing, with one live and one previewing node at a time.
#include "viewmodels/camera/local_camera_view_model.h"

#include <QPointer>

#include <algorithm>

namespace vlm::app {

namespace {

// Builds the in-flight key from node id and requested value: "cam2" with true gives "cam2:true". A
// start and a stop for one node use different keys, so only a repeat of the same request is
// dropped.
std::string inFlightKey(const std::string& nodeId, bool value)
{
    return nodeId + (value ? ":true" : ":false");
}

}  // namespace

// Freshness is judged by isNodeFresh against the current clock, not against the nowMs stored in
// state.
bool LocalCameraViewModel::_isFresh(const LocalCameraNode& node) const
{
    return isNodeFresh(node, _now());
}

// A command can go out only when the transport is running, the node is fresh and it holds a pair
// token. All three are read from current state at call time.
bool LocalCameraViewModel::_canSendRemoteCommand(const LocalCameraNode& node) const
{
    return state().isTransportRunning && _isFresh(node) && node.hasPairToken();
}

// Returns a pointer into the current remote map, or null for unknown or unpaired nodes. Callers
// copy the node before any await.
const LocalCameraNode* LocalCameraViewModel::_controllablePairedNode(const std::string& nodeId) const
{
    const LocalCameraNode* node = state().remoteNodes.find(nodeId);
    return node && node->isPaired ? node : nullptr;
}

// Sends one command and reports success as true. A failed send does not throw: the error is
// logged, stored in lastError and, while the transport runs, a transport restart is scheduled for
// the current generation. The node is taken by value so it stays valid across the await.
QCoro::Task<bool> LocalCameraViewModel::_sendRemoteCommandSafe(LocalCameraRemoteCommand command, const char* action,
                                                               LocalCameraNode node, std::string cameraId,
                                                               std::optional<bool> enabled)
{
    // The local main node's marker is no token: nothing of it goes on the wire.
    if (node.id == state().localNodeId || !node.hasPairToken())
        co_return false;
    // Destruction or disposal during the send makes the call return false, so callers stop as they
    // would on a failure.
    QPointer<LocalCameraViewModel> self(this);
    // Named values only across the await: no temporaries live in the suspended expression.
    const QString controllerId = QString::fromStdString(state().localNodeId);
    const QString token = QString::fromStdString(*node.pairToken);
    // An empty camera id is sent as no camera at all.
    const std::optional<QString> camera =
        cameraId.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(cameraId));
    const std::optional<QString> error = co_await _transport.sendCommand(node, controllerId, token, command, camera, enabled);
    if (!self || _disposed)
        co_return false;
    // On success, only commands that carry a value are recorded in _commandedSwitches, each with
    // the value the node had before the command.
    if (!error) {
        if (enabled && command == LocalCameraRemoteCommand::setLive) {
            _commandedSwitches.commanded(node.id, &LocalCameraNode::liveEnabled, *enabled, node.liveEnabled, _now());
            // A node going live starts its preview too.
            if (*enabled)
                _commandedSwitches.commanded(node.id, &LocalCameraNode::previewEnabled, true, node.previewEnabled,
                                             _now());
        }
        if (enabled && command == LocalCameraRemoteCommand::setPreview)
            _commandedSwitches.commanded(node.id, &LocalCameraNode::previewEnabled, *enabled, node.previewEnabled,
                                         _now());
        co_return true;
    }
    // The failure text reads "Cannot <action> <name>: <error>", so callers pass action strings
    // that read as verb phrases.
    _log("Cannot " + std::string(action) + " " + node.name + ": " + error->toStdString());
    _publish(state().copyWith({.lastError = error->toStdString()}));
    if (state().isTransportRunning)
        _scheduleTransportRestart(_transportGeneration);
    co_return false;
}

// The id must be the local main node or a known remote node; any other id is ignored. A valid
// selection is persisted.
void LocalCameraViewModel::selectRemoteNode(std::string nodeId)
{
    if (!state().isLocalMainNodeId(nodeId) && !state().remoteNodes.contains(nodeId))
        return;
    _publish(state().copyWith({.selectedNodeId = nodeId}));
    _persist();
}

QCoro::Task<> LocalCameraViewModel::selectRemoteCamera(std::string nodeId, std::string cameraId)
{
    const LocalCameraVmState& current = state();
    // For the local main node, no command is sent. The camera must be in localCameras; it becomes
    // active, and if the own node is live it also becomes the program camera.
    if (current.isLocalMainNodeId(nodeId)) {
        const bool isKnown = std::any_of(current.localCameras.begin(), current.localCameras.end(),
                                         [&](const auto& camera) { return camera.id == cameraId; });
        if (!isKnown)
            co_return;
        _publish(current.copyWith({
            .localActiveCameraId = cameraId,
            .selectedNodeId = nodeId,
            .programCameraId = current.localLiveEnabled ? std::optional<std::string>(cameraId) : current.programCameraId,
        }));
        _persist();
        _syncTransportSnapshot();
        co_return;
    }
    // Remote checks run in this order: paired, transport running, fresh, camera listed, token
    // present. Every check after the first logs its reason.
    const LocalCameraNode* found = _controllablePairedNode(nodeId);
    if (!found)
        co_return;
    const LocalCameraNode node = *found;
    if (!current.isTransportRunning) {
        _log("Cannot select camera on " + node.name + ": transport is offline.");
        co_return;
    }
    if (!_isFresh(node)) {
        _log("Cannot select camera for " + node.name + ": node is stale.");
        co_return;
    }
    if (std::none_of(node.cameras.begin(), node.cameras.end(), [&](const auto& camera) { return camera.id == cameraId; })) {
        _log("Cannot select camera on " + node.name + ": camera not found.");
        co_return;
    }
    if (!node.hasPairToken()) {
        _log("Cannot control " + node.name + ": pair token is missing.");
        co_return;
    }
    QPointer<LocalCameraViewModel> self(this);
    if (!co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::selectCamera, "select camera on", node, cameraId))
        co_return;
    if (!self)
        co_return;
    // The node is looked up again after the await because the map may have been replaced in the
    // meantime; if the node is gone, nothing is written.
    const LocalCameraNode* now = state().remoteNodes.find(nodeId);
    if (!now)
        co_return;
    _upsertRemoteNode(now->copyWith({.activeCameraId = cameraId}));
    // When the node is live, the program follows the newly selected camera.
    if (now->liveEnabled)
        _publish(state().copyWith({.programNodeId = nodeId, .programCameraId = cameraId}));
}

// Shared gate for remote switches: returns a copy of the node when a command may be sent, else
// nullopt. The member pointer names the flag being switched. A request that matches the current
// value returns nullopt silently; this check comes after the transport check and before the
// freshness check.
std::optional<LocalCameraNode> LocalCameraViewModel::_switchablePairedNode(const std::string& nodeId, bool enabled,
                                                                           const char* feature,
                                                                           bool LocalCameraNode::*current)
{
    const LocalCameraNode* found = _controllablePairedNode(nodeId);
    if (!found)
        return std::nullopt;
    const LocalCameraNode node = *found;
    const std::string verb = enabled ? "start" : "stop";
    if (!state().isTransportRunning) {
        _log("Cannot " + verb + " " + feature + " for " + node.name + ": transport is offline.");
        return std::nullopt;
    }
    if (node.*current == enabled)
        return std::nullopt;
    if (!_isFresh(node)) {
        _log("Cannot " + verb + " " + feature + " for " + node.name + ": node is stale.");
        return std::nullopt;
    }
    if (!node.hasPairToken()) {
        _log("Cannot control " + node.name + ": pair token is missing.");
        return std::nullopt;
    }
    return node;
}

QCoro::Task<> LocalCameraViewModel::setRemotePreview(std::string nodeId, bool enabled)
{
    // The local main node is switched directly, without sending commands.
    if (state().isLocalMainNodeId(nodeId)) {
        co_await _setLocalMainPreview(enabled);
        co_return;
    }
    const std::optional<LocalCameraNode> switchable =
        _switchablePairedNode(nodeId, enabled, "preview", &LocalCameraNode::previewEnabled);
    if (!switchable)
        co_return;
    const LocalCameraNode node = *switchable;
    // Starting preview is refused for a node whose camera is off or that cannot be reached.
    // Stopping skips both checks.
    if (enabled && node.cameraOff) {
        _log("Cannot start preview for " + node.name + ": its camera is switched off on the device.");
        co_return;
    }
    if (enabled && !_canSendRemoteCommand(node)) {
        _log("Cannot start preview for " + node.name + ": node is unreachable.");
        co_return;
    }
    const std::string key = inFlightKey(nodeId, enabled);
    // A second identical request made while one is in flight returns at once.
    if (!_previewInFlight.insert(key).second)
        co_return;
    QPointer<LocalCameraViewModel> self(this);
    // nodes collects the planned changes and is published at the end. others is a fixed copy to
    // loop over, because nodes is changed inside the loop.
    RemoteNodeMap nodes = state().remoteNodes;
    const RemoteNodeMap others = nodes;
    if (enabled) {
        // Keeps a single previewing remote node: before enabling, preview is stopped on every
        // other reachable node that has it on. Any failed stop ends the call with the in-flight
        // key freed and nothing published.
        for (const LocalCameraNode& other : others) {
            if (other.id == nodeId || !other.previewEnabled || !_canSendRemoteCommand(other))
                continue;
            if (!co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setPreview, "stop preview on", other,
                                                 std::string(), false)) {
                if (self)
                    _previewInFlight.erase(key);
                co_return;
            }
            nodes.findMutable(other.id)->previewEnabled = false;
        }
    }
    if (!co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setPreview, "set preview for", node, std::string(),
                                         enabled)) {
        if (self)
            _previewInFlight.erase(key);
        co_return;
    }
    // If the view model went away during the send, nothing is left to update.
    if (!self)
        co_return;
    // The node may have dropped out of the copied map; in that case only the other fields are
    // published.
    if (LocalCameraNode* target = nodes.findMutable(nodeId))
        target->previewEnabled = enabled;
    const LocalCameraVmState& after = state();
    _publish(after.copyWith({
        .localPreviewEnabled = enabled && !after.localLiveEnabled ? false : after.localPreviewEnabled,
        .remoteNodes = nodes,
        .selectedNodeId = nodeId,
    }));
    _previewInFlight.erase(key);
}

// Same structure as setRemotePreview, except that live on a node also forces its preview on and
// takes over the program.
QCoro::Task<> LocalCameraViewModel::setRemoteLive(std::string nodeId, bool enabled)
{
    if (state().isLocalMainNodeId(nodeId)) {
        co_await _setLocalMainLive(enabled);
        co_return;
    }
    const std::optional<LocalCameraNode> switchable =
        _switchablePairedNode(nodeId, enabled, "live", &LocalCameraNode::liveEnabled);
    if (!switchable)
        co_return;
    const LocalCameraNode node = *switchable;
    if (enabled && node.cameraOff) {
        _log("Cannot go live for " + node.name + ": its camera is switched off on the device.");
        co_return;
    }
    // Going live also needs a reachable node whose active camera passes canWatchCamera.
    if (enabled && (!_canSendRemoteCommand(node) || !canWatchCamera(node.activeCamera()))) {
        _log("Cannot go live for " + node.name + ": active camera has no stream URL.");
        co_return;
    }
    const std::string key = inFlightKey(nodeId, enabled);
    if (!_liveInFlight.insert(key).second)
        co_return;
    QPointer<LocalCameraViewModel> self(this);
    // Both loops read start, the state before any command, so the preview pass sees each node's
    // original preview flag even after the live pass has changed nodes.
    const RemoteNodeMap start = state().remoteNodes;
    RemoteNodeMap nodes = start;
    if (enabled) {
        // First stops live on every other paired, reachable node, then stops preview on every
        // other reachable node. Any failure ends the call with the key freed.
        for (const LocalCameraNode& other : start) {
            if (other.id == nodeId || !other.liveEnabled || !other.isPaired || !_canSendRemoteCommand(other))
                continue;
            if (!co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setLive, "stop live on", other, std::string(),
                                                 false)) {
                if (self)
                    _liveInFlight.erase(key);
                co_return;
            }
            nodes.findMutable(other.id)->liveEnabled = false;
        }
        for (const LocalCameraNode& other : start) {
            if (other.id == nodeId || !other.previewEnabled || !_canSendRemoteCommand(other))
                continue;
            if (!co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setPreview, "stop preview on", other,
                                                 std::string(), false)) {
                if (self)
                    _liveInFlight.erase(key);
                co_return;
            }
            nodes.findMutable(other.id)->previewEnabled = false;
        }
    }
    if (!co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setLive, "set live for", node, std::string(), enabled)) {
        if (self)
            _liveInFlight.erase(key);
        co_return;
    }
    if (!self)
        co_return;
    // If the node is no longer in the copied map, the key is freed and nothing is published.
    LocalCameraNode* target = nodes.findMutable(nodeId);
    if (!target) {
        if (self)
            _liveInFlight.erase(key);
        co_return;
    }
    // A live node is shown with preview on too, matching the preview switch recorded in
    // _sendRemoteCommandSafe.
    target->liveEnabled = enabled;
    if (enabled)
        target->previewEnabled = true;
    const LocalCameraSource* active = target->activeCamera();
    const LocalCameraVmState& after = state();
    // Stopping live clears the program only when this node held it: with the program on node B,
    // stopping A leaves the program on B.
    const bool leavesProgram = !enabled && after.programNodeId == nodeId;
    // Going live on a remote node turns local preview and live off and puts this node and its
    // active camera on program, or no camera if it has none.
    _publish(after.copyWith({
        .localPreviewEnabled = enabled ? false : after.localPreviewEnabled,
        .localLiveEnabled = enabled ? false : after.localLiveEnabled,
        .remoteNodes = nodes,
        .selectedNodeId = nodeId,
        .programNodeId = enabled ? std::optional<std::string>(nodeId) : (leavesProgram ? std::nullopt : after.programNodeId),
        .programCameraId = enabled ? (active ? std::optional<std::string>(active->id) : std::nullopt)
                                   : (leavesProgram ? std::nullopt : after.programCameraId),
    }));
    _liveInFlight.erase(key);
}

// Mic uses the same gate and in-flight rule but has no camera-off check. Unlike preview and live,
// it persists the result.
QCoro::Task<> LocalCameraViewModel::setRemoteMic(std::string nodeId, bool enabled)
{
    if (state().isLocalMainNodeId(nodeId)) {
        _setLocalMainMic(enabled);
        co_return;
    }
    const std::optional<LocalCameraNode> switchable =
        _switchablePairedNode(nodeId, enabled, "mic", &LocalCameraNode::micEnabled);
    if (!switchable)
        co_return;
    const LocalCameraNode node = *switchable;
    const std::string key = inFlightKey(nodeId, enabled);
    if (!_micInFlight.insert(key).second)
        co_return;
    QPointer<LocalCameraViewModel> self(this);
    if (!co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setMic, "set mic for", node, std::string(), enabled)) {
        if (self)
            _micInFlight.erase(key);
        co_return;
    }
    if (!self)
        co_return;
    RemoteNodeMap nodes = state().remoteNodes;
    if (LocalCameraNode* target = nodes.findMutable(nodeId))
        target->micEnabled = enabled;
    _publish(state().copyWith({.remoteNodes = nodes, .selectedNodeId = nodeId}));
    _persist();
    _micInFlight.erase(key);
}

// The local main node and unknown or unpaired nodes are ignored, and a node whose camera is
// already off returns without sending.
QCoro::Task<> LocalCameraViewModel::setRemoteCameraOff(std::string nodeId)
{
    const LocalCameraNode* found = _controllablePairedNode(nodeId);
    if (!found || state().isLocalMainNodeId(nodeId))
        co_return;
    const LocalCameraNode node = *found;
    if (!state().isTransportRunning) {
        _log("Cannot turn camera off for " + node.name + ": transport is offline.");
        co_return;
    }
    if (node.cameraOff)
        co_return;
    if (!_isFresh(node)) {
        _log("Cannot turn camera off for " + node.name + ": node is stale.");
        co_return;
    }
    if (!node.hasPairToken()) {
        _log("Cannot control " + node.name + ": pair token is missing.");
        co_return;
    }
    QPointer<LocalCameraViewModel> self(this);
    if (!co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setCameraOff, "turn camera off on", node,
                                         std::string(), true))
        co_return;
    if (!self)
        co_return;
    // On success, the node is marked off and its preview and live flags are cleared in state; the
    // program fields are left as they are.
    RemoteNodeMap nodes = state().remoteNodes;
    if (LocalCameraNode* target = nodes.findMutable(nodeId)) {
        target->cameraOff = true;
        target->previewEnabled = false;
        target->liveEnabled = false;
    }
    _publish(state().copyWith({.remoteNodes = nodes, .selectedNodeId = nodeId}));
    _persist();
}

// Unpairing is best effort. When the node can be reached, preview, live and mic are stopped if on,
// then an unpair is sent, and every result is ignored. The pairing is forgotten locally whenever
// the call gets past the self and disposal check.
QCoro::Task<> LocalCameraViewModel::unpairRemoteNode(std::string nodeId)
{
    const LocalCameraNode* found = _controllablePairedNode(nodeId);
    if (!found || state().isLocalMainNodeId(nodeId))
        co_return;
    const LocalCameraNode node = *found;
    QPointer<LocalCameraViewModel> self(this);
    if (state().isTransportRunning && _canSendRemoteCommand(node)) {
        if (node.previewEnabled)
            co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setPreview, "stop preview on", node, std::string(),
                                            false);
        // self is checked before each further send, because the view model may have been destroyed
        // during the previous await.
        if (self && node.liveEnabled)
            co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setLive, "stop live on", node, std::string(), false);
        if (self && node.micEnabled)
            co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setMic, "stop mic on", node, std::string(), false);
        if (self)
            co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::unpair, "unpair", node);
    }
    if (!self || _disposed)
        co_return;
    const LocalCameraVmState& after = state();
    RemoteNodeMap nodes = after.remoteNodes;
    if (LocalCameraNode* target = nodes.findMutable(nodeId))
        target->forgetPairing();
    // Selection and program are cleared only when they pointed at this node; the node's pending
    // switch-off entry is dropped as well.
    const bool wasProgram = after.programNodeId == nodeId;
    _untoldSwitchOffs.erase(nodeId);
    _publish(after.copyWith({
        .remoteNodes = nodes,
        .selectedNodeId = after.selectedNodeId == nodeId ? std::nullopt : after.selectedNodeId,
        .programNodeId = wasProgram ? std::nullopt : after.programNodeId,
        .programCameraId = wasProgram ? std::nullopt : after.programCameraId,
    }));
    _persist();
    _log("Unpaired " + node.name + ".");
}

// No-op when the own node is missing, is already in the requested state, or when enabling while
// the camera is off.
QCoro::Task<> LocalCameraViewModel::_setLocalMainPreview(bool enabled)
{
    const std::optional<LocalCameraNode> own = state().localMainNode();
    if (!own || own->previewEnabled == enabled || (enabled && state().localCameraOff))
        co_return;
    QPointer<LocalCameraViewModel> self(this);
    RemoteNodeMap nodes = state().remoteNodes;
    const RemoteNodeMap others = nodes;
    // Before enabling, preview is stopped on every reachable remote node; a failed stop ends the
    // call with local preview unchanged. Remote live is not touched here.
    if (enabled) {
        for (const LocalCameraNode& other : others) {
            if (!other.previewEnabled || !_canSendRemoteCommand(other))
                continue;
            if (!co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setPreview, "stop preview on", other,
                                                 std::string(), false))
                co_return;
            nodes.findMutable(other.id)->previewEnabled = false;
        }
    }
    if (!self)
        co_return;
    // Publishes the local flag together with the updated remote map, then persists and syncs the
    // transport snapshot.
    _publish(state().copyWith({.localPreviewEnabled = enabled, .remoteNodes = nodes, .selectedNodeId = own->id}));
    _persist();
    _syncTransportSnapshot();
}

// Going live locally is refused when the camera is off or when the active camera fails
// canWatchCamera.
QCoro::Task<> LocalCameraViewModel::_setLocalMainLive(bool enabled)
{
    const std::optional<LocalCameraNode> own = state().localMainNode();
    if (!own || own->liveEnabled == enabled)
        co_return;
    if (enabled && state().localCameraOff) {
        _log("Cannot go live: the camera is switched off. Turn it on first.");
        co_return;
    }
    if (enabled && !canWatchCamera(own->activeCamera())) {
        _log("Cannot go live for " + own->name + ": active camera is missing.");
        co_return;
    }
    QPointer<LocalCameraViewModel> self(this);
    RemoteNodeMap nodes = state().remoteNodes;
    const RemoteNodeMap others = nodes;
    if (enabled) {
        // Other nodes are filtered on paired, fresh and token, with no check on the transport. For
        // each, live is stopped first and then preview; any failure ends the call before local
        // state changes.
        for (const LocalCameraNode& other : others) {
            if (!other.isPaired || !_isFresh(other) || !other.hasPairToken())
                continue;
            if (other.liveEnabled) {
                if (!co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setLive, "stop live on", other,
                                                     std::string(), false))
                    co_return;
                nodes.findMutable(other.id)->liveEnabled = false;
            }
            if (other.previewEnabled) {
                if (!co_await _sendRemoteCommandSafe(LocalCameraRemoteCommand::setPreview, "stop preview on", other,
                                                     std::string(), false))
                    co_return;
                nodes.findMutable(other.id)->previewEnabled = false;
            }
        }
    }
    if (!self)
        co_return;
    const LocalCameraVmState& after = state();
    const LocalCameraSource* active = after.localActiveCamera();
    // Going live also turns local preview on and puts the own node and its active camera on
    // program. Stopping clears the program only when the own node held it.
    const bool leavesProgram = !enabled && after.isLocalMainNodeId(after.programNodeId);
    _publish(after.copyWith({
        .localPreviewEnabled = enabled ? true : after.localPreviewEnabled,
        .localLiveEnabled = enabled,
        .remoteNodes = nodes,
        .selectedNodeId = own->id,
        .programNodeId = enabled ? std::optional<std::string>(own->id) : (leavesProgram ? std::nullopt : after.programNodeId),
        .programCameraId = enabled ? (active ? std::optional<std::string>(active->id) : std::nullopt)
                                   : (leavesProgram ? std::nullopt : after.programCameraId),
    }));
    _persist();
    _syncTransportSnapshot();
}

// Synchronous: publishes the new flag, then passes the old value to _notifyLocalMicIfChanged so
// the change can be compared.
void LocalCameraViewModel::_setLocalMainMic(bool enabled)
{
    const std::optional<LocalCameraNode> own = state().localMainNode();
    if (!own || own->micEnabled == enabled)
        return;
    const bool wasMicEnabled = state().localMicEnabled;
    _publish(state().copyWith({.localMicEnabled = enabled, .selectedNodeId = own->id}));
    _notifyLocalMicIfChanged(wasMicEnabled);
    _persist();
    _syncTransportSnapshot();
}

// Turning the camera off clears local preview and live and drops the program if the own node held
// it. Turning it back on sets preview on and leaves live as it was.
void LocalCameraViewModel::setLocalMainCameraOff(bool off)
{
    _afterLoad([this, off]() {
        const LocalCameraVmState& current = state();
        if (current.localCameraOff == off)
            return;
        const bool leavesProgram = off && current.isLocalMainNodeId(current.programNodeId);
        _publish(current.copyWith({
            .localPreviewEnabled = !off,
            .localLiveEnabled = off ? false : current.localLiveEnabled,
            .localCameraOff = off,
            .programNodeId = leavesProgram ? std::nullopt : current.programNodeId,
            .programCameraId = leavesProgram ? std::nullopt : current.programCameraId,
        }));
        _persist();
        _syncTransportSnapshot();
        _log(off ? "Camera turned off." : "Camera turned back on.");
    });
}

}  // namespace vlm::app

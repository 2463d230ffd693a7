// What the camera view model does with the LAN's events and its 3 s tick: nodes heard by a
// Main, their ages, the selection and program kept off lost nodes, and the connectivity flags.
#include "viewmodels/camera/local_camera_view_model.h"

#include "models/camera/camera_text.h"
#include "services/lan/lan_message_reader.h"
#include "viewmodels/camera/quick_preset_rules.h"

#include <QHostAddress>
#include <QPointer>

#include <algorithm>

namespace vlm::app {

namespace {

// A token that is present but empty counts as none. Nodes without one are the unpaired nodes that
// the limit and the prune may remove.
bool hasToken(const LocalCameraNode& node)
{
    return node.pairToken && !node.pairToken->empty();
}

// Merges the lambdas into one callable, so std::visit picks the handler by the event's alternative
// type.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

}  // namespace

void LocalCameraViewModel::_onTransportEvent(const LocalCameraLanEvent& event)
{
    // Events that arrive after dispose are dropped.
    if (_disposed)
        return;
    std::visit(Overloaded{
                   [this](const LocalCameraTransportError& error) { _onTransportError(error); },
                   [this](const LocalCameraSweepDiagnostic& diagnostic) { _log(diagnostic.text.toStdString()); },
                   [this](const LocalCameraNodeSeen& seen) { _handleNodeSeen(seen.node); },
                   [this](const LocalCameraControllerSeen& seen) { _handleControllerSeen(seen); },
                   [this](const LocalCameraPairRequestReceived& request) { _handlePairRequest(request); },
                   [this](const LocalCameraPairResponseReceived& response) { _handlePairResponse(response); },
                   [this](const LocalCameraJoinRequestReceived& request) { _handleJoinRequest(request); },
                   [this](const LocalCameraCommandReceived& command) { _handleCommand(command); },
                   [this](const LocalCameraNodeStatusReceived& status) { _handleNodeStatus(status); },
               },
               event);
}

void LocalCameraViewModel::_onTransportError(const LocalCameraTransportError& error)
{
    // This is read before publishing, so a restart is scheduled only when the error stopped a
    // running transport, and errors from an already stopped one queue nothing.
    const bool wasRunning = state().isTransportRunning;
    _publish(state().copyWith({.isTransportRunning = false, .lastError = error.message.toStdString()}));
    _log(error.message.toStdString());
    if (wasRunning)
        _scheduleTransportRestart(_transportGeneration);
}

bool LocalCameraViewModel::_isLocalMainNodeId(const std::optional<std::string>& id) const
{
    // An absent or empty id never matches, even when the local node id is empty.
    return id && !id->empty() && *id == state().localNodeId;
}

void LocalCameraViewModel::_handleNodeSeen(LocalCameraNode node)
{
    const LocalCameraVmState& current = state();
    // Only a Main keeps a node list. A hello with no id or with this device's own id is ignored.
    if (current.role != LocalCameraRole::main || node.id.empty() || node.id == current.localNodeId)
        return;
    // Ages are measured on this device's own clock from the moment the hello is handled.
    node.lastSeenMs = _now();
    // Shown as plain text, never longer than the LAN's name limit.
    node.name = LanMessageReader::cutNetworkName(node.name);
    if (node.pairedControllerName)
        node.pairedControllerName = LanMessageReader::cutNetworkName(*node.pairedControllerName);
    for (LocalCameraSource& camera : node.cameras)
        camera.name = LanMessageReader::cutNetworkName(camera.name);

    const LocalCameraNode* known = current.remoteNodes.find(node.id);
    // Anyone can send a hello with a paired node's id: only a token-verified node status
    // may move a paired node, so a hello from elsewhere is not that node speaking.
    if (known && hasToken(*known) && known->address != node.address)
        return;
    // A hello never carries a token and never pairs. Of a node this Main holds a token for it
    // only tells that the node is there and, naming this Main or none, that the pairing this
    // Main restored stands: its name, flags and cameras come in the node statuses that prove
    // the token, so a hello sent in its name changes none of them.
    if (known && hasToken(*known)) {
        // A hello naming no controller, or this Main, confirms the pairing. One naming another
        // Main leaves isPaired as stored rather than clearing it.
        const bool claimsThisMain = !node.pairedControllerId || node.pairedControllerId->empty()
            || *node.pairedControllerId == current.localNodeId;
        // Built from the stored node, so only the age and this Main's own id and name can differ
        // from it.
        LocalCameraNode heard = *known;
        heard.lastSeenMs = node.lastSeenMs;
        heard.isPaired = known->isPaired || claimsThisMain;
        heard.pairedControllerId = current.localNodeId;
        heard.pairedControllerName = current.localNodeName;
        // If the heard node with its old age equals the stored node, only lastSeenMs moved. Such a
        // hello publishes nothing until kHeardRefreshMs has passed since the stored age, so steady
        // hellos do not redraw the screens.
        LocalCameraNode unaged = heard;
        unaged.lastSeenMs = known->lastSeenMs;
        const bool isOnlyHeardAgain = unaged == *known && heard.lastSeenMs - known->lastSeenMs < kHeardRefreshMs;
        if (!isOnlyHeardAgain)
            _upsertRemoteNode(heard);
        // A paired node that was lost with preview or live on had them cleared here without being
        // told, so hearing it paired again is when _tellSwitchedOff runs.
        if (heard.isPaired && _untoldSwitchOffs.count(heard.id))
            _tellSwitchedOff(heard.id);
        return;
    }
    // Whatever pairing fields the hello claims are dropped, and the node is stored as unpaired.
    node.isPaired = false;
    node.pairToken = std::nullopt;
    node.pairedControllerId = std::nullopt;
    node.pairedControllerName = std::nullopt;
    _admitUnpairedHello(node);
}

// At most one hello per pacer turn is applied at once. The rest wait in _heldHellos for the timer
// started below.
void LocalCameraViewModel::_admitUnpairedHello(const LocalCameraNode& node)
{
    const auto held = std::find_if(_heldHellos.begin(), _heldHellos.end(),
                                   [&node](const LocalCameraNode& entry) { return entry.id == node.id; });
    // A node that is already waiting keeps its place, and its newer hello replaces the held one.
    if (held != _heldHellos.end()) {
        *held = node;
        return;
    }
    // While hellos wait, a new one waits too even if a turn is free, so it cannot be applied ahead
    // of those held before it.
    if (_heldHellos.empty() && _helloPacer.takeTurn(_now())) {
        _upsertRemoteNode(node);
        return;
    }
    // More ids than the list keeps would only push each other out: the newest stay.
    if (_heldHellos.size() == kUnpairedNodeLimit)
        _heldHellos.erase(_heldHellos.begin());
    _heldHellos.push_back(node);
    // The timer is started only when idle, so later hellos do not restart the pending apply.
    if (!_heldHelloTimer.isActive())
        _heldHelloTimer.start();
}

void LocalCameraViewModel::_applyHeldHellos()
{
    // The list is taken out first, so it is empty on every path, including the early returns.
    std::vector<LocalCameraNode> heard = std::exchange(_heldHellos, {});
    // Hellos held across a change away from the Main role are discarded.
    if (_disposed || heard.empty() || state().role != LocalCameraRole::main)
        return;
    // A node paired since its hello was held keeps what its pairing gave it.
    std::erase_if(heard, [this](const LocalCameraNode& node) {
        const LocalCameraNode* known = state().remoteNodes.find(node.id);
        return known && hasToken(*known);
    });
    // All remaining hellos go into one upsert, giving one publish and at most one save.
    if (!heard.empty())
        _upsertRemoteNodes(heard);
}

void LocalCameraViewModel::_handleControllerSeen(const LocalCameraControllerSeen& seen)
{
    const LocalCameraVmState& current = state();
    const std::string controllerId = seen.controllerId.toStdString();
    // Only a node listens for its Main, and its own pings are ignored.
    if (current.role != LocalCameraRole::node || controllerId == current.localNodeId)
        return;
    // This is recorded for any controller, paired or not. The connectivity hint reads it to judge
    // whether a Main is nearby.
    _lastControllerSeenMs = _now();
    _confirmController(seen.controllerId, seen.pairToken);
    // A node started again with its saved pairing knows its Main only by the token it issued: a
    // ping that carries it tells where the Main is, before any command does.
    const bool isPairedMain = current.pairedControllerId == controllerId && current.pairedControllerToken
        && !current.pairedControllerToken->empty() && seen.pairToken.toStdString() == *current.pairedControllerToken;
    // Nothing is pushed when the paired Main's endpoint is unchanged, so repeated pings cost no
    // transport update.
    if (!isPairedMain || (_controllerAddress == seen.address && _controllerPort == seen.port))
        return;
    _setControllerEndpoint(seen.address, seen.port);
    _pushTransportSnapshot();
}

namespace {

// The node as a save writes it.
LocalCameraNode savedForm(LocalCameraNode node)
{
    // Clearing the live-only fields makes saved-form comparisons ignore age, the pairing flag and
    // the preview and live switches.
    node.isPaired = false;
    node.previewEnabled = false;
    node.liveEnabled = false;
    node.lastSeenMs = 0;
    return node;
}

// Slots compare by identity elsewhere; here what they hold decides.
bool holdTheSame(const std::vector<LocalCameraQuickPreset>& a, const std::vector<LocalCameraQuickPreset>& b)
{
    // std::equal over both ranges also returns false when the lengths differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& left, const auto& right) {
        return left.index == right.index && left.nodeId == right.nodeId && left.cameraId == right.cameraId;
    });
}

}  // namespace

void LocalCameraViewModel::_upsertRemoteNode(const LocalCameraNode& node)
{
    _upsertRemoteNodes({node});
}

void LocalCameraViewModel::_upsertRemoteNodes(const std::vector<LocalCameraNode>& heard)
{
    const LocalCameraVmState& current = state();
    // Works on a copy and publishes once at the end, whatever the number of hellos.
    RemoteNodeMap nodes = current.remoteNodes;
    // Only the nodes this Main holds a token for are saved.
    bool changesSaved = false;
    for (const LocalCameraNode& node : heard) {
        const LocalCameraNode* known = nodes.find(node.id);
        // A node counts as saved if it carries a token now or the stored one did.
        const bool isSaved = hasToken(node) || (known && hasToken(*known));
        // A new saved node, or one whose saved form differs, needs a save. An age change alone
        // does not.
        changesSaved = changesSaved || (isSaved && (!known || savedForm(*known) != savedForm(node)));
        const bool isNew = known == nullptr;
        nodes.upsert(node);
        // Only an added node can push the unpaired count over the limit, so eviction runs just
        // then.
        if (!isNew)
            continue;
        // Unpaired nodes beyond the limit: the one heard longest ago goes first.
        const auto unpairedCount = [&nodes]() {
            return static_cast<std::size_t>(
                std::count_if(nodes.begin(), nodes.end(), [](const auto& entry) { return !hasToken(entry); }));
        };
        // Each pass evicts the unpaired node heard longest ago, never the one just added. If no
        // other unpaired node is left, the loop stops over the limit.
        while (unpairedCount() > kUnpairedNodeLimit) {
            const LocalCameraNode* oldest = nullptr;
            for (const LocalCameraNode& entry : nodes) {
                if (!hasToken(entry) && entry.id != node.id && (!oldest || entry.lastSeenMs < oldest->lastSeenMs))
                    oldest = &entry;
            }
            if (!oldest)
                break;
            // The id is copied because oldest points into the map being erased from.
            nodes.erase(std::string(oldest->id));
        }
    }
    // A selection that is unset, or whose node is gone, moves to the last node heard. The local
    // Main's own id stays selected.
    std::optional<std::string> selection = current.selectedNodeId;
    if (!(selection && nodes.contains(*selection)) && !_isLocalMainNodeId(selection) && !heard.empty())
        selection = heard.back().id;
    // Program is dropped only when it names a remote node that is no longer listed, for instance
    // one just evicted.
    const bool keepsProgram = !current.programNodeId || _isLocalMainNodeId(current.programNodeId)
        || nodes.contains(*current.programNodeId);
    // Slots are rechecked against the updated list, and any change in what they hold counts as a
    // saved change.
    const auto quickPresets = _sanitized(current, _now(), nodes);
    changesSaved = changesSaved || selection != current.selectedNodeId || !holdTheSame(quickPresets, current.quickPresets);
    _publish(current.copyWith({
        .remoteNodes = nodes,
        .selectedNodeId = selection,
        .programNodeId = keepsProgram ? current.programNodeId : std::nullopt,
        .programCameraId = keepsProgram ? current.programCameraId : std::nullopt,
        .quickPresets = quickPresets,
    }));
    // A hello that changes nothing saved must not rewrite the preferences file.
    if (changesSaved)
        _persist();
}

// Takes the node list as an argument, so slots can be checked against a list that is not yet
// published.
std::vector<LocalCameraQuickPreset> LocalCameraViewModel::_sanitized(const LocalCameraVmState& current,
                                                                     std::int64_t atMs,
                                                                     const RemoteNodeMap& nodes) const
{
    return sanitizeQuickPresets(current.localCameras, current.localNodeId, atMs, current.quickPresets, nodes);
}

// With an id, forgets that node's pairing timers, address and pending mark. With none, forgets all
// of them.
void LocalCameraViewModel::_clearPairingState(const std::optional<std::string>& nodeId)
{
    if (_disposed)
        return;
    if (nodeId) {
        _pairingTimeouts.cancel(*nodeId);
        _pairingRetries.cancel(*nodeId);
        _pairingAddresses.erase(*nodeId);
    } else {
        _pairingTimeouts.clear();
        _pairingRetries.clear();
        _pairingAddresses.clear();
    }
    std::set<std::string> pending = state().pendingPairingNodeIds;
    // Publishes only when a pending id was actually removed, so clearing a node with no pairing
    // under way redraws nothing.
    const bool changes = nodeId ? pending.erase(*nodeId) > 0 : !pending.empty();
    if (!nodeId)
        pending.clear();
    if (changes)
        _publish(state().copyWith({.pendingPairingNodeIds = std::move(pending)}));
}

// Runs on each tick in this order: refresh the hint, let a paired node greet its Main, ping every
// listed node, then on a Main with a running transport drop or switch off nodes not heard within
// kLostAgeMs.
void LocalCameraViewModel::_pruneStaleNodes()
{
    if (_disposed)
        return;
    _reconcileConnectivityHint();
    const std::int64_t now = _now();
    const LocalCameraVmState& current = state();
    if (current.role == LocalCameraRole::node && current.pairedControllerId && _controllerAddress && _controllerPort != 0)
        _transport.sendHello(*_controllerAddress, _controllerPort);
    // Outside the Main role, or with no nodes, no pairing can be pending, so everything is
    // cleared.
    if (current.role != LocalCameraRole::main || current.remoteNodes.empty()) {
        _clearPairingState();
        return;
    }
    for (const LocalCameraNode& node : current.remoteNodes) {
        if (!node.id.empty() && node.id == current.localNodeId)
            continue;
        const QString address = QString::fromStdString(node.address);
        // Nodes whose address does not parse get no ping. A paired node's ping carries its token,
        // and others carry an empty one.
        if (!address.isEmpty() && !QHostAddress(address).isNull())
            _transport.sendPing(address, static_cast<quint16>(node.controlPort),
                                node.hasPairToken() ? QString::fromStdString(*node.pairToken) : QString());
    }
    // Loss is judged only while the transport runs, since a stopped transport hears no hellos and
    // every node would age out.
    if (!current.isTransportRunning)
        return;

    std::set<std::string> lostIds;
    for (const LocalCameraNode& node : current.remoteNodes) {
        // Example: a node heard at 10000 is lost at 10000 + kLostAgeMs + 1, but not at exactly
        // 10000 + kLostAgeMs.
        if (now - node.lastSeenMs > kLostAgeMs)
            lostIds.insert(node.id);
    }
    for (const std::string& id : lostIds)
        _clearPairingState(id);

    // State is read again because _clearPairingState may have published.
    const LocalCameraVmState& cleared = state();
    RemoteNodeMap nodes = cleared.remoteNodes;
    bool hasChanged = false;
    for (const std::string& id : lostIds) {
        LocalCameraNode* node = nodes.findMutable(id);
        if (!node)
            continue;
        // A lost unpaired node is removed. A lost paired one stays, since it is saved, but its
        // preview and live are turned off here and it is marked to be told later.
        if (!hasToken(*node)) {
            nodes.erase(id);
            hasChanged = true;
        } else if (node->previewEnabled || node->liveEnabled) {
            node->previewEnabled = false;
            node->liveEnabled = false;
            _untoldSwitchOffs.insert(id);
            hasChanged = true;
        }
    }
    // A node whose freshness differs between the published nowMs and now needs a publish even if
    // nothing else changed, so that the published time moves on.
    const bool hasCrossed = std::any_of(nodes.begin(), nodes.end(), [&](const LocalCameraNode& node) {
        return isNodeFresh(node, now) != isNodeFresh(node, cleared.nowMs);
    });
    const auto isStillThere = [&](const std::optional<std::string>& id) {
        // A lost id counts as gone even while it stays listed as a paired node.
        return _isLocalMainNodeId(id) || (id && nodes.contains(*id) && !lostIds.count(*id));
    };
    std::optional<std::string> selection = cleared.selectedNodeId;
    if (!isStillThere(selection)) {
        selection.reset();
        // Falls back to the first listed node that is not lost, or to none.
        for (const LocalCameraNode& node : nodes) {
            if (!lostIds.count(node.id)) {
                selection = node.id;
                break;
            }
        }
    }
    const bool keepsProgram = !cleared.programNodeId || isStillThere(cleared.programNodeId);
    // Nothing is published when no node was removed or switched off, none crossed freshness, and
    // both selection and program stand.
    if (!hasChanged && !hasCrossed && selection == cleared.selectedNodeId && keepsProgram)
        return;

    std::set<std::string> pending = cleared.pendingPairingNodeIds;
    for (const std::string& id : lostIds)
        pending.erase(id);
    const auto quickPresets = _sanitized(cleared, now, nodes);
    // A slot emptied because its node went stale is emptied in the saved list too.
    const bool emptiesSlots = !holdTheSame(quickPresets, cleared.quickPresets);
    _publish(cleared.copyWith({
        .remoteNodes = nodes,
        .selectedNodeId = selection,
        .programNodeId = keepsProgram ? cleared.programNodeId : std::nullopt,
        .programCameraId = keepsProgram ? cleared.programCameraId : std::nullopt,
        .pendingPairingNodeIds = pending,
        .quickPresets = quickPresets,
        .nowMs = now,
    }));
    // Saves when a node was removed or switched off, or a slot was emptied. A crossing or a
    // selection move alone is not saved.
    if (hasChanged || emptiesSlots)
        _persist();
}

void LocalCameraViewModel::_reconcileConnectivityHint()
{
    const LocalCameraVmState& current = state();
    const std::int64_t now = _now();
    // A Main heard within kFreshAgeMs counts as recent. For a node this means a peer even without
    // a pairing.
    const bool isControllerRecent = _lastControllerSeenMs && now - *_lastControllerSeenMs < kFreshAgeMs;
    bool hasPeer = true;
    // A node has a peer while paired or while it has heard a Main recently. A Main has one while
    // any node other than itself is listed. The off role always counts as having one.
    if (current.role == LocalCameraRole::node) {
        hasPeer = current.pairedControllerId.has_value() || isControllerRecent;
    } else if (current.role == LocalCameraRole::main) {
        hasPeer = std::any_of(current.remoteNodes.begin(), current.remoteNodes.end(),
                              [&](const auto& node) { return node.id != current.localNodeId; });
    }
    bool isHintVisible = false;
    // The hint shows only after kNoPeerHintDelayMs without a peer, counted from the first tick
    // that found none. Any peer, a stopped transport or the off role resets the count.
    if (!current.isTransportRunning || current.role == LocalCameraRole::off || hasPeer) {
        _noPeerSinceMs.reset();
    } else {
        if (!_noPeerSinceMs)
            _noPeerSinceMs = now;
        isHintVisible = now - *_noPeerSinceMs >= kNoPeerHintDelayMs;
    }
    // True when a Main was heard recently but this node holds no pairing.
    const bool isSeenUnpaired =
        current.role == LocalCameraRole::node && isControllerRecent && !current.pairedControllerId.has_value();
    // Publishes only when either flag changes.
    if (isHintVisible != current.connectivityHintVisible || isSeenUnpaired != current.controllerSeenUnpaired)
        _publish(current.copyWith({.connectivityHintVisible = isHintVisible, .controllerSeenUnpaired = isSeenUnpaired}));
}

QCoro::Task<> LocalCameraViewModel::refreshDiscovery()
{
    // Only a Main refreshes discovery.
    if (_disposed || state().role != LocalCameraRole::main)
        co_return;
    if (!state().isTransportRunning) {
        _log("Cannot refresh discovery: transport is offline.");
        co_return;
    }
    // The guard shows whether the view model was destroyed during the await, so nothing is logged
    // through a dead object.
    QPointer<LocalCameraViewModel> self(this);
    co_await _transport.requestDiscovery();
    if (self && !_disposed)
        _log("Discovery ping sent.");
}

}  // namespace vlm::app

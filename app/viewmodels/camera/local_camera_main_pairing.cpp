// Pairing as a Main: by a node's code, by ticket, by approval, by a camera's join request;
// the answers, the retries and the time-outs. Nothing pairs without this Main's user.
#include "viewmodels/camera/local_camera_view_model.h"

#include "models/camera/camera_text.h"
#include "services/lan/lan_message_reader.h"
#include "viewmodels/camera/quick_preset_rules.h"

#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>

namespace vlm::app {

namespace {

// Names from the network are plain text of bounded length wherever they are shown.
LocalCameraNode withPlainNames(LocalCameraNode node)
{
    // Only the node name, the optional paired controller name and each camera name are cut. Other
    // fields, such as the address, pass through unchanged.
    node.name = LanMessageReader::cutNetworkName(node.name);
    if (node.pairedControllerName)
        node.pairedControllerName = LanMessageReader::cutNetworkName(*node.pairedControllerName);
    for (LocalCameraSource& camera : node.cameras)
        camera.name = LanMessageReader::cutNetworkName(camera.name);
    return node;
}

}  // namespace

std::string LocalCameraViewModel::newJoinToken()
{
    // Four 32-bit words from the system random source give 16 bytes, which hex encoding turns into
    // a 32-character token.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex().toStdString();
}

void LocalCameraViewModel::ensureJoinToken()
{
    // Runs through _afterLoad. A token that already exists is kept, and a new one is published
    // only when the stored token is empty, so repeated calls do not rotate it.
    _afterLoad([this]() {
        if (state().joinToken.empty())
            _publish(state().copyWith({.joinToken = newJoinToken()}));
    });
}

QCoro::Task<bool> LocalCameraViewModel::pairWithNode(std::string nodeId, std::string code)
{
    // Only the code is trimmed here. The node id is passed on as given and must match a key of
    // remoteNodes.
    co_return co_await _requestPairing(std::move(nodeId), trimmed(code));
}

QCoro::Task<bool> LocalCameraViewModel::_requestPairing(std::string nodeId, std::string code)
{
    // The checks run in order and the first failure returns false. Each failure logs a line,
    // except disposal and an unknown node id, which return silently.
    const LocalCameraVmState& current = state();
    if (_disposed)
        co_return false;
    if (current.role != LocalCameraRole::main) {
        _log("Cannot pair with node: this device is not in main mode.");
        co_return false;
    }
    if (!current.isTransportRunning) {
        _log("Cannot pair with node: transport is offline.");
        co_return false;
    }
    const LocalCameraNode* known = current.remoteNodes.find(nodeId);
    if (!known)
        co_return false;
    const LocalCameraNode node = *known;
    if (!_isFresh(node)) {
        _log("Cannot pair with " + node.name + ": node is stale.");
        co_return false;
    }
    if (current.pendingPairingNodeIds.count(nodeId)) {
        _log("Cannot pair with " + node.name + ": pairing already in progress.");
        co_return false;
    }
    if (!isSixDigits(code)) {
        _log("Cannot pair with " + node.name + ": pairing code must be 6 digits.");
        co_return false;
    }
    if (trimmed(node.address).empty()) {
        _log("Cannot pair with " + node.name + ": node address is missing.");
        co_return false;
    }
    // A hello names its own port: pair requests still go only to the LAN service's.
    if (node.controlPort != protocol::lan::kControlPort
        || !PairingAddress::isPairable(trimmed(node.address), _environment.localSubnets())) {
        _log("Cannot pair with " + node.name + ": " + trimmed(node.address) + " is not one device's LAN address.");
        co_return false;
    }
    // Marking the node pending before the send blocks a second request for it (checked above) and
    // lets _outstandingAttempt accept the answer. The timeout is armed alongside it, so an
    // unanswered request ends after kPairingTimeoutMs.
    std::set<std::string> pending = current.pendingPairingNodeIds;
    pending.insert(nodeId);
    _publish(current.copyWith({.pendingPairingNodeIds = pending}));
    _armPairingTimeout(nodeId);
    // For attempts that have no ticket host, _handlePairResponse compares the answering node's
    // address with this recorded address.
    _pairingAddresses[nodeId] = trimmed(node.address);
    const QString nonce = QString::fromStdString(_pairingAttempts.startNode(nodeId));

    // The QPointer detects destruction of the view model during the awaited send. After the
    // co_await, self and _disposed are checked before any member is touched.
    QPointer<LocalCameraViewModel> self(this);
    const QString controllerId = QString::fromStdString(state().localNodeId);
    const QString controllerName = QString::fromStdString(state().localNodeName);
    const std::optional<QString> error =
        co_await _transport.sendPairRequest(controllerId, controllerName, node, QString::fromStdString(code), {}, nonce);
    if (!self || _disposed)
        co_return false;
    // A failed send undoes everything set up above: both timers, the pending mark and the nonce.
    // The node can then be paired again at once.
    if (error) {
        _pairingTimeouts.cancel(nodeId);
        _pairingRetries.cancel(nodeId);
        _clearPairingState(nodeId);
        _pairingAttempts.dropNode(nodeId);
        _log("Cannot pair with " + node.name + ": " + error->toStdString());
        co_return false;
    }
    _log("Pair request sent to " + node.name + ".");
    // A repetition is the same request: the answer to any of them echoes the one nonce.
    _pairingRetries.arm(nodeId, kPairingRetryMs, true, [this, nodeId, node, code, controllerId, controllerName, nonce]() {
        if (_disposed || !state().isPairingWithNode(nodeId) || !state().isTransportRunning) {
            _pairingRetries.cancel(nodeId);
            return;
        }
        _transport.sendPairRequest(controllerId, controllerName, node, QString::fromStdString(code), {}, nonce);
    });
    co_return true;
}

void LocalCameraViewModel::_armPairingTimeout(const std::string& nodeId)
{
    // When it fires, it cancels its own timer and the node's retry so neither fires again, then
    // clears the node's pairing state.
    _pairingTimeouts.arm(nodeId, kPairingTimeoutMs, false, [this, nodeId]() {
        if (_disposed)
            return;
        _pairingTimeouts.cancel(nodeId);
        _pairingRetries.cancel(nodeId);
        _clearPairingState(nodeId);
        _log("Pairing with node timed out: " + nodeId);
    });
}

// A ticket may lack a node id or a code. An empty code is accepted and sends a request the node
// must approve, while a non-empty code must be six digits.
QCoro::Task<bool> LocalCameraViewModel::pairWithTicket(LocalCameraPairingTicket ticket)
{
    if (_disposed)
        co_return false;
    const std::string host = trimmed(ticket.host);
    const std::string code = trimmed(ticket.pairingCode);
    if (state().role != LocalCameraRole::main) {
        _log("Cannot pair: this device is not in main mode.");
        co_return false;
    }
    if (!state().isTransportRunning) {
        _log("Cannot pair: transport is offline.");
        co_return false;
    }
    if (host.empty()) {
        _log("Cannot pair: ticket has no address.");
        co_return false;
    }
    if (!code.empty() && !isSixDigits(code)) {
        _log("Cannot pair: pairing code must be 6 digits.");
        co_return false;
    }
    // A pair request goes to one device's LAN service, never to a subnet or another service.
    if (ticket.port != protocol::lan::kControlPort || !PairingAddress::isPairable(host, _environment.localSubnets())) {
        _log("Cannot pair: " + host + " is not one device's LAN address.");
        co_return false;
    }
    // The node is built only from the ticket. Its name falls back to the host string when the
    // ticket's cut name is empty.
    LocalCameraNode node;
    node.id = trimmed(ticket.nodeId);
    const std::string name = LanMessageReader::cutNetworkName(trimmed(ticket.name));
    node.name = name.empty() ? host : name;
    node.address = host;
    node.controlPort = ticket.port;
    node.lastSeenMs = _now();

    // Ticket attempts are keyed by host, because the node id may be unknown. The pending mark, the
    // timeout, the retry and the nonce all use that host.
    _pendingTicketHosts.insert(host);
    _armTicketTimeout(host);
    const QString nonce = QString::fromStdString(_pairingAttempts.startTicket(host, node.id));
    // With a node id, the attempt is also tracked per node: the node joins pendingPairingNodeIds
    // and gets its own timeout. _ticketHostsByNodeId lets a response for that node find and drop
    // the ticket host.
    if (!node.id.empty()) {
        _ticketHostsByNodeId[node.id] = host;
        _armPairingTimeout(node.id);
        std::set<std::string> pending = state().pendingPairingNodeIds;
        pending.insert(node.id);
        _publish(state().copyWith({.pendingPairingNodeIds = pending}));
    }
    QPointer<LocalCameraViewModel> self(this);
    const QString controllerId = QString::fromStdString(state().localNodeId);
    const QString controllerName = QString::fromStdString(state().localNodeName);
    const std::optional<QString> error =
        co_await _transport.sendPairRequest(controllerId, controllerName, node, QString::fromStdString(code), {}, nonce);
    if (!self || _disposed)
        co_return false;
    if (error) {
        _dropTicketHost(host);
        // Undone at once, so the node does not show as pairing for nothing.
        if (!node.id.empty() && _ticketHostsByNodeId[node.id] == host) {
            _ticketHostsByNodeId.erase(node.id);
            _pairingTimeouts.cancel(node.id);
            _clearPairingState(node.id);
        }
        _log("Cannot pair with " + host + ": " + error->toStdString());
        co_return false;
    }
    _log(code.empty() ? "Pair request sent to " + host + " — waiting for the node to approve."
                      : "Pair request sent to " + host + ".");
    // This retry stops when the host is no longer pending or the transport is down. After disposal
    // it returns without sending.
    _ticketRetries.arm(host, kPairingRetryMs, true, [this, host, node, code, controllerId, controllerName, nonce]() {
        if (_disposed)
            return;
        if (!_pendingTicketHosts.count(host) || !state().isTransportRunning) {
            _ticketRetries.cancel(host);
            return;
        }
        _transport.sendPairRequest(controllerId, controllerName, node, QString::fromStdString(code), {}, nonce);
    });
    co_return true;
}

void LocalCameraViewModel::_armTicketTimeout(const std::string& host)
{
    // The timers are cancelled before the disposal check. The log line appears only when the host
    // was still pending, so a host removed earlier times out silently.
    _ticketTimeouts.arm(host, kPairingTimeoutMs, false, [this, host]() {
        _ticketTimeouts.cancel(host);
        _ticketRetries.cancel(host);
        if (_disposed)
            return;
        _pairingAttempts.dropTicket(host);
        if (_pendingTicketHosts.erase(host) > 0)
            _log("Pairing timed out for " + host + ".");
    });
}

// Removes every trace of a ticket attempt by host: the pending mark, the nonce and both timers.
// Per-node state set up by pairWithTicket is left to the caller.
void LocalCameraViewModel::_dropTicketHost(const std::string& host)
{
    _pendingTicketHosts.erase(host);
    _pairingAttempts.dropTicket(host);
    _ticketTimeouts.cancel(host);
    _ticketRetries.cancel(host);
}

// Goes through the ticket path with no code, so the node must approve. The blank-address check
// here gives a message that names the node.
QCoro::Task<bool> LocalCameraViewModel::pairWithDiscoveredNode(std::string nodeId)
{
    const LocalCameraNode* known = state().remoteNodes.find(nodeId);
    if (!known) {
        _log("Cannot pair: node not found.");
        co_return false;
    }
    if (isBlank(known->address)) {
        _log("Cannot pair with " + known->name + ": node address is missing.");
        co_return false;
    }
    LocalCameraPairingTicket ticket;
    ticket.host = trimmed(known->address);
    ticket.port = known->controlPort;
    ticket.nodeId = known->id;
    ticket.name = known->name;
    co_return co_await pairWithTicket(ticket);
}

void LocalCameraViewModel::_handleJoinRequest(const LocalCameraJoinRequestReceived& request)
{
    const LocalCameraVmState& current = state();
    // Only a Main addressed by its own id reacts, and a request that claims this device's own id
    // is dropped.
    if (current.role != LocalCameraRole::main || request.targetControllerId.toStdString() != current.localNodeId
        || request.node.id == current.localNodeId)
        return;
    const std::string token = request.joinToken.toStdString();
    // An empty token never matches, even when the stored joinToken is also empty.
    const bool isRight = !token.empty() && token == current.joinToken;
    // While the guard is locked, even the right token is ignored and is not counted. Only wrong
    // tokens are recorded against the guard.
    if (_joinTokenGuard.isLocked()) {
        _logCodeLockout();
        _log("Ignored a join request with an invalid token.");
        return;
    }
    if (!isRight) {
        _joinTokenGuard.recordWrong();
        _log("Ignored a join request with an invalid token.");
        return;
    }
    // The request carries the node's own pairing code, so the ticket pairs without waiting for
    // approval. pairWithTicket still applies its port and address checks, and its task is not
    // awaited.
    const LocalCameraNode node = withPlainNames(request.node);
    _log("Camera \"" + node.name + "\" scanned the join code.");
    LocalCameraPairingTicket ticket;
    ticket.host = node.address;
    ticket.port = node.controlPort;
    ticket.pairingCode = request.pairingCode.toStdString();
    ticket.nodeId = node.id;
    ticket.name = node.name;
    pairWithTicket(ticket);
}

void LocalCameraViewModel::_logCodeLockout()
{
    _log("Refused a pairing code: too many wrong codes; pairing is locked for a minute.");
}

// Returns the attempt for a nonce only while it is pending. A node attempt (empty host) needs its
// node in pendingPairingNodeIds, and a ticket attempt needs its host in _pendingTicketHosts.
std::optional<PairingAttempt> LocalCameraViewModel::_outstandingAttempt(const std::string& nonce) const
{
    const std::optional<PairingAttempt> attempt = _pairingAttempts.find(nonce);
    if (!attempt)
        return std::nullopt;
    // An attempt that timed out or failed is over, whatever answer comes late.
    const bool isOutstanding = attempt->host.empty() ? state().pendingPairingNodeIds.count(attempt->nodeId) > 0
                                                     : _pendingTicketHosts.count(attempt->host) > 0;
    return isOutstanding ? attempt : std::nullopt;
}

void LocalCameraViewModel::_handlePairResponse(const LocalCameraPairResponseReceived& response)
{
    const LocalCameraVmState& current = state();
    if (current.role != LocalCameraRole::main || response.targetControllerId.toStdString() != current.localNodeId
        || response.node.id == current.localNodeId)
        return;
    const LocalCameraNode reported = withPlainNames(response.node);
    const std::string& nodeId = reported.id;
    const std::optional<PairingAttempt> attempt = _outstandingAttempt(response.nonce.toStdString());
    const auto asked = _pairingAddresses.find(nodeId);
    // Only an answer to a request in progress, from where it was sent, may hand this Main a token.
    const bool isFromAsked = attempt
        && (attempt->host.empty() ? asked != _pairingAddresses.end() && asked->second == reported.address
                                  : _pendingTicketHosts.count(reported.address) > 0
                                      || (!attempt->nodeId.empty() && attempt->nodeId == nodeId));
    if (!isFromAsked) {
        _log("Ignoring unexpected pair response from " + reported.name + ".");
        return;
    }
    // A pairing started for one node pairs only that node, whoever answers it.
    if (!attempt->nodeId.empty() && attempt->nodeId != nodeId) {
        _log("Ignoring pair response from " + reported.name + ": it answers for another node (" + nodeId + ").");
        return;
    }
    // Taken before the upsert below, so the later checks compare against what this Main held
    // before the reply.
    const std::optional<LocalCameraNode> known = current.remoteNodes.find(nodeId)
        ? std::optional<LocalCameraNode>(*current.remoteNodes.find(nodeId))
        : std::nullopt;
    // All bookkeeping for the attempt is torn down before the reply is judged. Even a refused or
    // failed reply ends the attempt and stops its retries.
    if (!attempt->host.empty())
        _dropTicketHost(attempt->host);
    // If the same node was also being paired through a ticket at a different host, that host's
    // attempt is dropped too.
    if (const auto byId = _ticketHostsByNodeId.find(nodeId); byId != _ticketHostsByNodeId.end()) {
        if (byId->second != reported.address)
            _dropTicketHost(byId->second);
        _ticketHostsByNodeId.erase(byId);
    }
    _pairingAttempts.dropNode(nodeId);
    _pairingTimeouts.cancel(nodeId);
    _pairingRetries.cancel(nodeId);
    _clearPairingState(nodeId);

    // An acceptance that carries no token counts as a failure.
    const bool isAccepted = response.accepted && !response.pairToken.isEmpty();
    // A node this Main holds is re-paired through Unpair: no answer takes its token away.
    if (known && known->hasPairToken() && !(isAccepted && response.pairToken.toStdString() == *known->pairToken)) {
        _log("Refused pair response from " + reported.name + ": this Main already holds a pairing with " + nodeId
             + ".");
        return;
    }
    // The reported node replaces the held one. On rejection its token is cleared, so a node that
    // held no token before is stored unpaired.
    LocalCameraNode merged = reported;
    merged.isPaired = isAccepted;
    if (isAccepted) {
        merged.pairedControllerId = state().localNodeId;
        merged.pairedControllerName = state().localNodeName;
        merged.pairToken = response.pairToken.toStdString();
    } else {
        merged.pairToken.reset();
    }
    merged.lastSeenMs = _now();
    // A pairing this Main started takes the node's word for its switches.
    _untoldSwitchOffs.erase(nodeId);
    _upsertRemoteNode(merged);
    if (isAccepted) {
        // The node holds the pairing only once this Main proves it has the token.
        _transport.sendPing(QString::fromStdString(merged.address), static_cast<quint16>(merged.controlPort),
                            response.pairToken);
        const LocalCameraVmState& after = state();
        const LocalCameraSource* active = merged.activeCamera();
        // The newly paired node becomes selected. If it reports live, it takes program with its
        // active camera; otherwise the current program stays.
        _publish(after.copyWith({
            .selectedNodeId = nodeId,
            .programNodeId = merged.liveEnabled ? std::optional<std::string>(nodeId) : after.programNodeId,
            .programCameraId = merged.liveEnabled && active ? std::optional<std::string>(active->id) : after.programCameraId,
        }));
        _persist();
        // The active camera is re-selected only when the node is new or its active camera differs
        // from the one held. A node that is not live gets its preview turned on.
        if (active && (!known || known->activeCameraId != active->id))
            selectRemoteCamera(nodeId, active->id);
        if (!merged.liveEnabled)
            setRemotePreview(nodeId, true);
        _log("Paired with " + merged.name + ".");
    } else {
        _log("Pairing failed for " + merged.name + ": " + LanMessageReader::cutNetworkName(response.message.toStdString()));
    }
}

}  // namespace vlm::app

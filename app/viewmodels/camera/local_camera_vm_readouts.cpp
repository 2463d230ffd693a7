// What the camera screens read off the state: the Main's own node, the selection, the node list.
#include "viewmodels/camera/local_camera_vm_state.h"

#include <algorithm>

namespace vlm::app {

// An empty id never matches, so an unset localNodeId cannot make an absent selection look like the
// own node.
bool LocalCameraVmState::isLocalMainNodeId(const std::optional<std::string>& id) const
{
    return role == LocalCameraRole::main && id && !id->empty() && *id == localNodeId;
}

std::optional<LocalCameraNode> LocalCameraVmState::localMainNode() const
{
    // Rebuilt on each call from the local fields; it is absent in any role other than main, and
    // also without an id or without local cameras.
    if (role != LocalCameraRole::main || localNodeId.empty() || localCameras.empty())
        return std::nullopt;
    LocalCameraNode node;
    node.id = localNodeId;
    node.name = localNodeName;
    node.cameras = localCameras;
    const LocalCameraSource* active = localActiveCamera();
    node.activeCameraId = active ? std::optional<std::string>(active->id) : std::nullopt;
    // The node is marked as paired to itself under the fixed token, so paired-node checks accept
    // it without a stored pairing.
    node.isPaired = true;
    node.pairedControllerId = localNodeId;
    node.pairedControllerName = localNodeName;
    node.pairToken = kLocalMainNodeToken;
    node.previewEnabled = localPreviewEnabled;
    node.liveEnabled = localLiveEnabled;
    node.micEnabled = localMicEnabled;
    node.cameraOff = localCameraOff;
    // Stamping it with nowMs gives it an age of 0 on every read, so it never looks stale or lost.
    node.lastSeenMs = nowMs;
    return node;
}

std::optional<LocalCameraNode> LocalCameraVmState::selectedNode() const
{
    if (!selectedNodeId)
        return std::nullopt;
    // The own node is checked first, so a remote entry that carries the local id is never what the
    // selection returns.
    if (isLocalMainNodeId(selectedNodeId))
        return localMainNode();
    const LocalCameraNode* node = remoteNodes.find(*selectedNodeId);
    return node ? std::optional<LocalCameraNode>(*node) : std::nullopt;
}

std::optional<LocalCameraSource> LocalCameraVmState::selectedRemoteCamera() const
{
    const std::optional<LocalCameraNode> node = selectedNode();
    const LocalCameraSource* camera = node ? node->activeCamera() : nullptr;
    return camera ? std::optional<LocalCameraSource>(*camera) : std::nullopt;
}

std::vector<LocalCameraNode> LocalCameraVmState::visibleNodes() const
{
    const std::optional<LocalCameraNode> own = localMainNode();
    std::vector<LocalCameraNode> nodes;
    for (const LocalCameraNode& node : remoteNodes) {
        // A remote entry with the own node's id is skipped so it is not listed twice; with no own
        // node, every remote node is kept.
        if (!own || node.id != own->id)
            nodes.push_back(node);
    }
    std::sort(nodes.begin(), nodes.end(), [](const LocalCameraNode& a, const LocalCameraNode& b) {
        return a.address != b.address ? a.address < b.address : a.id < b.id;
    });
    if (own)
        nodes.insert(nodes.begin(), *own);
    return nodes;
}

int LocalCameraVmState::pairedNodeCount() const
{
    const auto paired = std::count_if(remoteNodes.begin(), remoteNodes.end(), [this](const LocalCameraNode& node) {
        // A remote entry with localNodeId is left out in every role, and the own node is then
        // counted once through localMainNode.
        return node.isPaired && node.id != localNodeId;
    });
    return static_cast<int>(paired) + (localMainNode() ? 1 : 0);
}

std::optional<LocalCameraPairingTicket> LocalCameraVmState::localPairingTicket() const
{
    // The code is copied as it stands, so a ticket can carry an empty pairing code.
    if (localAddress.empty())
        return std::nullopt;
    LocalCameraPairingTicket ticket;
    ticket.host = localAddress;
    ticket.pairingCode = pairingCode;
    ticket.nodeId = localNodeId;
    ticket.name = localNodeName;
    return ticket;
}

std::optional<ControllerJoinTicket> LocalCameraVmState::controllerJoinTicket() const
{
    if (role != LocalCameraRole::main || localAddress.empty() || joinToken.empty())
        return std::nullopt;
    ControllerJoinTicket ticket;
    ticket.host = localAddress;
    ticket.nodeId = localNodeId;
    ticket.name = localNodeName;
    ticket.token = joinToken;
    return ticket;
}

}  // namespace vlm::app

// What the live console reads off the state about program, preview, quick slots and layout cells.
#include "viewmodels/camera/local_camera_vm_state.h"

#include "models/camera/scene_library_rules.h"

namespace vlm::app {

namespace {

// Returns a copy of the first camera on the node with this id, or nullopt.
std::optional<LocalCameraSource> cameraWithId(const LocalCameraNode& node, const std::string& cameraId)
{
    for (const LocalCameraSource& camera : node.cameras) {
        if (camera.id == cameraId)
            return camera;
    }
    return std::nullopt;
}

// Returns nullopt when there is no node or the node has no active camera.
std::optional<LocalCameraSource> activeCameraOf(const std::optional<LocalCameraNode>& node)
{
    const LocalCameraSource* camera = node ? node->activeCamera() : nullptr;
    return camera ? std::optional<LocalCameraSource>(*camera) : std::nullopt;
}

}  // namespace

// Builds the whole slot list on each call. An out-of-range index returns an empty preset that
// carries the asked index, rather than nothing.
LocalCameraQuickPreset LocalCameraVmState::presetSlot(int index) const
{
    const std::vector<LocalCameraQuickPreset> slotList = presetSlots();
    if (index >= 0 && static_cast<std::size_t>(index) < slotList.size())
        return slotList[static_cast<std::size_t>(index)];
    return LocalCameraQuickPreset{index, {}, {}};
}

// The local Main's id resolves to the local Main node. Any other id is looked up among the remote
// nodes, and an unknown id gives nullopt.
std::optional<LocalCameraNode> LocalCameraVmState::programNode() const
{
    if (!programNodeId)
        return std::nullopt;
    if (isLocalMainNodeId(programNodeId))
        return localMainNode();
    const LocalCameraNode* node = remoteNodes.find(*programNodeId);
    return node ? std::optional<LocalCameraNode>(*node) : std::nullopt;
}

// Falls back to the node's active camera when programCameraId is unset or no longer on that node.
std::optional<LocalCameraSource> LocalCameraVmState::programCamera() const
{
    const std::optional<LocalCameraNode> node = programNode();
    if (!node)
        return std::nullopt;
    if (programCameraId) {
        if (auto camera = cameraWithId(*node, *programCameraId))
            return camera;
    }
    return activeCameraOf(node);
}

// Prefers the selected node when it previews without being live, then the first visible node that
// does so, and otherwise the selected node as it is.
std::optional<LocalCameraNode> LocalCameraVmState::previewNode() const
{
    const std::optional<LocalCameraNode> selected = selectedNode();
    if (selected && selected->previewEnabled && !selected->liveEnabled)
        return selected;
    for (const LocalCameraNode& node : visibleNodes()) {
        if (node.previewEnabled && !node.liveEnabled)
            return node;
    }
    return selected;
}

std::optional<LocalCameraSource> LocalCameraVmState::previewCamera() const
{
    return activeCameraOf(previewNode());
}

std::optional<ProgramLayoutSlot> LocalCameraVmState::programLayoutSlot(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= programLayoutSlots.size())
        return std::nullopt;
    return programLayoutSlots[static_cast<std::size_t>(index)];
}

std::optional<LocalCameraNode> LocalCameraVmState::layoutSlotNode(int index) const
{
    const std::optional<ProgramLayoutSlot> slot = programLayoutSlot(index);
    if (!slot)
        return std::nullopt;
    if (isLocalMainNodeId(slot->nodeId))
        return localMainNode();
    const LocalCameraNode* node = remoteNodes.find(slot->nodeId);
    return node ? std::optional<LocalCameraNode>(*node) : std::nullopt;
}

// Unlike programCamera, there is no fallback to the active camera, so a missing camera id gives
// nullopt.
std::optional<LocalCameraSource> LocalCameraVmState::layoutSlotCamera(int index) const
{
    const std::optional<ProgramLayoutSlot> slot = programLayoutSlot(index);
    const std::optional<LocalCameraNode> node = layoutSlotNode(index);
    if (!slot || !node)
        return std::nullopt;
    return cameraWithId(*node, slot->cameraId);
}

int LocalCameraVmState::programLayoutExtraSlots() const
{
    return vlm::app::programLayoutExtraSlots(programLayoutMode);
}

}  // namespace vlm::app

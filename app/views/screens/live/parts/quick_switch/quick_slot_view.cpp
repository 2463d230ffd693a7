/*
 * Derives a QuickSlotView for one slot index from a state snapshot. The slot's trimmed ids are
 * resolved first to a node (this device's main node or a remote one), then to a camera on that
 * node. The view then gets its preview and program state. Role, reachability and camera ability
 * are combined into the flags that decide what a tile offers. quickSlotView calls the helpers in
 * this order because each step needs the node found before it.
 */
#include "views/screens/live/parts/quick_switch/quick_slot_view.h"

#include "l10n/app_localizations.h"
#include "viewmodels/camera/quick_preset_rules.h"

namespace vlm::app {
namespace {

std::string slotId(const std::optional<std::string>& id)
{
    // An absent id becomes an empty string, which both lookups treat as unassigned.
    return id ? QString::fromStdString(*id).trimmed().toStdString() : std::string();
}

}  // namespace

std::optional<LocalCameraNode> quickPresetNode(const LocalCameraVmState& state, const LocalCameraQuickPreset& slot)
{
    const std::string nodeId = slotId(slot.nodeId);
    if (nodeId.empty())
        return std::nullopt;
    // This device's node comes from localMainNode, not from remoteNodes.
    if (state.isLocalMainNodeId(nodeId))
        return state.localMainNode();
    if (const LocalCameraNode* node = state.remoteNodes.find(nodeId))
        return *node;
    return std::nullopt;
}

std::optional<LocalCameraSource> quickPresetCamera(const LocalCameraQuickPreset& slot,
                                                   const std::optional<LocalCameraNode>& node)
{
    const std::string cameraId = slotId(slot.cameraId);
    // No node means no camera even if a camera id is set, so a slot whose node is gone shows as
    // unconfigured.
    if (cameraId.empty() || !node)
        return std::nullopt;
    for (const LocalCameraSource& camera : node->cameras) {
        if (camera.id == cameraId)
            return camera;
    }
    return std::nullopt;
}

bool isQuickPresetLive(const LocalCameraVmState& state, const LocalCameraNode& node, const LocalCameraSource& camera)
{
    const std::optional<LocalCameraSource> programCamera = state.programCamera();
    // Both node and camera must match: the same camera id on another node is not live.
    return state.programNodeId == node.id && programCamera && programCamera->id == camera.id;
}

bool isQuickPresetPreviewing(const LocalCameraVmState& state, const LocalCameraNode& node,
                             const LocalCameraSource& camera)
{
    // For this device, preview comes from its own flags. A remote camera counts only if its node
    // is the preview node, has preview on and is not live, and the camera is that node's active
    // one.
    if (state.isLocalMainNodeId(node.id)) {
        const LocalCameraSource* active = state.localActiveCamera();
        return state.localPreviewEnabled && active && active->id == camera.id;
    }
    const std::optional<LocalCameraNode> preview = state.previewNode();
    if (!preview || preview->id != node.id || !preview->previewEnabled || node.liveEnabled)
        return false;
    const LocalCameraSource* active = preview->activeCamera();
    return active && active->id == camera.id;
}

bool canUseQuickPresetNode(const LocalCameraVmState& state, const LocalCameraNode& node)
{
    if (state.isLocalMainNodeId(node.id))
        return true;
    return state.isTransportRunning && isNodeFresh(node, state.nowMs) && node.isPaired;
}

QuickSlotView quickSlotView(const LocalCameraVmState& state, int index)
{
    QuickSlotView view;
    view.index = index;
    const LocalCameraQuickPreset slot = state.presetSlot(index);
    view.node = quickPresetNode(state, slot);
    view.camera = quickPresetCamera(slot, view.node);
    view.isConfigured = view.node && view.camera;
    view.isLocal = view.node && state.isLocalMainNodeId(view.node->id);
    if (view.node)
        view.nodeLabel = view.isLocal ? AppLocalizations::copy(QStringLiteral("Main camera"), QStringLiteral("กล้องหลัก"))
                                      : QString::fromStdString(view.node->name);
    if (view.isConfigured) {
        view.isPreviewing = isQuickPresetPreviewing(state, *view.node, *view.camera);
        view.isLive = isQuickPresetLive(state, *view.node, *view.camera);
    }
    const bool isMain = state.role == LocalCameraRole::main;
    // Outside the Main role nothing is usable. In Main, an empty slot and this device's node are
    // usable, and a remote node needs canUseQuickPresetNode.
    view.isUsable = isMain && (!view.isConfigured || view.isLocal || canUseQuickPresetNode(state, *view.node));
    // view.camera is dereferenced only after isConfigured has short-circuited.
    view.canGoLive = view.isConfigured && view.isUsable && view.camera->canProduceVideo();
    // A cut to a node that cannot be reached would only be refused in the log.
    view.canCut = view.isConfigured && view.isPreviewing && isMain && view.isUsable;
    // At least two slots must exist and the slot must be neither previewing nor live; with a
    // single slot, Remove is never offered.
    view.isRemovable = state.presetSlots().size() >= 2 && !view.isPreviewing && !view.isLive;
    // Its age moves with every hello; the flags above have read it.
    if (view.node)
        view.node->lastSeenMs = 0;
    return view;
}

}  // namespace vlm::app

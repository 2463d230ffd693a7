/*
 * Reduces one view-model state to the nodes and cameras the card's monitors show and its buttons
 * address. from reads the selected, program and preview nodes, decides whether a preview is
 * running, then picks the preview tile's content and each button's target from those values.
 */
#include "views/screens/camera/output/selected_output_targets.h"

#include "viewmodels/camera/local_camera_vm_state.h"

namespace vlm::app {

namespace {

// Copies the active camera out, so the result does not point into the node; no node or no active
// camera gives nullopt.
std::optional<LocalCameraSource> activeCameraOf(const std::optional<LocalCameraNode>& node)
{
    const LocalCameraSource* camera = node ? node->activeCamera() : nullptr;
    return camera ? std::optional(*camera) : std::nullopt;
}

}  // namespace

SelectedOutputTargets SelectedOutputTargets::from(const LocalCameraVmState& state)
{
    SelectedOutputTargets targets;
    targets.selectedNode = state.selectedNode();
    targets.programNode = state.programNode();
    targets.programCamera = state.programCamera();
    const std::optional<LocalCameraNode> previewNode = state.previewNode();
    // A node that previews while also live does not count as previewing.
    targets.previewing = previewNode && previewNode->previewEnabled && !previewNode->liveEnabled;
    const bool selectedIsLive = targets.selectedNode && targets.selectedNode->liveEnabled;
    if (targets.previewing) {
        targets.previewTileNode = previewNode;
        targets.previewCamera = activeCameraOf(previewNode);
    } else {
        // A live selected node is kept out of the preview tile, which then stays empty.
        if (targets.selectedNode && !selectedIsLive)
            targets.previewTileNode = targets.selectedNode;
        // With no node selected, the tile can still get the selected remote camera while
        // previewTileNode stays empty.
        if (!selectedIsLive)
            targets.previewCamera = state.selectedRemoteCamera();
    }
    targets.programLive = targets.programNode && targets.programNode->liveEnabled;
    targets.previewTarget = targets.previewing ? targets.previewTileNode : targets.selectedNode;
    targets.liveTarget = targets.programLive ? targets.programNode : targets.selectedNode;
    // The first present of selected, preview tile and program node gets the mic.
    targets.micTarget = targets.selectedNode       ? targets.selectedNode
                        : targets.previewTileNode ? targets.previewTileNode
                                                  : targets.programNode;
    return targets;
}

}  // namespace vlm::app

/*
 * Decides whether a node can be commanded, refusing stale or absent nodes first, then accepting
 * the local entry before checking remote pairing.
 */
#include "views/screens/camera/output/camera_control_rules.h"

#include "viewmodels/camera/local_camera_vm_state.h"

namespace vlm::app {

bool canControlNode(const LocalCameraVmState& state, const std::optional<LocalCameraNode>& node)
{
    if (!node || !isNodeFresh(*node, state.nowMs))
        return false;
    if (state.isLocalMainNodeId(node->id))
        return true;
    return state.isTransportRunning && node->isPaired && node->hasPairToken();
}

}  // namespace vlm::app

/*
 * A single boolean test. The local main node passes before any freshness or transport check.
 */
#include "views/screens/live/parts/multiview/can_control.h"

#include "viewmodels/camera/local_camera_vm_state.h"

namespace vlm::app {

bool canControl(const LocalCameraVmState& state, const LocalCameraNode& node)
{
    if (state.isLocalMainNodeId(node.id))
        return true;
    return node.isPaired && state.isTransportRunning && isNodeFresh(node, state.nowMs);
}

}  // namespace vlm::app

#include "views/screens/camera/output/camera_control_rules.h"

#include "models/camera/camera_text.h"
#include "viewmodels/camera/local_camera_vm_state.h"

namespace vlm::app {

bool isStale(long long nowMs, long long lastSeenMs)
{
    return nowMs - lastSeenMs > kFreshnessMs;
}

bool canControlNode(const LocalCameraVmState& state, const std::optional<LocalCameraNode>& node)
{
    if (!node || isStale(state.nowMs, node->lastSeenMs))
        return false;
    if (state.isLocalMainNodeId(node->id))
        return true;
    return state.isTransportRunning && node->isPaired && node->hasPairToken();
}

bool canWatchCamera(const LocalCameraSource* camera)
{
    return camera && (camera->kind == LocalCameraSourceKind::deviceCamera || !isBlank(camera->streamUrl));
}

bool canWatchCamera(const std::optional<LocalCameraSource>& camera)
{
    return canWatchCamera(camera ? &*camera : nullptr);
}

}  // namespace vlm::app

/*
 * Filters the camera view model's remote nodes down to those a Main can pair with now, then orders
 * them newest first by lastSeenMs.
 */
#include "views/screens/camera/connect/found_cameras.h"

#include <algorithm>

namespace vlm::app {

std::vector<LocalCameraNode> foundCameras(const LocalCameraVmState& state, std::int64_t nowMs)
{
    std::vector<LocalCameraNode> found;
    for (const LocalCameraNode& node : state.remoteNodes) {
        if (!node.isPaired && !state.isLocalMainNodeId(node.id) && isNodeFresh(node, nowMs))
            found.push_back(node);
    }
    // stable_sort keeps nodes heard at the same millisecond in their remoteNodes order, so the
    // list does not reshuffle between refreshes.
    std::stable_sort(found.begin(), found.end(), [](const LocalCameraNode& a, const LocalCameraNode& b) {
        return a.lastSeenMs > b.lastSeenMs;
    });
    return found;
}

}  // namespace vlm::app

/*
 * Rebuilds the quick-slot list from the saved slots, checking each slot's node and camera against
 * the local cameras or the remote node map. The result's length and each slot's index come from
 * position alone, never from the saved index fields. Any slot that fails a check comes back with
 * an empty node and camera.
 */
#include "viewmodels/camera/quick_preset_rules.h"

#include "models/camera/camera_text.h"

#include <algorithm>

namespace vlm::app {

namespace {

constexpr std::size_t kSlotLimit = 6;

bool hasCamera(const std::vector<LocalCameraSource>& cameras, const std::string& cameraId)
{
    return std::any_of(cameras.begin(), cameras.end(), [&](const auto& camera) { return camera.id == cameraId; });
}

}  // namespace

std::vector<LocalCameraQuickPreset> sanitizeQuickPresets(const std::vector<LocalCameraSource>& localCameras,
                                                         const std::string& localNodeId, std::int64_t nowMs,
                                                         const std::vector<LocalCameraQuickPreset>& slotList,
                                                         const RemoteNodeMap& remoteNodes)
{
    // Example: 0 saved slots give 1 empty slot, 3 give 3, and 9 are cut to the first 6.
    const std::size_t count = slotList.empty() ? 1 : std::clamp<std::size_t>(slotList.size(), 1, kSlotLimit);
    std::vector<LocalCameraQuickPreset> result;
    for (std::size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i);
        LocalCameraQuickPreset empty{index, {}, {}};
        if (i >= slotList.size()) {
            result.push_back(empty);
            continue;
        }
        // Ids are trimmed before matching. An absent id counts as empty, and that empties the
        // slot.
        const std::string nodeId = trimmed(slotList[i].nodeId.value_or(std::string()));
        const std::string cameraId = trimmed(slotList[i].cameraId.value_or(std::string()));
        bool keeps = false;
        if (!nodeId.empty() && !cameraId.empty()) {
            // The local node is checked against localCameras without a freshness test. A remote
            // node must be known, fresh at nowMs and must list the camera.
            if (nodeId == localNodeId) {
                keeps = hasCamera(localCameras, cameraId);
            } else if (const LocalCameraNode* node = remoteNodes.find(nodeId)) {
                keeps = isNodeFresh(*node, nowMs) && hasCamera(node->cameras, cameraId);
            }
        }
        result.push_back(keeps ? LocalCameraQuickPreset{index, nodeId, cameraId} : empty);
    }
    return result;
}

}  // namespace vlm::app

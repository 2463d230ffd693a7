#pragma once

#include "models/camera/local_camera_quick_preset.h"
#include "models/camera/local_camera_source.h"
#include "viewmodels/camera/remote_node_map.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vlm::app {

// The quick slots as they may stand: 1 to 6 slots numbered by position, each keeping its node
// and camera only while that camera exists (a local camera, or one of a node heard within
// the fresh age at nowMs); every other slot is emptied.
std::vector<LocalCameraQuickPreset> sanitizeQuickPresets(const std::vector<LocalCameraSource>& localCameras,
                                                         const std::string& localNodeId, std::int64_t nowMs,
                                                         const std::vector<LocalCameraQuickPreset>& slotList,
                                                         const RemoteNodeMap& remoteNodes);

}  // namespace vlm::app

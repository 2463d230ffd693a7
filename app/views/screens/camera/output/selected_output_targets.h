#pragma once

#include "models/camera/local_camera_node.h"
#include "models/camera/local_camera_source.h"

#include <optional>

namespace vlm::app {

struct LocalCameraVmState;

// Which node each monitor shows and each production button addresses, from one state.
struct SelectedOutputTargets {
    std::optional<LocalCameraNode> selectedNode;
    std::optional<LocalCameraNode> programNode;
    std::optional<LocalCameraSource> programCamera;
    // The preview node previews and is not live.
    bool previewing = false;
    std::optional<LocalCameraNode> previewTileNode;
    std::optional<LocalCameraSource> previewCamera;
    bool programLive = false;
    std::optional<LocalCameraNode> previewTarget;
    std::optional<LocalCameraNode> liveTarget;
    std::optional<LocalCameraNode> micTarget;

    static SelectedOutputTargets from(const LocalCameraVmState& state);
};

}  // namespace vlm::app

#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <QColor>

#include <optional>

namespace vlm::app {

// What a multiview tile shows of its camera, from the published camera state.
struct MultiviewTileFlags {
    bool isLive = false;
    bool isPreview = false;
    bool isSelected = false;
    bool canControl = false;
    bool isLocal = false;
    // The key that cuts the camera, 1 to 9.
    std::optional<int> hotkey;

    bool isActive() const { return isLive || isPreview; }
    // Red live, green preview, purple selected, grey otherwise.
    QColor stateColour() const;

    bool operator==(const MultiviewTileFlags&) const = default;
};

// The flags of the camera in grid cell `cellNumber` (the first camera is cell 1).
MultiviewTileFlags multiviewTileFlags(const LocalCameraVmState& state, const LocalCameraNode& node,
                                      const LocalCameraSource& camera, int cellNumber);

}  // namespace vlm::app

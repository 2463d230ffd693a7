#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <QColor>

#include <optional>
#include <string>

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

// What every tile's flags read of the whole state, read once per publication: each such read
// walks every node, and a wall of many nodes' cameras would repeat it for every tile.
struct MultiviewTileContext {
    // The program camera's id, while the program node is live.
    std::optional<std::string> programCameraId;
    // The node whose active camera is in preview.
    std::optional<std::string> previewNodeId;

    static MultiviewTileContext of(const LocalCameraVmState& state);
};

// The flags of the camera in grid cell `cellNumber` (the first camera is cell 1).
MultiviewTileFlags multiviewTileFlags(const LocalCameraVmState& state, const MultiviewTileContext& context,
                                      const LocalCameraNode& node, const LocalCameraSource& camera, int cellNumber);

}  // namespace vlm::app

#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <QString>

#include <optional>

namespace vlm::app {

// One quick-switch slot as the card shows it: what it points at and what may be done with it.
struct QuickSlotView {
    int index = 0;
    std::optional<LocalCameraNode> node;
    std::optional<LocalCameraSource> camera;
    QString nodeLabel;
    bool isConfigured = false;
    bool isLocal = false;
    bool isPreviewing = false;
    bool isLive = false;
    bool isUsable = false;
    bool canGoLive = false;
    bool canCut = false;
    bool isRemovable = false;

    bool operator==(const QuickSlotView&) const = default;
};

// The node a slot points at: this device's own node, a heard node, or none.
std::optional<LocalCameraNode> quickPresetNode(const LocalCameraVmState& state, const LocalCameraQuickPreset& slot);
std::optional<LocalCameraSource> quickPresetCamera(const LocalCameraQuickPreset& slot,
                                                   const std::optional<LocalCameraNode>& node);
bool isQuickPresetLive(const LocalCameraVmState& state, const LocalCameraNode& node, const LocalCameraSource& camera);
bool isQuickPresetPreviewing(const LocalCameraVmState& state, const LocalCameraNode& node,
                             const LocalCameraSource& camera);
// This device's node always; a remote one while the transport runs, it is paired and fresh.
bool canUseQuickPresetNode(const LocalCameraVmState& state, const LocalCameraNode& node);

QuickSlotView quickSlotView(const LocalCameraVmState& state, int index);

}  // namespace vlm::app

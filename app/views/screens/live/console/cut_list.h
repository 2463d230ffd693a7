#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <QKeyEvent>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace vlm::app {

class LocalCameraViewModel;

// The cameras the number keys cut to, in the multiview's order: the visible nodes (this
// studio's own first), each node's cameras in their stored order.
struct CutEntry {
    LocalCameraNode node;
    LocalCameraSource camera;
};

class CutList {
public:
    static std::vector<CutEntry> of(const LocalCameraVmState& state);
    // The index a main-row digit 1..9 pressed without modifiers cuts to; keypad digits and
    // digits with modifiers cut nothing.
    static std::optional<int> indexOfKey(const QKeyEvent& event);
};

// Puts the camera at index on program and the node live, unless it is there already. An
// index past the list, a node out of control or a camera without a picture does nothing.
QCoro::Task<void> cutFast(LocalCameraViewModel& camera, LocalCameraVmState state, int index);

}  // namespace vlm::app

#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

namespace vlm::app {

// Whether the console may drive the node: this device's own node always; a remote node only
// while it is paired, heard within the fresh age and the LAN transport runs.
bool canControl(const LocalCameraVmState& state, const LocalCameraNode& node);

}  // namespace vlm::app

#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <cstdint>
#include <vector>

namespace vlm::app {

// The cameras a Main can pair with now: unpaired, not this device, heard at most 10,000 ms
// before nowMs (on the camera view model's clock), the most recently heard first.
std::vector<LocalCameraNode> foundCameras(const LocalCameraVmState& state, std::int64_t nowMs);

}  // namespace vlm::app

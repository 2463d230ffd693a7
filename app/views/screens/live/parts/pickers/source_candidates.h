#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <vector>

namespace vlm::app {

// One camera the console can cut to, with its node.
struct SourceCandidate {
    LocalCameraNode node;
    LocalCameraSource camera;
};

// The cameras of the visible nodes, node by node in their order, each node's cameras in their
// stored order: the console's cut list, numbered from 1 by the keys.
std::vector<SourceCandidate> sourceCandidates(const LocalCameraVmState& state);

}  // namespace vlm::app

/*
 * Flattens visible nodes into node-camera pairs, copying the node into each pair; a node with no
 * cameras contributes nothing.
 */
#include "views/screens/live/parts/pickers/source_candidates.h"

namespace vlm::app {

std::vector<SourceCandidate> sourceCandidates(const LocalCameraVmState& state)
{
    std::vector<SourceCandidate> candidates;
    for (const LocalCameraNode& node : state.visibleNodes()) {
        for (const LocalCameraSource& camera : node.cameras)
            candidates.push_back({node, camera});
    }
    return candidates;
}

}  // namespace vlm::app

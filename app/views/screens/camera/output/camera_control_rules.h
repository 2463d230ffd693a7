#pragma once

#include <optional>

namespace vlm::app {

struct LocalCameraNode;
struct LocalCameraVmState;

// Whether a node may be commanded now: fresh (last seen at most 10 s before the state's clock)
// and either this device's own entry or a paired node with a pair token. A remote node also
// needs the LAN transport running, so no button is offered only to be refused.
bool canControlNode(const LocalCameraVmState& state, const std::optional<LocalCameraNode>& node);

}  // namespace vlm::app

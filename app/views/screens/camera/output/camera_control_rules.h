#pragma once

#include <optional>

namespace vlm::app {

struct LocalCameraNode;
struct LocalCameraSource;
struct LocalCameraVmState;

// Whether a node may be commanded now: fresh (last seen at most 10 s before the state's clock)
// and either this device's own entry or a paired node with a pair token. A remote node also
// needs the LAN transport running, so no button is offered only to be refused.
bool canControlNode(const LocalCameraVmState& state, const std::optional<LocalCameraNode>& node);

// Whether the camera has a picture source: a device camera, or a stream address that is not blank.
bool canWatchCamera(const std::optional<LocalCameraSource>& camera);
bool canWatchCamera(const LocalCameraSource* camera);

// A remote node is stale once more than 10 s passed since it was last heard; exactly 10 s is fresh.
inline constexpr long long kFreshnessMs = 10000;
bool isStale(long long nowMs, long long lastSeenMs);

}  // namespace vlm::app

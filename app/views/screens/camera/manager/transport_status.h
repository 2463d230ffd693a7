#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vlm::app {

// Whole seconds until a reconnect, rounded up: 1 ms is one second to go.
std::int64_t reconnectSeconds(std::int64_t reconnectInMs);

// The role card's status line while a role is chosen and the transport is down: the
// countdown, else the error, else "Connecting…". None otherwise.
std::optional<QString> transportStatusLine(LocalCameraRole role, bool isTransportRunning, std::int64_t reconnectInMs,
                                           const std::optional<std::string>& lastError);

}  // namespace vlm::app

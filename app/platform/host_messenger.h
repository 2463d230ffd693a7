#pragma once

namespace vlm::engine {
class BinaryMessenger;
}

namespace vlm::app {

// The messenger the application module received from the host; the process-wide bridges
// are made on it at their first use.
void setHostMessenger(vlm::engine::BinaryMessenger* messenger);
vlm::engine::BinaryMessenger* hostMessenger();

}  // namespace vlm::app

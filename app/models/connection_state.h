#pragma once

namespace vlm::app {

// The state of one broadcast channel's connection as the host reports it.
enum class ConnectionState { idle, connecting, connected, live, reconnecting, error, disconnected };

}  // namespace vlm::app

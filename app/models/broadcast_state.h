#pragma once

namespace vlm::app {

// The application's state of one broadcast channel.
enum class BroadcastState { idle, connecting, reconnecting, live, error };

}  // namespace vlm::app

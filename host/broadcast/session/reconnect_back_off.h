#pragma once

#include <chrono>

namespace vlm {

// The pause before the given reconnect after an encoder exit (attempts counted from 1):
// 2, 4, 8, 16 s, then 30 s for every later one.
std::chrono::seconds reconnectBackOff(int attempts);

// The fixed pause before an unreachable server is probed again.
inline constexpr std::chrono::milliseconds unreachableRetryPause(2000);

}  // namespace vlm

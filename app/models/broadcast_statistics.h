#pragma once

#include <cstdint>

namespace vlm::app {

// The latest statistics of one channel; all zero until the host reports some.
struct BroadcastStatistics {
    double uptimeSeconds = 0.0;
    std::int64_t bytesSent = 0;
    std::int64_t bitrateKbps = 0;
    std::int64_t droppedFrames = 0;

    bool operator==(const BroadcastStatistics&) const = default;
};

}  // namespace vlm::app

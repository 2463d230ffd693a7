#pragma once

#include <QString>

#include <cstdint>

namespace vlm::app {

// One line of the broadcast log, as the host sent it; it does not name its channel.
struct BroadcastLogEntry {
    std::int64_t timestampMs = 0;
    QString message;
    // "INFO", "WARNING" or "ERROR".
    QString severity;

    bool operator==(const BroadcastLogEntry&) const = default;
};

}  // namespace vlm::app

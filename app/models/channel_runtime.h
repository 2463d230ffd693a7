#pragma once

#include "models/broadcast_state.h"
#include "models/broadcast_statistics.h"

#include <QString>

#include <optional>

namespace vlm::app {

// The run-time state of one channel.
struct ChannelRuntime {
    BroadcastState state = BroadcastState::idle;
    BroadcastStatistics statistics;
    // The message of the latest error event; cleared when the channel goes live, starts or stops.
    std::optional<QString> lastError;
    // Why the host is still trying: its newest warning or error for the channel while it
    // connects or reconnects. Cleared when the channel goes live, starts or stops.
    std::optional<QString> retryReason;

    // Stands for every channel that has had no run-time activity: idle, zero statistics, no error.
    static const ChannelRuntime& defaultRuntime();

    // Live, connecting or reconnecting.
    bool isActive() const;

    bool operator==(const ChannelRuntime&) const = default;
};

}  // namespace vlm::app

/*
 * Answers questions about the broadcast view model's state without changing it. The counts and the
 * aggregate state walk every entry in the runtime map, while channel lookups search the channel
 * list linearly by id. A channel with no runtime entry reads as ChannelRuntime::defaultRuntime(),
 * so runtimeOf always returns a reference and callers never check it for null. config and
 * statistics build on the active channel in the same way.
 */
#include "models/broadcast_vm_state.h"

#include <algorithm>

namespace vlm::app {

int BroadcastVmState::liveCount() const
{
    const auto& entries = runtimes.entries();
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const ChannelRuntimeMap::Entry& entry) {
        return entry.second.state == BroadcastState::live;
    }));
}

bool BroadcastVmState::anyLive() const
{
    return liveCount() > 0;
}

bool BroadcastVmState::anyActive() const
{
    const auto& entries = runtimes.entries();
    return std::any_of(entries.begin(), entries.end(),
                       [](const ChannelRuntimeMap::Entry& entry) { return entry.second.isActive(); });
}

BroadcastState BroadcastVmState::aggregateState() const
{
    bool connecting = false;
    bool failed = false;
    // Returns at the first live channel, since live outranks every other state; otherwise it only
    // records whether any channel was connecting or failed. Example: one error and one
    // reconnecting channel give connecting.
    for (const auto& [id, runtime] : runtimes.entries()) {
        switch (runtime.state) {
        case BroadcastState::live:
            return BroadcastState::live;
        case BroadcastState::connecting:
        case BroadcastState::reconnecting:
            connecting = true;
            break;
        case BroadcastState::error:
            failed = true;
            break;
        case BroadcastState::idle:
            break;
        }
    }
    if (connecting)
        return BroadcastState::connecting;
    return failed ? BroadcastState::error : BroadcastState::idle;
}

BroadcastState BroadcastVmState::statusState() const
{
    const BroadcastState aggregate = aggregateState();
    if (aggregate != BroadcastState::connecting)
        return aggregate;
    const auto& entries = runtimes.entries();
    // aggregateState has already folded reconnecting into connecting, and this separates the two
    // again. If the only busy channels are reconnecting, for example two waiting to retry, the
    // result is reconnecting; any fresh connection gives connecting.
    const bool anyConnecting = std::any_of(entries.begin(), entries.end(), [](const ChannelRuntimeMap::Entry& entry) {
        return entry.second.state == BroadcastState::connecting;
    });
    return anyConnecting ? BroadcastState::connecting : BroadcastState::reconnecting;
}

std::optional<QString> BroadcastVmState::retryReason() const
{
    // A copy, because activeRuntime returns by value.
    const ChannelRuntime active = activeRuntime();
    if (active.state == BroadcastState::reconnecting && active.retryReason)
        return active.retryReason;
    for (const BroadcastChannel& channel : channels) {
        // Walks the channel list, not the runtime map, so list order decides the result and
        // entries of removed channels are skipped.
        const ChannelRuntime& runtime = runtimeOf(channel.id);
        if (runtime.state == BroadcastState::reconnecting && runtime.retryReason)
            return runtime.retryReason;
    }
    return std::nullopt;
}

ChannelRuntime BroadcastVmState::activeRuntime() const
{
    // With no active channel, the result is the default runtime.
    if (!activeChannelId)
        return ChannelRuntime::defaultRuntime();
    return runtimeOf(*activeChannelId);
}

const BroadcastChannel* BroadcastVmState::activeChannel() const
{
    return activeChannelId ? findChannel(*activeChannelId) : nullptr;
}

StreamConfig BroadcastVmState::config() const
{
    const BroadcastChannel* channel = activeChannel();
    // Returns a copy of the settings, so the caller can change them without touching the state.
    return channel ? channel->config : StreamConfig{};
}

BroadcastStatistics BroadcastVmState::statistics() const
{
    return activeRuntime().statistics;
}

const BroadcastChannel* BroadcastVmState::findChannel(const QString& channelId) const
{
    const auto found = std::find_if(channels.begin(), channels.end(),
                                    [&channelId](const BroadcastChannel& channel) { return channel.id == channelId; });
    return found == channels.end() ? nullptr : &*found;
}

const ChannelRuntime& BroadcastVmState::runtimeOf(const QString& channelId) const
{
    const ChannelRuntime* runtime = runtimes.find(channelId);
    // A missing id gives the default runtime, so unknown or new channels read as that default.
    return runtime ? *runtime : ChannelRuntime::defaultRuntime();
}

}  // namespace vlm::app

#pragma once

#include "models/channel_runtime.h"

#include <QString>

#include <utility>
#include <vector>

namespace vlm::app {

// Channel id to runtime, in the order the ids were first set: stopping "all" and the
// aggregate follow that order. It may hold ids of channels that were removed since.
class ChannelRuntimeMap {
public:
    using Entry = std::pair<QString, ChannelRuntime>;

    const ChannelRuntime* find(const QString& channelId) const;
    // A new id goes to the end; an existing one keeps its place.
    void set(const QString& channelId, ChannelRuntime runtime);
    void remove(const QString& channelId);

    const std::vector<Entry>& entries() const { return _entries; }
    bool isEmpty() const { return _entries.empty(); }

    bool operator==(const ChannelRuntimeMap&) const = default;

private:
    std::vector<Entry> _entries;
};

}  // namespace vlm::app

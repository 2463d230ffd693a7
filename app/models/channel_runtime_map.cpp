/*
 * Keeps channel runtimes in a vector searched linearly by id, so the order in which ids were first
 * set is preserved.
 */
#include "models/channel_runtime_map.h"

#include <algorithm>

namespace vlm::app {

const ChannelRuntime* ChannelRuntimeMap::find(const QString& channelId) const
{
    // The returned pointer points into the vector, so a later set that adds an id, or any remove,
    // can invalidate it.
    for (const auto& [id, runtime] : _entries) {
        if (id == channelId)
            return &runtime;
    }
    return nullptr;
}

void ChannelRuntimeMap::set(const QString& channelId, ChannelRuntime runtime)
{
    for (auto& [id, existing] : _entries) {
        if (id == channelId) {
            // Replacing in place keeps the entry where it was in the order.
            existing = std::move(runtime);
            return;
        }
    }
    _entries.emplace_back(channelId, std::move(runtime));
}

void ChannelRuntimeMap::remove(const QString& channelId)
{
    // Erases every entry with the id. Set never adds a second entry for an id, so at most one
    // goes.
    std::erase_if(_entries, [&channelId](const Entry& entry) { return entry.first == channelId; });
}

}  // namespace vlm::app

/*
 * Supplies the idle runtime shared by channels that have none of their own, and tells which
 * broadcast states count as active.
 */
#include "models/channel_runtime.h"

namespace vlm::app {

const ChannelRuntime& ChannelRuntime::defaultRuntime()
{
    // Built once on first call and kept for the program's life, so every caller gets the same
    // object.
    static const ChannelRuntime runtime;
    return runtime;
}

bool ChannelRuntime::isActive() const
{
    return state == BroadcastState::live || state == BroadcastState::connecting
           || state == BroadcastState::reconnecting;
}

}  // namespace vlm::app

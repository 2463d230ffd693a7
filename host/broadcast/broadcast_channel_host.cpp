#include "broadcast_channel_host.h"

#include "channels/channel_names.h"

namespace vlm {

BroadcastChannelHost::BroadcastChannelHost(engine::BinaryMessenger& messenger, QObject*)
    : _channels(messenger, channels::kBroadcastMethods, channels::kBroadcastEvents,
                [this](const engine::MethodCall& call, engine::MethodResult& result) { handleMethodCall(call, result); })
{
}

void BroadcastChannelHost::drainEvents() {}

void BroadcastChannelHost::handleMethodCall(const engine::MethodCall&, engine::MethodResult& result)
{
    result.notImplemented();
}

}  // namespace vlm

/*
 * Binds a call handler to one channel and a listen/cancel stream handler to the other, keeping the
 * current listener's sink for sendEvent.
 */
#include "channel_pair_host.h"

namespace vlm {

ChannelPairHost::ChannelPairHost(engine::BinaryMessenger& messenger,
                                 const char* methodChannel,
                                 const char* eventChannel,
                                 engine::MethodCallHandler handler)
    : _methods(messenger, methodChannel), _events(messenger, eventChannel)
{
    _methods.setMethodCallHandler(std::move(handler));
    // A new listen replaces any earlier sink; cancel resets it, so events sent afterwards are
    // dropped.
    _events.setStreamHandler({
        [this](const engine::EncodableValue&, std::unique_ptr<engine::EventSink> sink) { _sink = std::move(sink); },
        [this](const engine::EncodableValue&) { _sink.reset(); },
    });
}

ChannelPairHost::~ChannelPairHost()
{
    _methods.setMethodCallHandler({});
    _events.setStreamHandler({});
}

void ChannelPairHost::sendEvent(const engine::EncodableMap& event)
{
    if (_sink)
        _sink->success(event);
}

}  // namespace vlm

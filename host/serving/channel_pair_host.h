#pragma once

#include "channels/event_channel.h"
#include "channels/method_channel.h"

#include <memory>

namespace vlm {

// The serving side of one method channel and its event channel: dispatches calls to the
// handler and keeps the sink of whoever listens.
class ChannelPairHost {
public:
    ChannelPairHost(engine::BinaryMessenger& messenger,
                    const char* methodChannel,
                    const char* eventChannel,
                    engine::MethodCallHandler handler);
    // Removes the handlers first, so that no call arrives any more.
    ~ChannelPairHost();

    bool hasListener() const { return _sink != nullptr; }
    // Sends when someone listens; otherwise the event is dropped.
    void sendEvent(const engine::EncodableMap& event);

private:
    engine::MethodChannel _methods;
    engine::EventChannel _events;
    std::unique_ptr<engine::EventSink> _sink;
};

}  // namespace vlm

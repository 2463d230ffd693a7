#pragma once

#include "platform/event_stream.h"
#include "platform/payload_map.h"

#include <memory>
#include <string>

namespace vlm::engine {
class BinaryMessenger;
}

namespace vlm::app {

// The stream of one host event channel. Every payload must be a map that `decode` reads.
// Without the native stack or a messenger the stream is silent and never listens.
template <typename Event>
std::unique_ptr<EventStream<Event>> makeHostEventStream(engine::BinaryMessenger* messenger, bool nativeStackReady,
                                                        const std::string& channel,
                                                        Decoded<Event> (*decode)(PayloadMap map))
{
    if (!nativeStackReady || !messenger)
        return std::make_unique<EventStream<Event>>(channel);
    return std::make_unique<EventStream<Event>>(*messenger, channel, [decode](const engine::EncodableValue& payload) {
        auto map = PayloadMap::fromPayload(payload);
        if (!map.value)
            return Decoded<Event>::failure(*map.error);
        return decode(std::move(*map.value));
    });
}

}  // namespace vlm::app

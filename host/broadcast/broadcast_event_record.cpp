/*
 * Turns a pending record into the map sent on the broadcast event channel, picking the fields by
 * kind. Every map carries the event type and the channel id, and each kind has its own event name.
 */
#include "broadcast_event_record.h"

#include "protocol/broadcast_protocol.h"
#include "protocol/channel_names.h"

namespace vlm {

engine::EncodableMap BroadcastEventRecord::toEventMap() const
{
    namespace broadcast = protocol::broadcast;
    using protocol::kEventType;
    switch (kind) {
    case Kind::state:
        return {{kEventType, broadcast::kStateEvent}, {broadcast::kState, state}, {broadcast::kChannelId, channelId}};
    case Kind::stats:
        return {{kEventType, broadcast::kStatsEvent},
                {broadcast::kBitrateKbps, bitrateKbps},
                {broadcast::kUptimeMs, uptimeMs},
                {broadcast::kDroppedFrames, droppedFrames},
                {broadcast::kBytesSent, bytesSent},
                {broadcast::kChannelId, channelId}};
    case Kind::error:
        return {{kEventType, broadcast::kErrorEvent},
                {broadcast::kMessage, message},
                {broadcast::kCode, code},
                {broadcast::kChannelId, channelId}};
    // log breaks out of the switch instead of returning, so the map below also covers any kind
    // value outside the four named ones. The function therefore always returns a map.
    case Kind::log:
        break;
    }
    return {{kEventType, broadcast::kLogEvent},
            {broadcast::kTimestampMs, timestampMs},
            {broadcast::kMessage, message},
            {broadcast::kSeverity, severity},
            {broadcast::kChannelId, channelId}};
}

}  // namespace vlm

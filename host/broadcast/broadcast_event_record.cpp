#include "broadcast_event_record.h"

namespace vlm {

engine::EncodableMap BroadcastEventRecord::toEventMap() const
{
    switch (kind) {
    case Kind::state:
        return {{"type", "state"}, {"state", state}, {"channelId", channelId}};
    case Kind::stats:
        return {{"type", "stats"},
                {"bitrateKbps", bitrateKbps},
                {"uptimeMs", uptimeMs},
                {"droppedFrames", droppedFrames},
                {"bytesSent", bytesSent},
                {"channelId", channelId}};
    case Kind::error:
        return {{"type", "error"}, {"message", message}, {"code", code}, {"channelId", channelId}};
    case Kind::log:
        break;
    }
    return {{"type", "log"},
            {"timestampMs", timestampMs},
            {"message", message},
            {"severity", severity},
            {"channelId", channelId}};
}

}  // namespace vlm

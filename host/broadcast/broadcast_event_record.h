#pragma once

#include "codec/encodable_value.h"

#include <cstdint>
#include <string>

namespace vlm {

// One pending broadcast event, a plain value built on any thread; its map is made only on the
// UI thread.
struct BroadcastEventRecord {
    enum class Kind { state, stats, error, log };

    Kind kind = Kind::log;
    std::string channelId;
    std::string state;
    std::string message;
    std::string code;
    std::string severity;
    std::int32_t bitrateKbps = 0;
    std::int32_t droppedFrames = 0;
    std::int64_t uptimeMs = 0;
    std::int64_t bytesSent = 0;
    std::int64_t timestampMs = 0;
    // Which session made it (never sent): a record of a replaced session must not act on its
    // successor under the same channel id.
    std::uint64_t sessionSerial = 0;

    engine::EncodableMap toEventMap() const;
};

}  // namespace vlm

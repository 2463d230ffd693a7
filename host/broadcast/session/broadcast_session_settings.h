#pragma once

#include <cstdint>
#include <string>

namespace vlm {

// The settings of one session, read from the arguments of "start" (fields named after the keys);
// where it publishes is its PublishTarget.
struct BroadcastSessionSettings {
    std::string channelId;
    // Kept with the settings; the session does not use it.
    std::string channelName;
    // AAC bitrate in kbit/s, reported until the encoder reports its own.
    std::int32_t bitrate = 128;
    bool isStereo = true;
    // Off: the first failure ends the session's run.
    bool autoReconnect = true;
    // Reconnects allowed after failures; 0 or less means unlimited.
    std::int32_t maxReconnectAttempts = 0;
};

}  // namespace vlm

/*
 * The channel names the host and its bridge use for each area (audio, recording, broadcast), one
 * method channel and one event channel per area.
 */
#pragma once

namespace vlm::protocol {

// Each area's two names differ only in the events segment; both end in the same v1 suffix.
inline constexpr const char* kAudioMethods = "com.brannoway.velmorant/audio/v1";
inline constexpr const char* kAudioEvents = "com.brannoway.velmorant/audio/events/v1";
inline constexpr const char* kRecordingMethods = "com.brannoway.velmorant/recording/v1";
inline constexpr const char* kRecordingEvents = "com.brannoway.velmorant/recording/events/v1";
inline constexpr const char* kBroadcastMethods = "com.brannoway.velmorant/broadcast/v1";
inline constexpr const char* kBroadcastEvents = "com.brannoway.velmorant/broadcast/events/v1";

// Every event map names its kind under this key.
inline constexpr const char* kEventType = "type";

}  // namespace vlm::protocol

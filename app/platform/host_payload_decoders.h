#pragma once

#include "models/audio_event.h"
#include "models/broadcast_event.h"
#include "models/recorded_file.h"
#include "models/recording_event.h"
#include "platform/payload_map.h"

namespace vlm::app {

// The host's event and reply maps as model values. An unknown event type decodes to the
// channel's unknown event; a missing required key or a wrong kind is the map's error.
Decoded<AudioEvent> decodeAudioEvent(PayloadMap map);
Decoded<RecordingEvent> decodeRecordingEvent(PayloadMap map);
Decoded<BroadcastEvent> decodeBroadcastEvent(PayloadMap map);
Decoded<RecordedFile> decodeRecordedFile(PayloadMap map);

}  // namespace vlm::app

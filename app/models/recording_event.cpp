/*
 * Decodes one recording event by its "type" text into the matching alternative of the event
 * variant.
 */
#include "models/recording_event.h"

namespace vlm::app {

Decoded<RecordingEvent> RecordingEvent::fromMap(PayloadMap map)
{
    const auto type = map.text("type");
    // An absent or unrecognised type stays UnknownRecordingEvent, so it decodes rather than
    // failing.
    Variant event = UnknownRecordingEvent{};
    if (type == "state") {
        event = RecordingStateChanged{map.requiredBoolean("isRecording")};
    } else if (type == "elapsed") {
        event = RecordingElapsed{map.requiredInteger("seconds")};
    } else if (type == "level") {
        // Missing levels read as 0. Only the state and elapsed kinds have required fields that can
        // fail the decode.
        const double left = map.number("left").value_or(0.0);
        event = RecordingLevelChanged{left, map.number("right").value_or(0.0)};
    } else if (type == "filesChanged") {
        event = RecordingFilesChanged{};
    } else if (type == "error") {
        // A missing message gives the fixed text "Recording error".
        event = RecordingErrorEvent{map.text("message").value_or("Recording error")};
    }
    if (map.failed())
        return Decoded<RecordingEvent>::failure(*map.error());
    return Decoded<RecordingEvent>::success(RecordingEvent(std::move(event)));
}

}  // namespace vlm::app

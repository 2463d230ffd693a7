/*
 * Turns one payload map from the audio event channel into an AudioEvent according to its "type"
 * text. Each known type reads its own keys and fills in defaults for the optional ones. A missing
 * or unknown "type" gives UnknownAudioEvent. If the map records a failure during any read, the
 * whole decode fails rather than giving a partial event.
 */
#include "models/audio_event.h"

namespace vlm::app {

Decoded<AudioEvent> AudioEvent::fromMap(PayloadMap map)
{
    const auto type = map.text("type");
    Variant event = UnknownAudioEvent{};
    if (type == "vu") {
        const double left = map.requiredNumber("left");
        // A meter that sends only "left" gets it copied to the right, so {left: 0.4} gives 0.4 and
        // 0.4.
        event = VuLevelEvent{left, map.number("right").value_or(left)};
    } else if (type == "micVu") {
        event = MicVuEvent{map.number("level").value_or(0.0)};
    } else if (type == "inputDevice") {
        auto label = map.text("label").value_or("Mic input");
        event = InputDeviceEvent{std::move(label), map.boolean("external").value_or(false)};
    } else if (type == "position") {
        auto deck = map.text("deck").value_or("main");
        const double position = map.requiredNumber("position");
        event = PositionEvent{std::move(deck), position, map.number("duration").value_or(0.0)};
    } else if (type == "playbackState") {
        auto deck = map.text("deck").value_or("main");
        event = PlaybackStateEvent{std::move(deck), map.requiredBoolean("isPlaying")};
    } else if (type == "padState") {
        event = PadStateEvent{map.integerSet("playing").value_or(std::set<std::int64_t>{})};
    } else if (type == "remoteCommand") {
        event = RemoteCommandEvent{map.text("command").value_or(std::string())};
    } else if (type == "trackComplete") {
        event = TrackCompleteEvent{};
    }
    // This check comes after all the reads, so a required key that failed leaves no half-built
    // event behind.
    if (map.failed())
        return Decoded<AudioEvent>::failure(*map.error());
    return Decoded<AudioEvent>::success(AudioEvent(std::move(event)));
}

}  // namespace vlm::app

/*
 * Defines the kinds of audio event as small value structs, and AudioEvent as a wrapper over a
 * std::variant of them. Callers read the kind with value() for use with std::visit, or with
 * as<T>(), which gives null when the event holds a different kind. Every struct has defaulted
 * equality, so whole events compare member by member. DeckPlayback sits outside the variant and is
 * a plain reply value, not an event kind.
 */
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <type_traits>
#include <variant>

namespace vlm::app {

struct VuLevelEvent {
    double left = 0.0;
    double right = 0.0;
    bool operator==(const VuLevelEvent&) const = default;
};

struct MicVuEvent {
    double level = 0.0;
    bool operator==(const MicVuEvent&) const = default;
};

struct InputDeviceEvent {
    std::string label;
    bool external = false;
    bool operator==(const InputDeviceEvent&) const = default;
};

struct PositionEvent {
    std::string deck;
    double position = 0.0;
    double duration = 0.0;
    bool operator==(const PositionEvent&) const = default;
};

struct PlaybackStateEvent {
    std::string deck;
    bool isPlaying = false;
    bool operator==(const PlaybackStateEvent&) const = default;
};

struct PadStateEvent {
    std::set<std::int64_t> playing;
    bool operator==(const PadStateEvent&) const = default;
};

struct RemoteCommandEvent {
    std::string command;
    bool operator==(const RemoteCommandEvent&) const = default;
};

struct TrackCompleteEvent {
    bool operator==(const TrackCompleteEvent&) const = default;
};

// Stands for any event type the decoder does not know, so such events decode successfully instead
// of failing.
struct UnknownAudioEvent {
    bool operator==(const UnknownAudioEvent&) const = default;
};

// One decoded event of the host's audio event channel.
class AudioEvent {
public:
    using Variant = std::variant<VuLevelEvent,
                                 MicVuEvent,
                                 InputDeviceEvent,
                                 PositionEvent,
                                 PlaybackStateEvent,
                                 PadStateEvent,
                                 RemoteCommandEvent,
                                 TrackCompleteEvent,
                                 UnknownAudioEvent>;

    // The constraint limits this converting constructor to types the variant can hold. A
    // VuLevelEvent therefore converts implicitly to an AudioEvent, while an unrelated type fails
    // to compile.
    template <typename Kind>
        requires std::is_constructible_v<Variant, Kind&&>
    AudioEvent(Kind&& value) : _value(std::forward<Kind>(value))
    {
    }


    const Variant& value() const { return _value; }
    template <typename T>
    const T* as() const { return std::get_if<T>(&_value); }

    bool operator==(const AudioEvent&) const = default;

private:
    Variant _value;
};

// The answer of "deckGetState".
struct DeckPlayback {
    double position = 0.0;
    double duration = 0.0;
    bool operator==(const DeckPlayback&) const = default;
};

}  // namespace vlm::app

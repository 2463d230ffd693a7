/*
 * Declares each kind of recording event as a small value struct and wraps them all in one class
 * that holds a variant. A RecordingEvent is built implicitly from any alternative. It exposes the
 * variant for visiting, and as<T>() gives a checked look at a single kind. Equality compares the
 * kind held and then its fields.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace vlm::app {

struct RecordingStateChanged {
    bool isRecording = false;
    // The file a starting recording writes, when the host names it.
    std::optional<std::string> filePath = std::nullopt;
    bool operator==(const RecordingStateChanged&) const = default;
};

struct RecordingElapsed {
    std::int64_t seconds = 0;
    bool operator==(const RecordingElapsed&) const = default;
};

struct RecordingLevelChanged {
    double left = 0.0;
    double right = 0.0;
    bool operator==(const RecordingLevelChanged&) const = default;
};

struct RecordingFilesChanged {
    bool operator==(const RecordingFilesChanged&) const = default;
};

struct RecordingErrorEvent {
    std::string message;
    bool operator==(const RecordingErrorEvent&) const = default;
};

// Stands for a type the decoder does not recognise, so such an event still decodes.
struct UnknownRecordingEvent {
    bool operator==(const UnknownRecordingEvent&) const = default;
};

// One decoded event of the host's recording event channel.
class RecordingEvent {
public:
    using Variant = std::variant<RecordingStateChanged,
                                 RecordingElapsed,
                                 RecordingLevelChanged,
                                 RecordingFilesChanged,
                                 RecordingErrorEvent,
                                 UnknownRecordingEvent>;

    // The constraint limits the implicit conversion to types the variant accepts. An unrelated
    // argument cannot pick this constructor, and a RecordingEvent argument falls to the copy or
    // move constructor.
    template <typename Kind>
        requires std::is_constructible_v<Variant, Kind&&>
    RecordingEvent(Kind&& value) : _value(std::forward<Kind>(value))
    {
    }


    const Variant& value() const { return _value; }
    // Returns null when the event holds another kind; the pointer is valid only as long as this
    // event.
    template <typename T>
    const T* as() const { return std::get_if<T>(&_value); }

    // Two events are equal when they hold the same alternative with equal fields.
    bool operator==(const RecordingEvent&) const = default;

private:
    Variant _value;
};

}  // namespace vlm::app

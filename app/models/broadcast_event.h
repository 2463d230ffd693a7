/*
 * Defines the broadcast event kinds, and BroadcastEvent, which pairs a std::variant of them with
 * an optional channel id. The id is a public field that the decoder assigns after construction.
 * The kind stays private and is read through value() or as<T>(). Equality compares both the
 * channel id and the kind.
 */
#pragma once

#include "models/connection_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vlm::app {

struct BroadcastStateChanged {
    ConnectionState state = ConnectionState::idle;
    bool operator==(const BroadcastStateChanged&) const = default;
};

struct BroadcastStats {
    std::int64_t bitrateKbps = 0;
    std::int64_t uptimeMs = 0;
    std::int64_t droppedFrames = 0;
    std::int64_t bytesSent = 0;
    bool operator==(const BroadcastStats&) const = default;
};

struct BroadcastError {
    std::string message;
    std::optional<std::string> code;
    bool operator==(const BroadcastError&) const = default;
};

struct BroadcastLogEvent {
    std::int64_t timestampMs = 0;
    std::string message;
    std::string severity;
    bool operator==(const BroadcastLogEvent&) const = default;
};

// Lets unknown event types decode without failing.
struct UnknownBroadcastEvent {
    bool operator==(const UnknownBroadcastEvent&) const = default;
};

// One decoded event of the host's broadcast event channel, with the channel it concerns.
class BroadcastEvent {
public:
    using Variant =
        std::variant<BroadcastStateChanged, BroadcastStats, BroadcastError, BroadcastLogEvent, UnknownBroadcastEvent>;

    // channel defaults to none, so BroadcastEvent(stats) has no channel until one is assigned.
    BroadcastEvent(Variant value, std::optional<std::string> channel = std::nullopt)
        : channelId(std::move(channel)), _value(std::move(value))
    {
    }


    // Empty when the host named no channel.
    std::optional<std::string> channelId;

    const Variant& value() const { return _value; }
    template <typename T>
    const T* as() const { return std::get_if<T>(&_value); }

    bool operator==(const BroadcastEvent&) const = default;

private:
    Variant _value;
};

}  // namespace vlm::app

/*
 * Decodes one broadcast-channel payload map into a BroadcastEvent according to its "type" text.
 * Optional keys get defaults: zero counts, the message "unknown" and the severity "INFO". An
 * unknown type becomes UnknownBroadcastEvent. The "channelId" text is read first for every type,
 * but it is attached only once the map reports no failure; on failure the map's error is returned
 * instead.
 */
#include "models/broadcast_event.h"

namespace vlm::app {

Decoded<BroadcastEvent> BroadcastEvent::fromMap(PayloadMap map)
{
    const auto type = map.text("type");
    auto channel = map.text("channelId");
    BroadcastEvent event(UnknownBroadcastEvent{});
    if (type == "state") {
        // An absent or unrecognised state text becomes idle.
        event = BroadcastEvent(BroadcastStateChanged{_parseState(map.text("state"))});
    } else if (type == "stats") {
        BroadcastStats stats;
        stats.bitrateKbps = map.integer("bitrateKbps").value_or(0);
        stats.uptimeMs = map.integer("uptimeMs").value_or(0);
        stats.droppedFrames = map.integer("droppedFrames").value_or(0);
        stats.bytesSent = map.integer("bytesSent").value_or(0);
        event = BroadcastEvent(stats);
    } else if (type == "error") {
        auto message = map.text("message").value_or("unknown");
        // code stays empty when the host sends none.
        event = BroadcastEvent(BroadcastError{std::move(message), map.text("code")});
    } else if (type == "log") {
        BroadcastLogEvent log;
        log.timestampMs = map.integer("timestampMs").value_or(0);
        log.message = map.text("message").value_or(std::string());
        log.severity = map.text("severity").value_or("INFO");
        event = BroadcastEvent(std::move(log));
    }
    if (map.failed())
        return Decoded<BroadcastEvent>::failure(*map.error());
    event.channelId = std::move(channel);
    return Decoded<BroadcastEvent>::success(std::move(event));
}

// An empty optional compares unequal to every literal, so a missing text falls through all the
// tests to idle. The match is case-sensitive, so "live" also gives idle.
ConnectionState BroadcastEvent::_parseState(const std::optional<std::string>& text)
{
    if (text == "CONNECTING")
        return ConnectionState::connecting;
    if (text == "CONNECTED")
        return ConnectionState::connected;
    if (text == "LIVE")
        return ConnectionState::live;
    if (text == "RECONNECTING")
        return ConnectionState::reconnecting;
    if (text == "ERROR")
        return ConnectionState::error;
    if (text == "DISCONNECTED")
        return ConnectionState::disconnected;
    return ConnectionState::idle;
}

}  // namespace vlm::app

/*
 * Collects a broadcast session's callbacks as timestamped events in one mutex-guarded list that
 * tests read or wait on. callbacks hands out lambdas capturing this, so the object must outlive
 * any session using them. Each lambda drops the session id and passes its fields to add, which
 * stamps the time, appends under the lock and wakes all waiters.
 */
#include "session_events.h"

#include "broadcast/session/broadcaster.h"

#include <algorithm>

namespace vlm::test {

BroadcastSession::Callbacks SessionEvents::callbacks()
{
    BroadcastSession::Callbacks callbacks;
    callbacks.onState = [this](const std::string&, BroadcastSession::State state) {
        add({.kind = "state", .text = stateText(state), .detail = {}, .at = {}});
    };
    callbacks.onStats = [this](const std::string&, std::int32_t bitrate, std::int64_t uptime, std::int32_t dropped,
                               std::int64_t bytes) {
        add({.kind = "stats", .text = {}, .detail = {}, .bitrateKbps = bitrate, .uptimeMs = uptime,
             .droppedFrames = dropped, .bytesSent = bytes, .at = {}});
    };
    callbacks.onError = [this](const std::string&, const std::string& message, const std::string& code) {
        add({.kind = "error", .text = message, .detail = code, .at = {}});
    };
    callbacks.onLog = [this](const std::string&, const std::string& message, const std::string& severity) {
        add({.kind = "log", .text = message, .detail = severity, .at = {}});
    };
    return callbacks;
}

void SessionEvents::add(SessionEvent event)
{
    // The time is taken before locking, so with concurrent callers the list order and the time
    // order can differ.
    event.at = std::chrono::steady_clock::now();
    std::lock_guard lock(_mutex);
    _events.push_back(std::move(event));
    _added.notify_all();
}

std::vector<SessionEvent> SessionEvents::all() const
{
    std::lock_guard lock(_mutex);
    // Returns a copy, so callers iterate without holding the lock; ofKind and states filter such a
    // snapshot and miss events added afterwards.
    return _events;
}

std::vector<std::string> SessionEvents::states() const
{
    std::vector<std::string> states;
    for (const SessionEvent& event : ofKind("state"))
        states.push_back(event.text);
    return states;
}

std::vector<SessionEvent> SessionEvents::ofKind(const std::string& kind) const
{
    std::vector<SessionEvent> matching;
    for (const SessionEvent& event : all()) {
        if (event.kind == kind)
            matching.push_back(event);
    }
    return matching;
}

bool SessionEvents::waitFor(const std::function<bool(const SessionEvent&)>& matches,
                            std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(_mutex);
    // The predicate scans the whole list on every wake, so an event added before the wait began
    // still counts and spurious wakeups are ignored. The result is the predicate's last value.
    return _added.wait_for(lock, timeout, [&] { return std::any_of(_events.begin(), _events.end(), matches); });
}

bool SessionEvents::waitForState(const std::string& state, std::chrono::milliseconds timeout) const
{
    return waitFor([&](const SessionEvent& event) { return event.kind == "state" && event.text == state; }, timeout);
}

}  // namespace vlm::test

#pragma once

#include "broadcast/session/broadcast_session.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vlm::test {

// Everything a session reported, in order, with the time it arrived.
struct SessionEvent {
    std::string kind;  // "state", "stats", "error" or "log"
    std::string text;  // the state, or the message of an error or log
    std::string detail;  // the code of an error, the severity of a log
    std::int32_t bitrateKbps = 0;
    std::int64_t uptimeMs = 0;
    std::int32_t droppedFrames = 0;
    std::int64_t bytesSent = 0;
    std::chrono::steady_clock::time_point at;
};

class SessionEvents {
public:
    BroadcastSession::Callbacks callbacks();

    std::vector<SessionEvent> all() const;
    std::vector<std::string> states() const;
    std::vector<SessionEvent> ofKind(const std::string& kind) const;
    // Waits for an event that matches; false when none came in time.
    bool waitFor(const std::function<bool(const SessionEvent&)>& matches, std::chrono::milliseconds timeout) const;
    bool waitForState(const std::string& state, std::chrono::milliseconds timeout) const;

private:
    void add(SessionEvent event);

    mutable std::mutex _mutex;
    mutable std::condition_variable _added;
    std::vector<SessionEvent> _events;
};

}  // namespace vlm::test

#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

struct pa_context;
struct pa_mainloop;

namespace vlm {

// How long a connection attempt may take before the server counts as missing.
inline constexpr std::chrono::milliseconds kPulseConnectLimit{1000};

// A PulseAudio context on a plain main loop that the owning thread iterates itself.
class PulseConnection {
public:
    explicit PulseConnection(const char* clientName);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Connects to the server that the environment names, without spawning one. Gives up after
    // `limit` or as soon as `keepGoing` turns false, so a missing server fails fast.
    bool connect(std::chrono::milliseconds limit, const std::atomic<bool>& keepGoing);

    // Iterates the main loop until `isDone` holds, the context dies, `keepGoing` turns false or
    // `limit` passes. Returns whether `isDone` held.
    bool runUntil(const std::function<bool()>& isDone, std::chrono::milliseconds limit,
                  const std::atomic<bool>& keepGoing);

    // One main-loop iteration, waiting at most `timeout` for the server; a negative timeout
    // waits until something happens or wakeUp() is called.
    void iterate(std::chrono::milliseconds timeout);

    // Any thread: ends the wait of an iteration in progress, or of the next one.
    void wakeUp();

    bool isReady() const;
    pa_context* context() const { return _context; }
    std::string lastError() const;

private:
    pa_mainloop* _mainloop = nullptr;
    pa_context* _context = nullptr;
};

}  // namespace vlm

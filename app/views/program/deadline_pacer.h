#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace vlm::app {

// Calls `onDeadline` at absolute deadlines start + k x period (k = 1, 2, ...) on a thread of its
// own that sleeps to each on the monotonic clock, so the beat neither drifts nor waits for any
// event loop. The callback must be thread-safe; a slow one delays the deadlines after it.
class DeadlinePacer {
public:
    using Callback = std::function<void(std::int64_t index)>;

    DeadlinePacer(std::chrono::microseconds period, Callback onDeadline);
    ~DeadlinePacer();

    DeadlinePacer(const DeadlinePacer&) = delete;
    DeadlinePacer& operator=(const DeadlinePacer&) = delete;

    // Nothing when running; else counts deadlines from now.
    void start();
    // After this returns no callback runs (one under way finishes first). Not from the callback.
    void stop();
    bool isRunning() const;

    // When deadline `index` of the current run falls, on the monotonic clock.
    std::chrono::steady_clock::time_point deadlineAt(std::int64_t index) const;

private:
    void _beat();

    const std::chrono::microseconds _period;
    const Callback _onDeadline;
    std::chrono::steady_clock::time_point _start;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _isStopRequested = false;
};

}  // namespace vlm::app

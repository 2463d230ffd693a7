#pragma once

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vlm::app {

// Signals absolute deadlines start + k x period (k = 1, 2, ...) on the owner's thread. A thread of
// its own sleeps to each deadline on the monotonic clock, so the beat neither drifts nor takes the
// event loop's millisecond rounding; only the hop to the owner's loop adds latency.
class DeadlinePacer : public QObject {
    Q_OBJECT
public:
    explicit DeadlinePacer(std::chrono::microseconds period, QObject* parent = nullptr);
    ~DeadlinePacer() override;

    // Nothing when running; else counts deadlines from now.
    void start();
    // No deadline is signalled after this returns.
    void stop();
    bool isRunning() const;

    // When deadline `index` falls, on the monotonic clock.
    std::chrono::steady_clock::time_point deadlineAt(std::int64_t index) const;

signals:
    void deadline(std::int64_t index);

private:
    void _beat(std::uint64_t run);

    const std::chrono::microseconds _period;
    std::chrono::steady_clock::time_point _start;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _isStopRequested = false;
    // Deadlines queued by an earlier run are ignored once a new one starts.
    std::uint64_t _run = 0;
};

}  // namespace vlm::app

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace vlm {

// Resumes a device thread that paused because it had nothing to do. Each ring counts, so a
// ring that comes between the thread's last look and its wait is not lost.
class DeviceWake {
public:
    // The rings so far; the device thread reads it before deciding to pause.
    std::uint64_t count() const { return _count.load(); }

    // Any thread.
    void ring();

    // Device thread: returns once a ring came after `seen` or `running` turned false (a stop
    // rings as well).
    void waitPast(std::uint64_t seen, const std::atomic<bool>& running);

    // Device thread: while set, a ring also calls `interrupt`, for a thread blocked in a poll
    // of its own. Cleared with an empty function before what it calls goes away.
    void setInterrupt(std::function<void()> interrupt);

private:
    std::mutex _mutex;
    std::condition_variable _rung;
    std::atomic<std::uint64_t> _count{0};
    std::function<void()> _interrupt;
};

}  // namespace vlm

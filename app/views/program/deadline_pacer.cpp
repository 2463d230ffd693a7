#include "deadline_pacer.h"

#include "thread_priority.h"

namespace vlm::app {

namespace {

// Below the host's audio threads, which must never wait for a picture.
constexpr int kPacingPriority = 5;

// Woken from a sleep, the thread can come back milliseconds late on a busy machine (a halted
// virtual processor is rescheduled late), which is half the window a hand-over has. So it sleeps
// to this much before each deadline and watches the clock for the rest.
constexpr std::chrono::microseconds kWatchedStretch(2000);

void waitOnTheClockUntil(std::chrono::steady_clock::time_point deadline)
{
    while (std::chrono::steady_clock::now() < deadline) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

}  // namespace

DeadlinePacer::DeadlinePacer(std::chrono::microseconds period, Callback onDeadline)
    : _period(period), _onDeadline(std::move(onDeadline))
{
}

DeadlinePacer::~DeadlinePacer()
{
    stop();
}

void DeadlinePacer::start()
{
    if (_thread.joinable())
        return;
    {
        const std::lock_guard lock(_mutex);
        _isStopRequested = false;
    }
    _start = std::chrono::steady_clock::now();
    _thread = std::thread([this]() { _beat(); });
}

void DeadlinePacer::stop()
{
    if (!_thread.joinable())
        return;
    {
        const std::lock_guard lock(_mutex);
        _isStopRequested = true;
    }
    _wake.notify_all();
    _thread.join();
}

bool DeadlinePacer::isRunning() const
{
    return _thread.joinable();
}

std::chrono::steady_clock::time_point DeadlinePacer::deadlineAt(std::int64_t index) const
{
    return _start + _period * index;
}

void DeadlinePacer::_beat()
{
    // A beat that waits for a busy processor misses its window, so the thread takes real-time
    // scheduling where the system grants it; otherwise it keeps normal priority.
    raiseToRealTime(kPacingPriority);
    std::unique_lock lock(_mutex);
    for (std::int64_t index = 1;; ++index) {
        const std::chrono::steady_clock::time_point deadline = deadlineAt(index);
        if (_wake.wait_until(lock, deadline - kWatchedStretch, [this]() { return _isStopRequested; }))
            return;
        // Unlocked, so that stop() can ask while the callback runs.
        lock.unlock();
        waitOnTheClockUntil(deadline);
        _onDeadline(index);
        lock.lock();
    }
}

}  // namespace vlm::app

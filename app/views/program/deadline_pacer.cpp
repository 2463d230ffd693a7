#include "deadline_pacer.h"

#include <pthread.h>
#include <sched.h>

namespace vlm::app {

namespace {

// Below the host's audio threads, which must never wait for a picture.
constexpr int kPacingPriority = 5;

// A beat that waits for a busy processor misses its window, so the thread takes real-time
// scheduling where the system grants it; otherwise it keeps normal priority.
void raisePriority()
{
    sched_param parameters{};
    parameters.sched_priority = kPacingPriority;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters);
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
    raisePriority();
    std::unique_lock lock(_mutex);
    for (std::int64_t index = 1;; ++index) {
        if (_wake.wait_until(lock, deadlineAt(index), [this]() { return _isStopRequested; }))
            return;
        // Unlocked, so that stop() can ask while the callback runs.
        lock.unlock();
        _onDeadline(index);
        lock.lock();
    }
}

}  // namespace vlm::app

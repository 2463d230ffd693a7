#include "deadline_pacer.h"

#include <QMetaObject>

namespace vlm::app {

DeadlinePacer::DeadlinePacer(std::chrono::microseconds period, QObject* parent) : QObject(parent), _period(period)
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
    ++_run;
    _start = std::chrono::steady_clock::now();
    _thread = std::thread([this, run = _run]() { _beat(run); });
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
    // Deadlines already queued to this thread check the run number and fall away.
    ++_run;
}

bool DeadlinePacer::isRunning() const
{
    return _thread.joinable();
}

std::chrono::steady_clock::time_point DeadlinePacer::deadlineAt(std::int64_t index) const
{
    return _start + _period * index;
}

void DeadlinePacer::_beat(std::uint64_t run)
{
    std::unique_lock lock(_mutex);
    for (std::int64_t index = 1;; ++index) {
        if (_wake.wait_until(lock, deadlineAt(index), [this]() { return _isStopRequested; }))
            return;
        QMetaObject::invokeMethod(
            this,
            [this, run, index]() {
                if (run == _run)
                    emit deadline(index);
            },
            Qt::QueuedConnection);
    }
}

}  // namespace vlm::app

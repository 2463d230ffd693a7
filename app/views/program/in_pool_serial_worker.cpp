#include "in_pool_serial_worker.h"

namespace vlm::app {

InPoolSerialWorker::InPoolSerialWorker(std::chrono::milliseconds linger) : _linger(linger)
{
    _ownThread.setMaxThreadCount(1);
}

InPoolSerialWorker::~InPoolSerialWorker()
{
    std::unique_lock lock(_mutex);
    _isClosing = true;
    _queued.notify_one();
    _drained.wait(lock, [this]() { return !_isDraining; });
}

void InPoolSerialWorker::start(std::function<void()> job)
{
    {
        const std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        if (_isDraining) {
            _queued.notify_one();
            return;
        }
        _isDraining = true;
    }
    // Never queued behind the pool's other jobs, which may be long: there Qt's image work waits for
    // the pool as it does from any other thread, but the jobs run.
    if (!QThreadPool::globalInstance()->tryStart([this]() { _drain(); }))
        _ownThread.start([this]() { _drain(); });
}

void InPoolSerialWorker::_drain()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        if (_jobs.empty())
            _queued.wait_for(lock, _linger, [this]() { return !_jobs.empty() || _isClosing; });
        if (_jobs.empty()) {
            _isDraining = false;
            _drained.notify_all();
            return;
        }
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        lock.unlock();
        job();
        // Destroyed before the lock is taken again: what it holds may take locks of its own.
        job = nullptr;
        lock.lock();
    }
}

}  // namespace vlm::app

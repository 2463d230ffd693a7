#include "in_pool_serial_worker.h"

#include <QThreadPool>

namespace vlm::app {

InPoolSerialWorker::InPoolSerialWorker(std::chrono::milliseconds linger) : _linger(linger)
{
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
    // A reserved thread starts at once, or first in the queue when the pool is full.
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->reserveThread();
    pool->startOnReservedThread([this]() { _drain(); });
}

void InPoolSerialWorker::_drain()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        if (_jobs.empty() && !_queued.wait_for(lock, _linger, [this]() { return !_jobs.empty(); })) {
            _isDraining = false;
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

#pragma once

#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace vlm::app {

// Runs jobs one at a time, in order, on a thread of Qt's global pool. Qt splits large image work
// (format conversions, smooth scaling, translucent fills) into parts for that pool and waits for
// them, unless the caller is itself one of the pool's threads: then it does the work in place. On
// a loaded machine the pool's ordinary threads start late, so a job that must finish in time runs
// here and never waits for them. The thread stays a short while after the last job, so a steady
// stream of jobs keeps one thread (and its thread-local buffers); idle, it leaves. When the pool
// is full of other work, a thread of the worker's own drains instead.
class InPoolSerialWorker {
public:
    explicit InPoolSerialWorker(std::chrono::milliseconds linger = std::chrono::milliseconds(500));
    // Waits for the jobs queued so far.
    ~InPoolSerialWorker();

    InPoolSerialWorker(const InPoolSerialWorker&) = delete;
    InPoolSerialWorker& operator=(const InPoolSerialWorker&) = delete;

    void start(std::function<void()> job);

private:
    void _drain();

    const std::chrono::milliseconds _linger;
    std::mutex _mutex;
    std::condition_variable _queued;
    std::condition_variable _drained;
    std::deque<std::function<void()>> _jobs;
    bool _isDraining = false;
    bool _isClosing = false;
    QThreadPool _ownThread;
};

}  // namespace vlm::app

#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <type_traits>

namespace vlm::app {

// One worker thread that runs jobs in the order they were given, so that a file's writes and
// its final check happen in sequence off the UI thread. Waits for its jobs when it goes.
class SerialWorker {
public:
    SerialWorker() { _pool.setMaxThreadCount(1); }
    ~SerialWorker() { _pool.waitForDone(); }
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void post(std::function<void()> job) { _pool.start(std::move(job)); }

    // The job's result, to co_await on the UI thread.
    template <typename Job, typename Result = std::invoke_result_t<Job>>
    QFuture<Result> run(Job job)
    {
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        _pool.start([promise, job = std::move(job)]() mutable {
            promise->addResult(job());
            promise->finish();
        });
        return future;
    }

private:
    QThreadPool _pool;
};

}  // namespace vlm::app

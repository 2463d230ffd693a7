#pragma once

#include "platform/completion_gate.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace vlm::app {

// Queues `job` on the program picture's own worker threads, so its frames never wait behind
// other work.
void startOnProgramWorker(std::function<void()> job);
// Queues `job` on the broadcast frame's own thread: one frame draws at a time, nothing else runs
// there, and Qt's image work in it runs in place rather than waiting for the parts it hands to
// other threads (unless Qt's pool is full of other work when the thread starts).
void startOnBroadcastFrameWorker(std::function<void()> job);

template <class Result>
struct WorkerHandover {
    CompletionGate gate;
    std::optional<Result> result;
};

template <class Result>
QCoro::Task<Result> awaitWorkerHandover(std::shared_ptr<WorkerHandover<Result>> handover)
{
    co_await handover->gate.wait();
    co_return std::move(*handover->result);
}

// Runs `work` on the program workers, away from the UI, and resumes the caller on the UI thread
// with the result; work that throws gives `failed`.
template <class Result>
QCoro::Task<Result> runOnProgramWorker(std::function<Result()> work, Result failed = {})
{
    auto handover = std::make_shared<WorkerHandover<Result>>();
    startOnProgramWorker([handover, work = std::move(work), failed = std::move(failed)]() mutable {
        std::optional<Result> result;
        try {
            result = work();
        } catch (const std::exception&) {
            result = std::move(failed);
        }
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                application,
                [handover, result = std::move(result)]() mutable {
                    handover->result = std::move(result);
                    handover->gate.complete();
                },
                Qt::QueuedConnection);
        }
    });
    return awaitWorkerHandover(std::move(handover));
}

}  // namespace vlm::app

#include "program_render_worker.h"

#include <QThreadPool>

namespace vlm::app {

namespace {

QThreadPool* poolOf(int threads)
{
    auto* pool = new QThreadPool();
    pool->setMaxThreadCount(threads);
    return pool;
}

}  // namespace

void startOnProgramWorker(std::function<void()> job)
{
    // Two threads: the monitor's pictures can scale while another draws.
    static QThreadPool* const pool = poolOf(2);
    pool->start(std::move(job));
}

void startOnBroadcastFrameWorker(std::function<void()> job)
{
    // A thread of its own: behind the monitor's scaling jobs a frame waited up to 55 ms on a loaded
    // machine, more than the period it has.
    static QThreadPool* const pool = poolOf(1);
    pool->start(std::move(job));
}

}  // namespace vlm::app

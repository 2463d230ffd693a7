#include "program_render_worker.h"

#include "in_pool_serial_worker.h"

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
    // Not behind the monitor's scaling jobs (a frame waited up to 55 ms there on a loaded machine),
    // and inside Qt's pool: from a thread of its own the real-time drawing waited for the parts of
    // its image work that Qt hands to that pool's ordinary threads, which a loaded machine runs late.
    static InPoolSerialWorker* const worker = new InPoolSerialWorker();
    worker->start(std::move(job));
}

}  // namespace vlm::app

#include "program_render_worker.h"

#include <QThreadPool>

namespace vlm::app {

void startOnProgramWorker(std::function<void()> job)
{
    // Two threads: the broadcast frame and the monitor's picture can draw at once.
    static QThreadPool* const pool = []() {
        auto* threads = new QThreadPool();
        threads->setMaxThreadCount(2);
        return threads;
    }();
    pool->start(std::move(job));
}

}  // namespace vlm::app

#pragma once

#include "support/wait_until.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace vlm::test {

// Runs the event loop until the task has finished and gives its result; a task that does not
// finish in time fails the test instead of hanging it.
template <typename T>
T finish(QCoro::Task<T>& task, int timeoutMs = 3000)
{
    const bool ready = waitUntil([&task]() { return task.isReady(); }, timeoutMs);
    EXPECT_TRUE(ready) << "the operation did not complete within " << timeoutMs << " ms";
    if (!ready)
        throw std::runtime_error("operation did not complete");
    return QCoro::waitFor(task);
}

template <typename T>
T finish(QCoro::Task<T>&& task, int timeoutMs = 3000)
{
    return finish(task, timeoutMs);
}

}  // namespace vlm::test

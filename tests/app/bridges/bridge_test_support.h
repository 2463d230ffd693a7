#pragma once

#include "support/wait_until.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace vlm::test {

// Runs the event loop until the task has finished and gives its result; a task that does
// not finish in time fails the test instead of hanging it.
template <typename T>
T finish(QCoro::Task<T>& task)
{
    const bool ready = waitUntil([&task]() { return task.isReady(); });
    EXPECT_TRUE(ready) << "the bridge operation did not complete";
    if (!ready)
        throw std::runtime_error("operation did not complete");
    return QCoro::waitFor(task);
}

template <typename T>
T finish(QCoro::Task<T>&& task)
{
    return finish(task);
}

}  // namespace vlm::test

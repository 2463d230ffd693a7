#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace vlm::test {

// Runs the event loop until the condition holds or the time is up; returns the condition.
// The condition is tested again every `pauseMs`.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 3000, int pauseMs = 1)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(static_cast<unsigned long>(pauseMs));
    }
    return true;
}

// Lets queued deliveries run for a while, for checks that something does NOT arrive.
inline void pumpEvents(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

}  // namespace vlm::test

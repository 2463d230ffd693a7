/*
 * Creates one QTimer per start, parented to the owner object and keyed by an increasing id;
 * stopping by id halts the timer and schedules its deletion, and the destructor stops every timer
 * still held.
 */
#include "util/timer_scheduler.h"

namespace vlm::app {

QtTimerScheduler::~QtTimerScheduler()
{
    // stop erases the entry, so the loop ends once every timer is gone.
    while (!_timers.empty())
        stop(_timers.begin()->first);
}

int QtTimerScheduler::start(int intervalMs, bool isRepeating, std::function<void()> onFire)
{
    auto* timer = new QTimer(_owner);
    timer->setSingleShot(!isRepeating);
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(onFire));
    const int id = _nextId++;
    _timers[id] = timer;
    timer->start();
    return id;
}

void QtTimerScheduler::stop(int timerId)
{
    const auto found = _timers.find(timerId);
    if (found == _timers.end())
        return;
    found->second->stop();
    // Deleted later: the timer may be the one whose callback is running.
    found->second->deleteLater();
    _timers.erase(found);
}

}  // namespace vlm::app

/*
 * Maps each key to one scheduler timer id. The scheduler is either the injected one or a Qt one
 * owned here, and arming a key stops its old timer first.
 */
#include "viewmodels/camera/keyed_timers.h"

namespace vlm::app {

KeyedTimers::KeyedTimers(QObject* owner, TimerScheduler* scheduler)
    : _ownScheduler(scheduler ? nullptr : std::make_unique<QtTimerScheduler>(owner)),
      _scheduler(scheduler ? scheduler : _ownScheduler.get())
{
}

void KeyedTimers::arm(const std::string& key, int intervalMs, bool isRepeating, std::function<void()> onFire)
{
    cancel(key);
    _timers[key] = _scheduler->start(intervalMs, isRepeating, std::move(onFire));
}

void KeyedTimers::cancel(const std::string& key)
{
    const auto found = _timers.find(key);
    if (found == _timers.end())
        return;
    // The entry is erased before the scheduler stops it, so the map never holds a stopped id, and
    // clear re-reads begin() because every cancel erases.
    const int id = found->second;
    _timers.erase(found);
    _scheduler->stop(id);
}

void KeyedTimers::clear()
{
    while (!_timers.empty())
        cancel(_timers.begin()->first);
}

}  // namespace vlm::app

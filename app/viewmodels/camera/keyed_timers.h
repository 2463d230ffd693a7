#pragma once

#include "util/timer_scheduler.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vlm::app {

// Timers by key (a node id or a ticket host); arming a key replaces its timer. A timer may
// cancel itself from its own callback.
class KeyedTimers {
public:
    // Without a scheduler the timers are Qt's, owned by owner.
    explicit KeyedTimers(QObject* owner, TimerScheduler* scheduler = nullptr);
    ~KeyedTimers() { clear(); }
    KeyedTimers(const KeyedTimers&) = delete;
    KeyedTimers& operator=(const KeyedTimers&) = delete;

    void arm(const std::string& key, int intervalMs, bool isRepeating, std::function<void()> onFire);
    void cancel(const std::string& key);
    bool contains(const std::string& key) const { return _timers.count(key) > 0; }
    void clear();

private:
    std::unique_ptr<QtTimerScheduler> _ownScheduler;
    TimerScheduler* _scheduler;
    std::map<std::string, int> _timers;
};

}  // namespace vlm::app

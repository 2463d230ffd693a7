#pragma once

#include "util/timer_scheduler.h"

#include <cstdint>
#include <functional>
#include <map>

namespace vlm::app::test {

// Timers on a clock that only the test moves: long schedules are checked to the millisecond
// without waiting for them. Timers due at the same time fire in the order they were (re)armed,
// as Qt's do.
class ManualTimerScheduler final : public TimerScheduler {
public:
    int start(int intervalMs, bool isRepeating, std::function<void()> onFire) override
    {
        const int id = _nextId++;
        _timers[id] = {_nowMs + intervalMs, _nextSequence++, intervalMs, isRepeating, std::move(onFire)};
        return id;
    }
    void stop(int timerId) override { _timers.erase(timerId); }

    std::int64_t nowMs() const { return _nowMs; }
    int activeCount() const { return static_cast<int>(_timers.size()); }

    // Fires everything that falls due up to the given time, in order, then stands at that time.
    void advanceTo(std::int64_t targetMs)
    {
        for (;;) {
            auto next = _timers.end();
            for (auto it = _timers.begin(); it != _timers.end(); ++it) {
                if (next == _timers.end() || it->second.dueMs < next->second.dueMs
                    || (it->second.dueMs == next->second.dueMs && it->second.sequence < next->second.sequence))
                    next = it;
            }
            if (next == _timers.end() || next->second.dueMs > targetMs)
                break;
            _nowMs = next->second.dueMs;
            // A copy: the callback may stop its own timer.
            const std::function<void()> onFire = next->second.onFire;
            if (next->second.isRepeating) {
                next->second.dueMs += next->second.intervalMs;
                next->second.sequence = _nextSequence++;
            } else {
                _timers.erase(next);
            }
            onFire();
        }
        _nowMs = targetMs;
    }

private:
    struct Timer {
        std::int64_t dueMs = 0;
        std::int64_t sequence = 0;
        int intervalMs = 0;
        bool isRepeating = false;
        std::function<void()> onFire;
    };

    std::int64_t _nowMs = 0;
    std::int64_t _nextSequence = 0;
    int _nextId = 1;
    std::map<int, Timer> _timers;
};

}  // namespace vlm::app::test

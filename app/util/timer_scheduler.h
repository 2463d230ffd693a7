#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>

namespace vlm::app {

// Runs a callback after an interval, and again every interval when repeating, until stopped.
// The studio runs Qt's timers; tests move time by hand to check long schedules exactly.
class TimerScheduler {
public:
    virtual ~TimerScheduler() = default;
    // Gives the id that stops the timer.
    virtual int start(int intervalMs, bool isRepeating, std::function<void()> onFire) = 0;
    // A timer may stop itself from its own callback.
    virtual void stop(int timerId) = 0;
};

// Qt's timers, owned by the given object.
class QtTimerScheduler final : public TimerScheduler {
public:
    explicit QtTimerScheduler(QObject* owner) : _owner(owner) {}
    ~QtTimerScheduler() override;
    QtTimerScheduler(const QtTimerScheduler&) = delete;
    QtTimerScheduler& operator=(const QtTimerScheduler&) = delete;

    int start(int intervalMs, bool isRepeating, std::function<void()> onFire) override;
    void stop(int timerId) override;

private:
    QObject* _owner;
    std::map<int, QTimer*> _timers;
    int _nextId = 1;
};

}  // namespace vlm::app

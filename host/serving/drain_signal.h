#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace vlm {

// Wakes the UI thread to drain a queue that real-time threads fill. A request from another
// thread never locks or allocates: the first one since the last drain writes to an event
// descriptor that the UI thread watches, the others see that a drain is on its way and return.
// A request on the UI thread posts its drain instead, so the drain comes before anything
// posted after it (such as the reply of the call that made the record).
class DrainSignal {
public:
    // UI thread; `drain` runs there for each wake-up.
    explicit DrainSignal(std::function<void()> drain);
    ~DrainSignal();

    DrainSignal(const DrainSignal&) = delete;
    DrainSignal& operator=(const DrainSignal&) = delete;

    // Any thread.
    void request();

private:
    void _wake();

    // Receives the drains that UI-thread requests post.
    class PostedDrain : public QObject {
    public:
        explicit PostedDrain(DrainSignal& signal) : _signal(signal) {}
        bool event(QEvent* event) override;

    private:
        DrainSignal& _signal;
    };

    std::function<void()> _drain;
    const std::thread::id _uiThread = std::this_thread::get_id();
    PostedDrain _postedDrain{*this};
    int _descriptor = -1;
    std::atomic<bool> _isRequested{false};
    std::unique_ptr<QSocketNotifier> _notifier;
};

}  // namespace vlm

#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace vlm::app {

// Runs the latest scheduled action once the delay has passed without a newer call.
// A pending action is not run when the debouncer is destroyed (what it captured may be
// gone by then): owners call flush() when they are disposed.
class Debouncer : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultDelay{300};

    explicit Debouncer(std::chrono::milliseconds delay = kDefaultDelay, QObject* parent = nullptr);
    ~Debouncer() override;

    // Replaces any pending action and restarts the delay.
    void call(std::function<void()> action);
    // Runs a pending action at once; does nothing when none is pending.
    void flush();
    bool isPending() const;

private:
    QTimer _timer;
    std::function<void()> _pending;
};

}  // namespace vlm::app

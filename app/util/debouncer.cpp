/*
 * Keeps only the latest action. Each call replaces it and restarts a single-shot timer, and the
 * timer's timeout, or an explicit flush, runs it once.
 */
#include "debouncer.h"

#include <utility>

namespace vlm::app {

Debouncer::Debouncer(std::chrono::milliseconds delay, QObject* parent) : QObject(parent)
{
    _timer.setSingleShot(true);
    _timer.setInterval(delay);
    connect(&_timer, &QTimer::timeout, this, &Debouncer::flush);
}

Debouncer::~Debouncer() = default;

void Debouncer::call(std::function<void()> action)
{
    _pending = std::move(action);
    _timer.start();
}

void Debouncer::flush()
{
    // Stopping first means an early flush leaves no timeout still to come.
    _timer.stop();
    if (!_pending) {
        return;
    }
    // Taken out first: the action may schedule a new one.
    std::function<void()> action = std::exchange(_pending, nullptr);
    action();
}

bool Debouncer::isPending() const
{
    return static_cast<bool>(_pending);
}

}  // namespace vlm::app

#include "debouncer.h"

#include <utility>

namespace vlm::app {

Debouncer::Debouncer(std::chrono::milliseconds delay, QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setInterval(delay);
    connect(&timer_, &QTimer::timeout, this, &Debouncer::flush);
}

Debouncer::~Debouncer() = default;

void Debouncer::call(std::function<void()> action)
{
    pending_ = std::move(action);
    timer_.start();
}

void Debouncer::flush()
{
    timer_.stop();
    if (!pending_) {
        return;
    }
    // Taken out first: the action may schedule a new one.
    std::function<void()> action = std::exchange(pending_, nullptr);
    action();
}

bool Debouncer::isPending() const
{
    return static_cast<bool>(pending_);
}

std::chrono::milliseconds Debouncer::delay() const
{
    return timer_.intervalAsDuration();
}

}  // namespace vlm::app

#include "viewmodels/camera/keyed_timers.h"

namespace vlm::app {

void KeyedTimers::arm(const std::string& key, int intervalMs, bool isRepeating, std::function<void()> onFire)
{
    cancel(key);
    auto* timer = new QTimer(_owner);
    timer->setSingleShot(!isRepeating);
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(onFire));
    _timers[key] = timer;
    timer->start();
}

void KeyedTimers::cancel(const std::string& key)
{
    const auto found = _timers.find(key);
    if (found == _timers.end())
        return;
    found->second->stop();
    // Deleted later: the timer may be the one whose callback is running.
    found->second->deleteLater();
    _timers.erase(found);
}

void KeyedTimers::clear()
{
    while (!_timers.empty())
        cancel(_timers.begin()->first);
}

}  // namespace vlm::app

#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vlm::app {

// Timers by key (a node id or a ticket host); arming a key replaces its timer. A timer may
// cancel itself from its own callback.
class KeyedTimers {
public:
    explicit KeyedTimers(QObject* owner) : _owner(owner) {}
    ~KeyedTimers() { clear(); }
    KeyedTimers(const KeyedTimers&) = delete;
    KeyedTimers& operator=(const KeyedTimers&) = delete;

    void arm(const std::string& key, int intervalMs, bool isRepeating, std::function<void()> onFire);
    void cancel(const std::string& key);
    bool contains(const std::string& key) const { return _timers.count(key) > 0; }
    void clear();

private:
    QObject* _owner;
    std::map<std::string, QTimer*> _timers;
};

}  // namespace vlm::app

#pragma once

#include <QEvent>

namespace vlm {

// Posted by a channel host's producers to the object that owns the hosts; each host has
// its own type so that one drain never empties another host's queue. The audio host wakes
// itself (its producers are real-time threads, which must not post).
enum class DrainRequest : int {
    Recorder = QEvent::User + 2,
    Broadcast = QEvent::User + 3,
};

inline QEvent::Type eventType(DrainRequest request)
{
    return static_cast<QEvent::Type>(static_cast<int>(request));
}

}  // namespace vlm

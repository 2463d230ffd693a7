#pragma once

#include <QEvent>

namespace vlm {

// Posted by a channel host's producers to the object that owns the hosts; each host has
// its own type so that one drain never empties another host's queue.
enum class DrainRequest : int {
    Audio = QEvent::User + 1,
    Recorder = QEvent::User + 2,
    Broadcast = QEvent::User + 3,
};

inline QEvent::Type eventType(DrainRequest request)
{
    return static_cast<QEvent::Type>(static_cast<int>(request));
}

}  // namespace vlm

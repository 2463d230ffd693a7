#pragma once

#include <QString>

namespace vlm::app {

// The application's state of one broadcast channel.
enum class BroadcastState { idle, connecting, reconnecting, live, error };

// The diagnostic text form, e.g. "BroadcastState.live".
inline QString toString(BroadcastState state)
{
    switch (state) {
    case BroadcastState::connecting:
        return QStringLiteral("BroadcastState.connecting");
    case BroadcastState::reconnecting:
        return QStringLiteral("BroadcastState.reconnecting");
    case BroadcastState::live:
        return QStringLiteral("BroadcastState.live");
    case BroadcastState::error:
        return QStringLiteral("BroadcastState.error");
    case BroadcastState::idle:
        break;
    }
    return QStringLiteral("BroadcastState.idle");
}

}  // namespace vlm::app

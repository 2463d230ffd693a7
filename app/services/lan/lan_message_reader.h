#pragma once

#include "services/lan/local_camera_lan_event.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace vlm::app {

// What one received message asks of the service: at most one event, and whether to answer
// the source with a hello (a node hearing a ping) or to ping it back (a Main hearing a hello).
struct LanReading {
    std::optional<LocalCameraLanEvent> event;
    bool shouldAnswerWithHello = false;
    bool shouldPingBack = false;
};

// Reads a message that passed the envelope check. A key the message needs that holds the
// wrong JSON type drops the whole datagram: no event, no answer.
class LanMessageReader {
public:
    struct Receiver {
        LocalCameraRole role = LocalCameraRole::off;
        QString ownNodeId;
    };

    static LanReading read(const nlohmann::ordered_json& message, const QString& sourceAddress, quint16 sourcePort,
                           const Receiver& receiver, qint64 receivedMs);

    // A name from the network as plain text of at most kMaxNameCharacters characters.
    static std::string cutNetworkName(const std::string& name);
};

}  // namespace vlm::app

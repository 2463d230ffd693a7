#pragma once

#include "protocol/lan_protocol.h"

#include <string>

namespace vlm::app {

// How a Main invites an outside camera application to join it, shown as a QR code.
struct ControllerJoinTicket {
    std::string host;
    int port = protocol::lan::kControlPort;
    // The Main's node id.
    std::string nodeId;
    std::string name;
    // The Main's join token.
    std::string token;

    std::string toUri() const;

    bool operator==(const ControllerJoinTicket&) const = default;
};

}  // namespace vlm::app

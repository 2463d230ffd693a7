#pragma once

#include <string>

namespace vlm::app {

// How a Main invites an outside camera application to join it, shown as a QR code.
struct ControllerJoinTicket {
    static constexpr int kDefaultPort = 47500;

    std::string host;
    int port = kDefaultPort;
    // The Main's node id.
    std::string nodeId;
    std::string name;
    // The Main's join token.
    std::string token;

    std::string toUri() const;

    bool operator==(const ControllerJoinTicket&) const = default;
};

}  // namespace vlm::app

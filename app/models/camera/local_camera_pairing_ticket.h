#pragma once

#include "protocol/lan_protocol.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::app {

// How a node offers itself for pairing: as a URI (shown as a QR code) or as a 12-symbol
// connect code that a person can read out and type.
struct LocalCameraPairingTicket {
    // The node's IPv4 address in dotted form.
    std::string host;
    int port = protocol::lan::kControlPort;
    // Six digits, or empty: the node's user is then asked to approve.
    std::string pairingCode;
    std::string nodeId;
    std::string name;

    // A pairing URI, or else a connect code. Nothing for anything that is neither.
    static std::optional<LocalCameraPairingTicket> parse(std::string_view text);
    std::string toUri() const;
    // XXXX-XXXX-XXXX, or "" when the host is not a dotted IPv4 address.
    std::string toConnectCode() const;

    bool operator==(const LocalCameraPairingTicket&) const = default;

private:
    static std::optional<LocalCameraPairingTicket> _parseConnectCode(std::string_view text);
    static std::string _base32Encode(const std::vector<std::uint8_t>& bytes);
    static std::optional<std::vector<std::uint8_t>> _base32Decode(std::string_view text);
    static bool _isValidCode(std::string_view text);
    static bool _isIpv4(std::string_view text);
};

}  // namespace vlm::app

#pragma once

#include "models/camera/local_camera_pairing_ticket.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::app {

// One IPv4 subnet of this device: its network address (host order) and prefix length.
struct LocalSubnet {
    std::uint32_t network = 0;
    int prefixLength = 32;
};

// Where a pair request may go: one device, never a whole subnet.
namespace PairingAddress {

// The IPv4 subnets of this device's interfaces.
std::vector<LocalSubnet> localSubnets();
// Whether host is a unicast IPv4 address that is no subnet's network or broadcast address.
bool isPairable(const std::string& host, const std::vector<LocalSubnet>& subnets);
// A pairing URI or connect code whose address may be paired with here; nothing otherwise.
std::optional<LocalCameraPairingTicket> readTicket(std::string_view text);

}  // namespace PairingAddress

}  // namespace vlm::app

#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vlm::app {

// One network interface as the address ranking sees it: its name and its addresses as text,
// in the system's order.
struct LanInterface {
    QString name;
    QStringList addresses;
};

// The rules by which this device picks its own LAN addresses and the hosts a discovery pass
// reaches. Pure functions over address text, so that every rule can be checked without a network.
class LanAddresses {
public:
    static constexpr int kMaxSweptSubnets = 4;

    // Lower is better: 0 for LAN adapters, 50 unknown, 200 mobile data, 300 tunnels, virtual
    // adapters, container bridges and loopback.
    static int lanInterfaceNameScore(const QString& name);
    // None for loopback, link-local and anything that is not dotted IPv4; 0 private, 400 shared
    // carrier space, 100 every other address.
    static std::optional<int> lanAddressRangeScore(const QString& text);
    // The IPv4 addresses of the interfaces, best first.
    static QStringList rankedLanIpv4(const std::vector<LanInterface>& interfaces);
    // Hosts .1 to .254 of the private /24 subnets of the given addresses (at most four subnets,
    // in order of first appearance), without this device's own host numbers.
    static QStringList enumerateSubnet24Peers(const QStringList& addresses);
    // Whether an answer may go to this source: IPv4, not broadcast, not 0.0.0.0, not multicast.
    static bool isReplyableSourceAddress(const QString& address);
    // 10/8, 172.16/12, 192.168/16: the only ranges a sweep may reach.
    static bool isPrivateIpv4(const QString& address);
};

}  // namespace vlm::app

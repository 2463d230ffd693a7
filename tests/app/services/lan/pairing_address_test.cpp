#include "services/lan/pairing_address.h"

#include <QHostAddress>

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

LocalSubnet subnet(const char* network, int prefixLength)
{
    return {QHostAddress(QString::fromLatin1(network)).toIPv4Address(), prefixLength};
}

TEST(PairingAddress, OnlyOneDeviceOfTheLanMayBeAsked)
{
    // The studio's own subnets: a /24 LAN, a /16 and a point-to-point /31 link.
    const std::vector<LocalSubnet> subnets{subnet("10.77.0.0", 24), subnet("172.20.0.0", 16),
                                           subnet("192.168.9.0", 31)};
    const struct {
        const char* host;
        bool isPairable;
    } cases[] = {
        {"10.77.0.7", true},
        {"10.77.0.1", true},
        {"10.77.0.254", true},
        {"10.77.0.255", false},
        {"10.77.0.0", false},
        {"172.20.255.255", false},
        {"172.20.0.0", false},
        {"172.20.3.255", true},
        // Both addresses of a /31 are hosts.
        {"192.168.9.0", true},
        {"192.168.9.1", true},
        // No subnet of this device: its broadcast is not known here, so only the host rules hold.
        {"192.168.1.255", true},
        {"127.0.0.1", true},
        {"255.255.255.255", false},
        {"224.0.0.251", false},
        {"239.255.255.250", false},
        {"240.0.0.1", false},
        {"0.0.0.0", false},
        {"0.1.2.3", false},
        {"", false},
        {"cam.local", false},
        {"::1", false},
        {"::ffff:10.77.0.7", false},
        {"10.77.0.07", false},
        {"10.77.7", false},
        {" 10.77.0.7", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(PairingAddress::isPairable(c.host, subnets), c.isPairable);
    }
}

TEST(PairingAddress, ASubnetOfThisDeviceIsReadFromItsInterfaces)
{
    // Every test host has loopback: its network and broadcast address are this device's.
    const std::vector<LocalSubnet> subnets = PairingAddress::localSubnets();
    EXPECT_FALSE(PairingAddress::isPairable("127.255.255.255", subnets));
    EXPECT_FALSE(PairingAddress::isPairable("127.0.0.0", subnets));
    EXPECT_TRUE(PairingAddress::isPairable("127.0.0.1", subnets));
    EXPECT_FALSE(PairingAddress::readTicket("velmorant://pair?h=127.255.255.255&c=123456").has_value());
    ASSERT_TRUE(PairingAddress::readTicket("velmorant://pair?h=127.0.0.1&c=123456").has_value());
    EXPECT_EQ(PairingAddress::readTicket("velmorant://pair?h=127.0.0.1&c=123456")->pairingCode, "123456");
}

}  // namespace
}  // namespace vlm::app

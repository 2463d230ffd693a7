/*
 * Tests the LAN address helpers. Interface names and IPv4 ranges each get a score, where a lower
 * score ranks earlier and a refused address gets none. rankedLanIpv4 combines both scores into one
 * ordered list. enumerateSubnet24Peers builds sweep targets from private /24 subnets. The tests
 * also cover which sources may be replied to, and how LocalCameraLanService::sweepStartIndex moves
 * each sweep pass to a new starting point.
 */
#include "services/lan/lan_addresses.h"
#include "services/lan/local_camera_lan_service.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

// Known physical names score 0 and unknown ones such as xyz0 score 50. Cellular names score 200,
// and virtual, bridge, tunnel and loopback names score 300.
TEST(LanAddresses, InterfaceNamesScoreByKind)
{
    const struct {
        const char* name;
        int score;
    } cases[] = {
        {"vEthernet (WSL)", 300}, {"Wi-Fi", 0},       {"Ethernet", 0},    {"xyz0", 50},     {"eth0", 0},
        {"wlp2s0", 0},            {"enp3s0", 0},      {"wlan0", 0},       {"docker0", 300}, {"virbr0", 300},
        {"br-3f2a1c", 300},       {"lxcbr0", 300},    {"podman0", 300},   {"cni0", 300},    {"veth12ab", 300},
        {"tailscale0", 300},      {"wg0", 300},       {"lo", 300},        {"rmnet_data0", 200}, {"wwan0", 200},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(LanAddresses::lanInterfaceNameScore(entry.name), entry.score) << entry.name;
}

TEST(LanAddresses, AddressRangesScoreOrAreRefused)
{
    const struct {
        const char* address;
        std::optional<int> score;
    } cases[] = {
        {"192.168.0.5", 0},    {"10.1.2.3", 0},         {"172.16.0.1", 0},       {"172.31.255.1", 0},
        {"172.32.0.1", 100},   {"100.70.1.2", 400},     {"100.63.0.1", 100},     {"8.8.4.4", 100},
        {"127.0.0.1", {}},     {"169.254.3.4", {}},     {"fe80::1", {}},         {"1.2.3", {}},
        {"a.b.c.d", {}},       {"", {}},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(LanAddresses::lanAddressRangeScore(entry.address), entry.score) << entry.address;
}

TEST(LanAddresses, RankingPutsTheRealLanFirstAndDropsLoopbackLinkLocalAndIpv6)
{
    const std::vector<LanInterface> interfaces = {
        {"lo", {"127.0.0.1", "::1"}},
        {"docker0", {"172.17.0.1"}},
        {"xyz0", {"8.8.4.4"}},
        {"Ethernet", {"100.70.1.2"}},
        {"eth0", {"fe80::4", "169.254.9.9", "192.168.1.20", "192.168.1.21"}},
        {"wlp2s0", {"10.0.0.7"}},
    };
    EXPECT_EQ(LanAddresses::rankedLanIpv4(interfaces),
              QStringList({"192.168.1.20", "192.168.1.21", "10.0.0.7", "8.8.4.4", "172.17.0.1", "100.70.1.2"}));
    EXPECT_TRUE(LanAddresses::rankedLanIpv4({{"lo", {"127.0.0.1"}}, {"eth0", {"fe80::1"}}}).isEmpty());
}

TEST(LanAddresses, SweepTargetsLeaveOutOwnHostsAndStopAtFourPrivateSubnets)
{
    const QStringList own = LanAddresses::enumerateSubnet24Peers({"192.168.1.10", "192.168.1.11"});
    ASSERT_EQ(own.size(), 252);
    EXPECT_EQ(own.first(), "192.168.1.1");
    EXPECT_EQ(own.last(), "192.168.1.254");
    EXPECT_FALSE(own.contains("192.168.1.10"));
    EXPECT_FALSE(own.contains("192.168.1.11"));
    EXPECT_FALSE(own.contains("192.168.1.0"));
    EXPECT_FALSE(own.contains("192.168.1.255"));

    const QStringList five =
        LanAddresses::enumerateSubnet24Peers({"10.0.1.2", "10.0.2.2", "172.20.3.2", "192.168.4.2", "192.168.5.2"});
    EXPECT_EQ(five.size(), 4 * 253);
    EXPECT_EQ(five.first(), "10.0.1.1");
    EXPECT_FALSE(five.contains("192.168.5.1"));
}

TEST(LanAddresses, SweepsNeverReachPublicCarrierLoopbackOrLinkLocalSubnets)
{
    const QStringList targets = LanAddresses::enumerateSubnet24Peers(
        {"8.8.4.4", "100.70.1.2", "127.0.0.1", "169.254.1.1", "172.32.0.1", "fe80::1", "10.9.8.7"});
    ASSERT_EQ(targets.size(), 253);
    for (const QString& target : targets)
        ASSERT_TRUE(target.startsWith("10.9.8.")) << target.toStdString();
}

TEST(LanAddresses, RepliesGoOnlyToUnicastIpv4Sources)
{
    const struct {
        const char* address;
        bool isReplyable;
    } cases[] = {
        {"192.168.1.20", true},     {"8.8.8.8", true},    {"127.0.0.1", true},   {"255.255.255.255", false},
        {"0.0.0.0", false},         {"224.0.0.5", false}, {"239.1.1.1", false},  {"240.0.0.1", true},
        {"::ffff:10.0.0.1", true},  {"fe80::1", false},   {"not an address", false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(LanAddresses::isReplyableSourceAddress(entry.address), entry.isReplyable) << entry.address;
}

TEST(LanAddresses, SuccessiveSweepPassesStartSixtySevenTargetsFurther)
{
    // Each start is pass times 67 modulo the target count: pass 4 gives 268 mod 254 = 14, and the
    // same 268 mod 253 gives 15.
    const int starts254[] = {0, 67, 134, 201, 14};
    for (int pass = 0; pass < 5; ++pass)
        EXPECT_EQ(LocalCameraLanService::sweepStartIndex(pass, 254), starts254[pass]) << pass;
    EXPECT_EQ(LocalCameraLanService::sweepStartIndex(4, 253), 15);
    // A count of zero gives 0 rather than a division by zero.
    EXPECT_EQ(LocalCameraLanService::sweepStartIndex(7, 0), 0);
    // The expected value is computed in qint64 because 2^30 times 67 does not fit in an int.
    EXPECT_EQ(LocalCameraLanService::sweepStartIndex(1 << 30, 253), int((qint64(1 << 30) * 67) % 253));
}

}  // namespace
}  // namespace vlm::app

/*
 * Feeds defaultRouteInterface route tables in the text layout of /proc/net/route and
 * /proc/net/ipv6_route, and checks which interface, if any, it reports as leading off the machine.
 */
#include "support/isolated_network.h"

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

// The IPv4 table's header line alone, that is a table without routes.
const QByteArray kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// IPv6 rows that only go through lo, which must never count as a way off the machine.
const QByteArray kIpv6LoopbackOnly =
    "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000000 00000002 00000000 80200001       lo\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

struct RouteCase {
    const char* name;
    QByteArray ipv4;
    QByteArray ipv6;
    QString expected;
};

// Route tables as a machine on a LAN, a fresh namespace and the rigs' hosts show them.
TEST(DefaultRouteInterface, FindsOnlyRoutesThatLeadOffTheMachine)
{
    // An empty expected text means no interface qualifies: loopback only, a subnet route without a
    // default, an unreachable default, or empty input.
    const RouteCase cases[] = {
        {"a namespace with only loopback", kIpv4Header, kIpv6LoopbackOnly, QString()},
        {"IPv4 default through the LAN",
            kIpv4Header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                          "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
            kIpv6LoopbackOnly, QStringLiteral("eth0")},
        {"a subnet route but no default",
            kIpv4Header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
            kIpv6LoopbackOnly, QString()},
        {"IPv4 unreachable default",
            kIpv4Header + "*\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n",
            kIpv6LoopbackOnly, QString()},
        {"IPv6 default through the LAN", kIpv4Header,
            kIpv6LoopbackOnly + "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                "fe800000000000000000000000000001 00000400 00000001 00000000 00450003   wlan0\n",
            QStringLiteral("wlan0")},
        {"unreadable tables", QByteArray(), QByteArray(), QString()},
    };
    // The case name goes into the failure message, so it tells which table broke.
    for (const RouteCase& routeCase : cases)
        EXPECT_EQ(defaultRouteInterface(routeCase.ipv4, routeCase.ipv6), routeCase.expected) << routeCase.name;
}

}  // namespace
}  // namespace vlm::test

#pragma once

#include <QByteArray>
#include <QString>

namespace vlm::test {

// The names of the network namespaces the tests' rigs make start with this.
inline constexpr const char* kRigNamespacePrefix = "vlmlan";

// The interface of a default route in these route tables (the text of /proc/net/route and
// /proc/net/ipv6_route), or empty when there is none. IPv6's unreachable default on lo,
// which every namespace has, is not a way out.
QString defaultRouteInterface(const QByteArray& ipv4Routes, const QByteArray& ipv6Routes);

// True when the program was asked only to list its tests, which sends nothing.
bool isListingOnly(int argc, char** argv);

// The tests start studios whose LAN service broadcasts on its network, so they run only in a
// network namespace with nothing but loopback (scripts/isolated), or inside a host of a rig
// that a test made there. Where this process has a default route elsewhere, prints why it
// refuses and returns true; listing the tests is allowed anywhere.
bool refusesToRunHere(int argc, char** argv);

}  // namespace vlm::test

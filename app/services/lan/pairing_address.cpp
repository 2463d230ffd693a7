/*
 * Decides whether a host named in a pairing ticket may be paired with. The host must be canonical
 * dotted IPv4, outside 0/8 and 224/3, and not the network or broadcast address of any local IPv4
 * subnet shorter than /31. readTicket parses the ticket and checks it against the subnets gathered
 * at that moment.
 */
#include "services/lan/pairing_address.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace vlm::app::PairingAddress {

namespace {

std::uint32_t maskOf(int prefixLength)
{
    // A prefix of zero or less gives 0, which avoids a 32-bit shift; a prefix of 24 gives
    // 0xFFFFFF00.
    return prefixLength <= 0 ? 0u : ~std::uint32_t(0) << (32 - prefixLength);
}

}  // namespace

std::vector<LocalSubnet> localSubnets()
{
    std::vector<LocalSubnet> subnets;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.prefixLength() < 0)
                continue;
            const int prefixLength = entry.prefixLength();
            subnets.push_back({entry.ip().toIPv4Address() & maskOf(prefixLength), prefixLength});
        }
    }
    return subnets;
}

bool isPairable(const std::string& host, const std::vector<LocalSubnet>& subnets)
{
    const QHostAddress address(QString::fromStdString(host));
    // The parsed address must print back as the same text, so padded or zero-prefixed forms are
    // refused.
    if (address.protocol() != QAbstractSocket::IPv4Protocol || address.toString().toStdString() != host)
        return false;
    const std::uint32_t value = address.toIPv4Address();
    // 0/8 is "this network"; 224/3 holds multicast, reserved space and the limited broadcast.
    if ((value >> 24) == 0 || (value >> 29) == 0x7)
        return false;
    for (const LocalSubnet& subnet : subnets) {
        // A /31 or /32 has no network or broadcast address: both of a /31 are hosts.
        if (subnet.prefixLength >= 31)
            continue;
        const std::uint32_t mask = maskOf(subnet.prefixLength);
        if ((value & mask) != (subnet.network & mask))
            continue;
        if ((value & ~mask) == 0 || (value & ~mask) == ~mask)
            return false;
    }
    return true;
}

std::optional<LocalCameraPairingTicket> readTicket(std::string_view text)
{
    std::optional<LocalCameraPairingTicket> ticket = LocalCameraPairingTicket::parse(text);
    if (!ticket || !isPairable(ticket->host, localSubnets()))
        return std::nullopt;
    return ticket;
}

}  // namespace vlm::app::PairingAddress

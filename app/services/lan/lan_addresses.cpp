/*
 * Ranks this device's own IPv4 addresses and lists the hosts a LAN discovery sweep should reach,
 * working only on interface names and address text. rankedLanIpv4 adds an interface-name score to
 * an address-range score for each address. It sorts by that sum, then by interface position and
 * address position, so ties keep the system's order. enumerateSubnet24Peers groups private
 * addresses by their first three octets and expands each group into its host addresses, leaving
 * out the device's own. isReplyableSourceAddress and isPrivateIpv4 parse with QHostAddress rather
 * than by splitting text.
 */
#include "services/lan/lan_addresses.h"

#include <QHostAddress>

#include <algorithm>
#include <set>

namespace vlm::app {

namespace {

bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    // A plain substring test, so a word matches anywhere in the name: "eth" matches "eth0" but
    // also "veth0".
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return text.contains(QLatin1String(word)); });
}

// An empty or non-numeric octet gives none. The value is not range-checked, so "999" comes back as
// 999.
std::optional<int> integerPart(const QString& part)
{
    bool isNumber = false;
    const int value = part.toInt(&isNumber);
    return isNumber ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

// The lists are tried in order and the first match decides. For example, "veth0" contains "eth"
// but scores 300, because the virtual list is tested before the LAN list.
int LanAddresses::lanInterfaceNameScore(const QString& name)
{
    const QString lower = name.toLower();
    // Linux names its container and virtual-machine bridges virbr0, br-<id>, lxcbr0, podman0,
    // cni0…; they must never outrank the real LAN adapter.
    if (containsAny(lower, {"utun", "ipsec", "ppp", "tun", "tap", "wg", "tailscale", "nordlynx", "zerotier", "hamachi",
                            "veth", "vmnet", "vmware", "virtualbox", "vbox", "docker", "wsl", "loopback", "virbr",
                            "br-", "lxcbr", "lxdbr", "podman", "cni", "flannel"})
        || lower == QLatin1String("lo"))
        return 300;
    // Tested before the LAN words, so a name holding both a mobile and a LAN word scores 200.
    if (containsAny(lower, {"pdp_ip", "rmnet", "ccmni", "cellular", "wwan", "clat", "radio"}))
        return 200;
    // Linux Wi-Fi adapters are wlan0 or wlp2s0.
    if (containsAny(lower, {"wlan", "wifi", "wi-fi", "wireless", "eth", "lan", "bridge"}) || lower.startsWith("en")
        || lower.startsWith("wl"))
        return 0;
    // A name matching no list, such as "xyz0", ranks between LAN adapters and mobile data.
    return 50;
}

std::optional<int> LanAddresses::lanAddressRangeScore(const QString& text)
{
    const QStringList parts = text.split('.');
    if (parts.size() != 4)
        return std::nullopt;
    const auto first = integerPart(parts[0]);
    const auto second = integerPart(parts[1]);
    if (!first || !second)
        return std::nullopt;
    // Loopback and link-local addresses never become candidates at any score.
    if (*first == 127 || (*first == 169 && *second == 254))
        return std::nullopt;
    if (*first == 10 || (*first == 172 && *second >= 16 && *second <= 31) || (*first == 192 && *second == 168))
        return 0;
    if (*first == 100 && *second >= 64 && *second <= 127)
        return 400;
    return 100;
}

QStringList LanAddresses::rankedLanIpv4(const std::vector<LanInterface>& interfaces)
{
    struct Candidate {
        QString address;
        int addressIndex = 0;
        int interfaceIndex = 0;
        int score = 0;
    };
    std::vector<Candidate> candidates;
    for (int interfaceIndex = 0; interfaceIndex < int(interfaces.size()); ++interfaceIndex) {
        const LanInterface& entry = interfaces[interfaceIndex];
        const int nameScore = lanInterfaceNameScore(entry.name);
        // Counts only the addresses that passed the filters, so addressIndex is an address's
        // position among the kept ones, in the system's relative order.
        int accepted = 0;
        for (const QString& address : entry.addresses) {
            // IPv6 and unparsable text are skipped before range scoring, which expects dotted
            // quads.
            if (QHostAddress(address).protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            const auto rangeScore = lanAddressRangeScore(address);
            if (!rangeScore)
                continue;
            candidates.push_back({address, accepted++, interfaceIndex, nameScore + *rangeScore});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.score, a.interfaceIndex, a.addressIndex) < std::tie(b.score, b.interfaceIndex, b.addressIndex);
    });
    QStringList ranked;
    for (const Candidate& candidate : candidates)
        ranked.append(candidate.address);
    return ranked;
}

QStringList LanAddresses::enumerateSubnet24Peers(const QStringList& addresses)
{
    QStringList subnets;
    std::vector<std::set<int>> ownHosts;
    for (const QString& address : addresses) {
        const QStringList parts = address.split('.');
        if (parts.size() != 4 || parts[0] == QLatin1String("127") || address.startsWith(QLatin1String("169.254.")))
            continue;
        // The host octet must parse; it is kept so the sweep skips this device's own hosts.
        const auto host = integerPart(parts[3]);
        // Sweeping a public or carrier subnet would send pings to other people's networks.
        if (!host || !isPrivateIpv4(address))
            continue;
        const QString subnet = parts.mid(0, 3).join('.');
        qsizetype index = subnets.indexOf(subnet);
        if (index < 0) {
            // A fifth distinct subnet is dropped, but addresses in subnets already listed still
            // add their hosts. The sweep therefore stays at most 4 × 254 = 1016 targets.
            if (subnets.size() >= kMaxSweptSubnets)
                continue;
            subnets.append(subnet);
            ownHosts.emplace_back();
            index = subnets.size() - 1;
        }
        // The set folds duplicate host numbers in one subnet into one.
        ownHosts[index].insert(*host);
    }
    QStringList targets;
    for (qsizetype index = 0; index < subnets.size(); ++index) {
        for (int host = 1; host <= 254; ++host) {
            if (!ownHosts[index].count(host))
                targets.append(subnets[index] + '.' + QString::number(host));
        }
    }
    return targets;
}

bool LanAddresses::isReplyableSourceAddress(const QString& address)
{
    QHostAddress parsed(address);
    if (parsed.protocol() != QAbstractSocket::IPv4Protocol) {
        // An IPv4-mapped IPv6 source is the IPv4 host it maps.
        bool isMapped = false;
        parsed = QHostAddress(parsed.toIPv4Address(&isMapped));
        if (!isMapped)
            return false;
    }
    const QString text = parsed.toString();
    if (text == QLatin1String("255.255.255.255") || text == QLatin1String("0.0.0.0"))
        return false;
    const auto first = integerPart(text.section('.', 0, 0));
    return !(first && *first >= 224 && *first <= 239);
}

bool LanAddresses::isPrivateIpv4(const QString& address)
{
    const QHostAddress parsed(address);
    if (parsed.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    return parsed.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8)
        || parsed.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12)
        || parsed.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
}

}  // namespace vlm::app

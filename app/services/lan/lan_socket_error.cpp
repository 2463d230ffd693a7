#include "services/lan/lan_socket_error.h"

#include <algorithm>
#include <array>

namespace vlm::app {

bool LanSocketError::isTransientRoutingError(const LanSocketError& error)
{
    switch (error.kind) {
    // Qt reports every failed datagram send (no route, network or host unreachable or down,
    // no buffer space, refused by a firewall rule) as NetworkError.
    case QAbstractSocket::NetworkError:
    // Permission denied (a broadcast without permission, a firewall).
    case QAbstractSocket::SocketAccessError:
    // Cannot assign requested address (the interface lost its address).
    case QAbstractSocket::SocketAddressNotAvailableError:
    // No buffer space available.
    case QAbstractSocket::SocketResourceError:
    // Connection forcibly closed by the peer (an ICMP port-unreachable on some systems).
    case QAbstractSocket::RemoteHostClosedError:
        return true;
    default:
        break;
    }
    static constexpr std::array kTransientPhrases = {
        "no route to host", "network is unreachable", "network unreachable", "network is down", "host is unreachable",
        "host unreachable", "host is down", "cannot assign requested address", "can't assign requested address",
        "not valid in its context", "forcibly closed", "no buffer space available", "operation not permitted",
        "permission denied"};
    const QString lower = error.message.toLower();
    return std::any_of(kTransientPhrases.begin(), kTransientPhrases.end(),
                       [&](const char* phrase) { return lower.contains(QLatin1String(phrase)); });
}

}  // namespace vlm::app

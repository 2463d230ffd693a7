/*
 * Decides whether an accepted loopback TCP connection comes from this user and, when asked, from
 * one process. Both endpoints are read from the socket, and the peer's row is found in
 * /proc/net/tcp by matching its local and remote endpoints. That row yields the owning user id and
 * the socket's inode. The inode is then looked for among the links in the expected process's
 * /proc/<pid>/fd folder. Any read or parse failure yields false.
 */
#include "loopback_peer.h"

#include <QFile>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <optional>

namespace vlm {

namespace {

struct PeerSocket {
    uid_t owner = 0;
    QByteArray inode;
};

bool matchesEndpoint(const QByteArray& field, const sockaddr_in& endpoint)
{
    // The table prints the address as the raw 32-bit value and the port in host order, both in hex.
    const QList<QByteArray> parts = field.split(':');
    if (parts.size() != 2)
        return false;
    bool isAddressRead = false;
    bool isPortRead = false;
    const quint32 address = parts[0].toUInt(&isAddressRead, 16);
    const quint32 port = parts[1].toUInt(&isPortRead, 16);
    // Both fields must parse as hex; a field that does not never matches.
    return isAddressRead && isPortRead && address == endpoint.sin_addr.s_addr && port == ntohs(endpoint.sin_port);
}

// The peer's own row has the peer's endpoint as its local address and ours as its remote one.
std::optional<PeerSocket> findPeerSocket(const sockaddr_in& peer, const sockaddr_in& ours)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Skips the header line of the table.
    table.readLine();
    while (!table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        // Rows with fewer than ten fields lack the uid at index 7 or the inode at index 9.
        if (fields.size() < 10)
            continue;
        if (!matchesEndpoint(fields[1], peer) || !matchesEndpoint(fields[2], ours))
            continue;
        bool isOwnerRead = false;
        const uint owner = fields[7].toUInt(&isOwnerRead);
        // A matching row with an unreadable uid ends the search as unknown rather than trying
        // later rows.
        if (!isOwnerRead)
            return std::nullopt;
        return PeerSocket{static_cast<uid_t>(owner), fields[9]};
    }
    return std::nullopt;
}

bool holdsSocket(pid_t processId, const QByteArray& inode)
{
    // Socket descriptors link to socket:[inode], so the whole link text is compared.
    const QByteArray link = "socket:[" + inode + "]";
    const QByteArray folder = "/proc/" + QByteArray::number(processId) + "/fd";
    std::unique_ptr<DIR, int (*)(DIR*)> descriptors(::opendir(folder.constData()), ::closedir);
    if (!descriptors)
        return false;
    while (const dirent* entry = ::readdir(descriptors.get())) {
        const QByteArray path = folder + "/" + entry->d_name;
        std::array<char, 64> target = {};
        // readlink does not add a terminator: one byte stays spare and the returned length bounds
        // the comparison. Entries such as . and .. are not links, fail here and are skipped.
        const ssize_t length = ::readlink(path.constData(), target.data(), target.size() - 1);
        if (length > 0 && QByteArray(target.data(), static_cast<qsizetype>(length)) == link)
            return true;
    }
    return false;
}

}  // namespace

bool isLoopbackPeerAllowed(int connection, pid_t expectedProcessId)
{
    sockaddr_in peer = {};
    sockaddr_in ours = {};
    socklen_t peerLength = sizeof peer;
    socklen_t oursLength = sizeof ours;
    if (::getpeername(connection, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0
        || ::getsockname(connection, reinterpret_cast<sockaddr*>(&ours), &oursLength) != 0
        || peer.sin_family != AF_INET)
        return false;
    // Only IPv4 peers reach this lookup, matching the IPv4 table it reads.
    const std::optional<PeerSocket> socket = findPeerSocket(peer, ours);
    // The row's owner must equal this process's effective user id.
    if (!socket || socket->owner != ::geteuid())
        return false;
    // A process id of 0 or below skips the descriptor check, so the user id alone decides.
    return expectedProcessId <= 0 || holdsSocket(expectedProcessId, socket->inode);
}

}  // namespace vlm

/*
 * Checks whether a TCP connection to a host and port can be opened. The name is resolved to its
 * stream addresses, and each is tried in turn with a non-blocking connect whose completion is
 * polled in short slices, so the shared cancel flag is seen between them. The first address that
 * connects ends the probe with true. A cancel, a failed resolution or an exhausted list gives
 * false. Each attempt's socket is closed when its check returns.
 */
#include "server_probe.h"

#include "platform/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

namespace vlm {

namespace {

constexpr std::chrono::milliseconds probeStep(100);

// Frees the getaddrinfo result on every return path, including the early ones inside the loop.
struct AddressList {
    addrinfo* first = nullptr;
    ~AddressList()
    {
        if (first)
            ::freeaddrinfo(first);
    }
};

bool connectsWithin(const addrinfo& address, std::chrono::milliseconds budget, const std::atomic<bool>& cancel)
{
    const UniqueFd socket(::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                   address.ai_protocol));
    if (!socket.isValid())
        return false;
    if (::connect(socket.get(), address.ai_addr, address.ai_addrlen) == 0)
        return true;
    // EINTR is handled like EINPROGRESS: the connection goes on in the background, so its
    // completion is polled the same way.
    if (errno != EINPROGRESS && errno != EINTR)
        return false;

    std::chrono::milliseconds remaining = budget;
    while (remaining.count() > 0) {
        if (cancel.load())
            return false;
        // Example: a 250 ms budget polls for 100, 100 and then 50 ms. A poll cut short by EINTR
        // still counts its whole step as spent.
        const std::chrono::milliseconds step = std::min(remaining, probeStep);
        pollfd request = {socket.get(), POLLOUT, 0};
        const int ready = ::poll(&request, 1, static_cast<int>(step.count()));
        if (ready > 0) {
            int error = 0;
            socklen_t length = sizeof error;
            // Writable means the handshake ended, and SO_ERROR tells whether it succeeded or was
            // refused.
            return ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
        if (ready < 0 && errno != EINTR)
            return false;
        remaining -= step;
    }
    return false;
}

}  // namespace

bool probeServer(const std::string& host, int port, std::chrono::milliseconds budget,
                 const std::atomic<bool>& cancel)
{
    // Rejects the request before resolving, since an empty host or a port outside 1..65535 cannot
    // be reached.
    if (host.empty() || port < 1 || port > 65535)
        return false;

    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    AddressList addresses;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses.first) != 0)
        return false;

    for (const addrinfo* address = addresses.first; address != nullptr; address = address->ai_next) {
        if (cancel.load())
            return false;
        if (connectsWithin(*address, budget, cancel))
            return true;
    }
    return false;
}

}  // namespace vlm

#include "loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace vlm {

std::optional<LoopbackListener> createLoopbackListener()
{
    UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isValid())
        return std::nullopt;

    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free port. The listen backlog of one matches the single encoder
    // connection.
    address.sin_port = 0;
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(socket.get(), 1) != 0)
        return std::nullopt;

    sockaddr_in bound = {};
    socklen_t boundLength = sizeof bound;
    if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&bound), &boundLength) != 0)
        return std::nullopt;
    const std::uint16_t port = ntohs(bound.sin_port);
    // A port still reading 0 would leave the encoder nothing to connect to.
    if (port == 0)
        return std::nullopt;
    return LoopbackListener{std::move(socket), port};
}

}  // namespace vlm

#include "support/loopback_port.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace vlm::test {

LoopbackPort::LoopbackPort(Behaviour behaviour) : _socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zero port in the zeroed address lets the kernel pick one, and getsockname reads it back.
    // If either call fails, port() stays 0.
    if (::bind(_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(_socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    _port = ntohs(address.sin_port);
    if (behaviour == Behaviour::refuses)
        return;
    ::listen(_socket.get(), behaviour == Behaviour::hangs ? 0 : 16);
    if (behaviour != Behaviour::hangs)
        return;
    for (UniqueFd& filler : _fillers) {
        // Non-blocking, so connect returns at once instead of waiting on the queue it is filling.
        filler.reset(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        ::connect(filler.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    // Lets the handshakes of the fillers settle, so the queue is full before the test probes.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace vlm::test

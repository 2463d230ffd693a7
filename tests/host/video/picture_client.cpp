/*
 * Implements the test client that stands in for the encoder: it connects to the loopback port and,
 * when reading, a background thread cuts the stream into fixed-size pictures. That thread appends
 * each picture under _mutex and sets _hasEnded when the stream stops. pictures(), hasEnded() and
 * the wait helpers read that state from other threads. close() wakes and joins the reader before
 * the socket is released.
 */
#include "picture_client.h"

#include "support/wait_until.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace vlm::test {

PictureClient::PictureClient(std::uint16_t port, std::size_t pictureBytes, bool isReading)
    : _socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), _pictureBytes(pictureBytes)
{
    if (!isReading) {
        // Set before connect, so the connection starts with the small buffer.
        const int smallBuffer = 4096;
        ::setsockopt(_socket.get(), SOL_SOCKET, SO_RCVBUF, &smallBuffer, sizeof smallBuffer);
    }
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A failed connect leaves no socket, so isConnected() is false and no reader starts.
        _socket.reset();
        return;
    }
    _connectedAt = Clock::now();
    if (isReading)
        _reader = std::thread([this] { readPictures(); });
}

PictureClient::~PictureClient()
{
    close();
}

void PictureClient::close()
{
    // shutdown makes the reader's blocked recv return, so the join below cannot hang. The
    // descriptor is released only after the reader is gone. A second call finds nothing to do.
    if (_socket.isValid())
        ::shutdown(_socket.get(), SHUT_RDWR);
    if (_reader.joinable())
        _reader.join();
    _socket.reset();
}

void PictureClient::readPictures()
{
    std::vector<std::uint8_t> picture(_pictureBytes);
    std::size_t filled = 0;
    while (true) {
        const ssize_t received = ::recv(_socket.get(), picture.data() + filled, picture.size() - filled, 0);
        // 0 means the server closed the connection; a negative value means an error or the
        // shutdown from close(). Any partial picture is dropped.
        if (received <= 0)
            break;
        filled += static_cast<std::size_t>(received);
        if (filled < picture.size())
            continue;
        Picture seen;
        seen.arrival = Clock::now();
        std::memcpy(seen.firstPixel.data(), picture.data(), 4);
        seen.isUniform = true;
        // Compares each 4-byte pixel with the first and stops at the first difference.
        for (std::size_t offset = 4; offset < picture.size() && seen.isUniform; offset += 4)
            seen.isUniform = std::memcmp(picture.data() + offset, picture.data(), 4) == 0;
        // The buffer is reused for the next picture.
        filled = 0;
        std::lock_guard lock(_mutex);
        _pictures.push_back(seen);
    }
    std::lock_guard lock(_mutex);
    _hasEnded = true;
}

std::vector<PictureClient::Picture> PictureClient::pictures() const
{
    std::lock_guard lock(_mutex);
    // Returns a copy, so callers can read it while the reader keeps appending.
    return _pictures;
}

bool PictureClient::hasEnded() const
{
    std::lock_guard lock(_mutex);
    return _hasEnded;
}

bool PictureClient::waitForPictures(std::size_t count, std::chrono::milliseconds timeout) const
{
    return waitUntil([this, count] { return pictures().size() >= count; }, static_cast<int>(timeout.count()));
}

bool PictureClient::waitForEnd(std::chrono::milliseconds timeout) const
{
    return waitUntil([this] { return hasEnded(); }, static_cast<int>(timeout.count()));
}

}  // namespace vlm::test

#pragma once

#include "platform/unique_fd.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vlm::test {

// A TCP client in the encoder's place: connects to the loopback listener and, when asked to
// read, cuts the byte stream into pictures and notes when each arrived and what it showed.
class PictureClient {
public:
    using Clock = std::chrono::steady_clock;

    struct Picture {
        Clock::time_point arrival;
        std::array<std::uint8_t, 4> firstPixel = {};
        // Every pixel equals the first one.
        bool isUniform = false;
    };

    // A client that does not read gets a small receive buffer, so the sender stalls soon.
    PictureClient(std::uint16_t port, std::size_t pictureBytes, bool isReading);
    ~PictureClient();

    bool isConnected() const { return _socket.isValid(); }
    Clock::time_point connectedAt() const { return _connectedAt; }
    std::vector<Picture> pictures() const;
    // True once the server closed the connection.
    bool hasEnded() const;
    bool waitForPictures(std::size_t count, std::chrono::milliseconds timeout) const;
    bool waitForEnd(std::chrono::milliseconds timeout) const;
    // Closes this end at once; the server's next send then fails.
    void close();

private:
    void readPictures();

    UniqueFd _socket;
    std::size_t _pictureBytes = 0;
    Clock::time_point _connectedAt;
    mutable std::mutex _mutex;
    std::vector<Picture> _pictures;
    bool _hasEnded = false;
    std::thread _reader;
};

}  // namespace vlm::test

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vlm {

// Render: the callback fills frames x 2 samples. Capture: it reads frames x 1 samples.
using DeviceCallback = std::function<void(int16_t* samples, uint32_t frames)>;

enum class DeviceDirection { render, capture };

enum class StreamStatus { exchanged, idle, failed };

// One open endpoint, used only by the device thread that opened it.
class AudioStream {
public:
    virtual ~AudioStream() = default;

    // Waits at most `timeout` for room (render) or data (capture) and passes it through the callback.
    // Never allocates, locks or blocks beyond the wait.
    virtual StreamStatus exchange(const DeviceCallback& callback, std::chrono::milliseconds timeout) = 0;

    // Why the last exchange failed.
    virtual std::string failure() const = 0;
};

// The outcome of one attempt to open an endpoint.
struct StreamOpening {
    std::unique_ptr<AudioStream> stream;
    // False when no sound server answered at all (as opposed to a server refusing the stream).
    bool hasServerAnswered = false;
    std::string error;
};

}  // namespace vlm

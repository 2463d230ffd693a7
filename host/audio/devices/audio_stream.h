#pragma once

#include "audio/devices/device_wake.h"

#include <atomic>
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

    // Render: the device has nothing to play. Stops the endpoint asking for blocks and returns
    // once `wake` rang after `seen` or `running` turned false; the next exchange then comes at
    // once. Returns at once when the endpoint has to keep its clock.
    virtual StreamStatus pause(DeviceWake& wake, std::uint64_t seen, const std::atomic<bool>& running) = 0;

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

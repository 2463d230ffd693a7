#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace vlm {

// Single-producer, single-consumer ring of processed microphone samples from the capture
// thread to the render thread. One slot stays free, so it holds at most slotCount - 1.
class MicrophoneRing {
public:
    static constexpr std::uint32_t slotCount = 48000;

    MicrophoneRing();

    MicrophoneRing(const MicrophoneRing&) = delete;
    MicrophoneRing& operator=(const MicrophoneRing&) = delete;

    // Capture thread. A full ring drops the new sample and keeps the older ones.
    bool push(float sample);

    // Render thread. An empty ring gives silence.
    float pop();
    // Render thread: the samples waiting to be read.
    std::uint32_t backlog() const;
    // Render thread: discards the oldest samples until at most `keep` wait.
    void dropOldest(std::uint32_t keep);

private:
    static std::uint32_t next(std::uint32_t index) { return index + 1 == slotCount ? 0 : index + 1; }

    std::unique_ptr<float[]> _slots;
    alignas(64) std::atomic<std::uint32_t> _writeIndex{0};
    alignas(64) std::atomic<std::uint32_t> _readIndex{0};
};

}  // namespace vlm

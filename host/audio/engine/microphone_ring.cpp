/*
 * Carries float samples from the capture thread to the render thread. Only push advances the write
 * index, and only pop and dropOldest advance the read index. Each side publishes its index with a
 * release store, which the other side reads with an acquire load.
 */
#include "microphone_ring.h"

namespace vlm {

MicrophoneRing::MicrophoneRing() : _slots(std::make_unique<float[]>(slotCount))
{
}

bool MicrophoneRing::push(float sample)
{
    const std::uint32_t write = _writeIndex.load(std::memory_order_relaxed);
    const std::uint32_t following = next(write);
    if (following == _readIndex.load(std::memory_order_acquire))
        return false;
    _slots[write] = sample;
    // Published only after the slot is written, so the reader's acquire load of this index also
    // sees the sample.
    _writeIndex.store(following, std::memory_order_release);
    return true;
}

float MicrophoneRing::pop()
{
    const std::uint32_t read = _readIndex.load(std::memory_order_relaxed);
    if (read == _writeIndex.load(std::memory_order_acquire))
        return 0.0f;
    const float sample = _slots[read];
    _readIndex.store(next(read), std::memory_order_release);
    return sample;
}

std::uint32_t MicrophoneRing::backlog() const
{
    const std::uint32_t read = _readIndex.load(std::memory_order_relaxed);
    const std::uint32_t write = _writeIndex.load(std::memory_order_acquire);
    // In the wrapped case, write 10 and read 47990 give 10 + 48000 - 47990 = 20 waiting.
    return write >= read ? write - read : write + slotCount - read;
}

void MicrophoneRing::dropOldest(std::uint32_t keep)
{
    const std::uint32_t waiting = backlog();
    if (waiting <= keep)
        return;
    const std::uint32_t read = _readIndex.load(std::memory_order_relaxed);
    // For example, read 47990, waiting 100 and keep 20 give 48070 % 48000 = 70.
    const std::uint32_t advanced = (read + (waiting - keep)) % slotCount;
    _readIndex.store(advanced, std::memory_order_release);
}

}  // namespace vlm

#include "pcm_ring.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vlm {

PcmRing::PcmRing() : _slots(std::make_unique<std::int16_t[]>(slotCount)) {}

void PcmRing::push(const std::int16_t* samples, std::size_t count)
{
    if (samples == nullptr || count == 0) {
        return;
    }
    const std::uint64_t write = _writeIndex.load(std::memory_order_relaxed);
    const std::uint64_t read = _readIndex.load(std::memory_order_acquire);
    const std::size_t free = static_cast<std::size_t>((read + slotCount - write - 1) % slotCount);
    if (count > free) {
        // Only this thread adds to the count, so a plain load and store cannot lose a step.
        const std::uint64_t lost = count - free;
        const std::uint64_t previous = _dropped.load(std::memory_order_relaxed);
        const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
        _dropped.store(previous > limit - lost ? limit : previous + lost, std::memory_order_relaxed);
        count = free;
    }
    if (count == 0) {
        return;
    }
    const std::size_t start = static_cast<std::size_t>(write);
    const std::size_t first = std::min(count, slotCount - start);
    std::memcpy(_slots.get() + start, samples, first * sizeof(std::int16_t));
    std::memcpy(_slots.get(), samples + first, (count - first) * sizeof(std::int16_t));
    _writeIndex.store((write + count) % slotCount, std::memory_order_release);
    _pushed.notify();
}

std::size_t PcmRing::pop(std::int16_t* buffer, std::size_t maximumCount)
{
    if (buffer == nullptr || maximumCount == 0) {
        return 0;
    }
    const std::uint64_t read = _readIndex.load(std::memory_order_relaxed);
    const std::uint64_t write = _writeIndex.load(std::memory_order_acquire);
    const std::size_t available = static_cast<std::size_t>((write + slotCount - read) % slotCount);
    const std::size_t count = std::min(available, maximumCount);
    if (count == 0) {
        return 0;
    }
    const std::size_t start = static_cast<std::size_t>(read);
    const std::size_t first = std::min(count, slotCount - start);
    std::memcpy(buffer, _slots.get() + start, first * sizeof(std::int16_t));
    std::memcpy(buffer + first, _slots.get(), (count - first) * sizeof(std::int16_t));
    _readIndex.store((read + count) % slotCount, std::memory_order_release);
    return count;
}

}  // namespace vlm

#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace vlm {

// Single-producer, single-consumer ring of samples between two threads, copied in whole runs.
// Neither side locks, waits or allocates after construction. One slot always stays free, so the
// ring holds at most slotCount - 1 samples.
template <typename Sample>
class SampleRing {
    static_assert(std::is_trivially_copyable_v<Sample>, "samples are copied byte for byte");

public:
    explicit SampleRing(std::size_t slotCount) : _slotCount(slotCount), _slots(std::make_unique<Sample[]>(slotCount)) {}

    SampleRing(const SampleRing&) = delete;
    SampleRing& operator=(const SampleRing&) = delete;

    // Producer side. Copies the first samples that fit and returns how many; the rest are left out.
    std::size_t push(const Sample* samples, std::size_t count)
    {
        const std::size_t write = _writeIndex.load(std::memory_order_relaxed);
        const std::size_t read = _readIndex.load(std::memory_order_acquire);
        count = std::min(count, (read + _slotCount - write - 1) % _slotCount);
        if (count == 0)
            return 0;
        const std::size_t first = std::min(count, _slotCount - write);
        std::memcpy(_slots.get() + write, samples, first * sizeof(Sample));
        std::memcpy(_slots.get(), samples + first, (count - first) * sizeof(Sample));
        _writeIndex.store((write + count) % _slotCount, std::memory_order_release);
        return count;
    }

    // Consumer side. Copies up to maximumCount samples in order and returns how many.
    std::size_t pop(Sample* buffer, std::size_t maximumCount)
    {
        const std::size_t read = _readIndex.load(std::memory_order_relaxed);
        const std::size_t write = _writeIndex.load(std::memory_order_acquire);
        const std::size_t count = std::min((write + _slotCount - read) % _slotCount, maximumCount);
        if (count == 0)
            return 0;
        const std::size_t first = std::min(count, _slotCount - read);
        std::memcpy(buffer, _slots.get() + read, first * sizeof(Sample));
        std::memcpy(buffer + first, _slots.get(), (count - first) * sizeof(Sample));
        _readIndex.store((read + count) % _slotCount, std::memory_order_release);
        return count;
    }

    // Consumer side: the samples waiting to be read.
    std::size_t backlog() const
    {
        const std::size_t read = _readIndex.load(std::memory_order_relaxed);
        const std::size_t write = _writeIndex.load(std::memory_order_acquire);
        return (write + _slotCount - read) % _slotCount;
    }

    // Consumer side: discards the oldest samples until at most `keep` wait.
    void dropOldest(std::size_t keep)
    {
        const std::size_t waiting = backlog();
        if (waiting <= keep)
            return;
        const std::size_t read = _readIndex.load(std::memory_order_relaxed);
        _readIndex.store((read + (waiting - keep)) % _slotCount, std::memory_order_release);
    }

private:
    const std::size_t _slotCount;
    std::unique_ptr<Sample[]> _slots;
    // Each index sits on its own cache line so that the two threads do not share one.
    alignas(64) std::atomic<std::size_t> _writeIndex{0};
    alignas(64) std::atomic<std::size_t> _readIndex{0};
};

}  // namespace vlm

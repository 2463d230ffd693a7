#include "pcm_ring.h"

#include <algorithm>
#include <limits>

namespace vlm {

PcmRing::PcmRing(std::size_t wakeBacklog) : _wakeBacklog(std::clamp<std::size_t>(wakeBacklog, 1, capacity)) {}

void PcmRing::push(const std::int16_t* samples, std::size_t count)
{
    if (samples == nullptr || count == 0) {
        return;
    }
    const std::size_t copied = _samples.push(samples, count);
    if (copied < count) {
        // Only this thread adds to the count, so a plain load and store cannot lose a step.
        const std::uint64_t lost = count - copied;
        const std::uint64_t previous = _dropped.load(std::memory_order_relaxed);
        const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
        _dropped.store(previous > limit - lost ? limit : previous + lost, std::memory_order_relaxed);
    }
    // A full ring wakes the consumer whatever wake size it asked for.
    if (copied < count || _samples.backlog() >= _wakeBacklog) {
        _pushed.notify();
    }
}

std::size_t PcmRing::pop(std::int16_t* buffer, std::size_t maximumCount)
{
    if (buffer == nullptr || maximumCount == 0) {
        return 0;
    }
    return _samples.pop(buffer, maximumCount);
}

}  // namespace vlm

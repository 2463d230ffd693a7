#pragma once

#include "audio/data_signal.h"
#include "audio/sample_rate.h"
#include "audio/sample_ring.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vlm {

// Single-producer, single-consumer ring of 16-bit samples between a PCM tap on the render
// thread and one consumer thread. The producer never locks, waits or allocates: a block that
// does not fit is cut and the lost samples are counted instead. The consumer may sleep until
// enough has arrived: waking a thread costs far more than the copy, so a consumer that can take
// sound in larger batches asks to be woken less often.
class PcmRing {
public:
    // One slot always stays free, so the ring holds 4.0 s of stereo.
    static constexpr std::size_t slotCount = std::size_t{4} * 2 * kEngineSampleRate + 1;
    static constexpr std::size_t capacity = slotCount - 1;

    // The consumer wakes once at least `wakeBacklog` samples wait (at least one; at most the
    // capacity).
    explicit PcmRing(std::size_t wakeBacklog = 1);

    PcmRing(const PcmRing&) = delete;
    PcmRing& operator=(const PcmRing&) = delete;

    // Producer side. Copies the first samples that fit; the rest of the block is dropped. A
    // consumer waiting for data wakes when the backlog has reached the wake size.
    void push(const std::int16_t* samples, std::size_t count);

    // Consumer side: sleeps until a push that reached the wake size (or wakeConsumer) after the
    // last wait, or until `timeout` has passed; true when woken. Anything may already be
    // waiting: pop first.
    bool waitForData(std::chrono::milliseconds timeout) { return _pushed.wait(timeout); }
    // Any thread: ends the consumer's wait, so that it looks at its own stop flags.
    void wakeConsumer() { _pushed.notify(); }

    // Consumer side. Copies up to maximumCount samples in order; returns the count copied.
    std::size_t pop(std::int16_t* buffer, std::size_t maximumCount);

    // Samples that did not fit since the ring was made; stops at the largest value.
    std::uint64_t dropped() const { return _dropped.load(std::memory_order_relaxed); }

private:
    const std::size_t _wakeBacklog;
    SampleRing<std::int16_t> _samples{slotCount};
    alignas(64) std::atomic<std::uint64_t> _dropped{0};
    DataSignal _pushed;
};

}  // namespace vlm

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace vlm {

// Fixed-size records from any number of producer threads to one consumer, in the order the
// producers claimed their places. All memory is taken at construction: a push never locks,
// allocates or waits, so real-time threads may use it. A push into a full ring drops the record.
template <typename Record, std::size_t Capacity>
class RealtimeEventRing {
    static_assert(std::is_trivially_copyable_v<Record>, "records are copied byte for byte");
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");

public:
    RealtimeEventRing() : _cells(std::make_unique<Cell[]>(Capacity))
    {
        for (std::size_t index = 0; index < Capacity; ++index)
            _cells[index].sequence.store(index, std::memory_order_relaxed);
    }

    RealtimeEventRing(const RealtimeEventRing&) = delete;
    RealtimeEventRing& operator=(const RealtimeEventRing&) = delete;

    // Any thread. False when the ring is full.
    bool push(const Record& record)
    {
        std::size_t position = _claimed.load(std::memory_order_relaxed);
        for (;;) {
            Cell& cell = _cells[position & kMask];
            const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
            const auto lead = static_cast<std::intptr_t>(sequence) - static_cast<std::intptr_t>(position);
            if (lead == 0) {
                if (_claimed.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                    cell.record = record;
                    // Publishes the record to the consumer.
                    cell.sequence.store(position + 1, std::memory_order_release);
                    return true;
                }
            } else if (lead < 0) {
                return false;
            } else {
                position = _claimed.load(std::memory_order_relaxed);
            }
        }
    }

    // The consumer thread only. False when no finished record waits.
    bool pop(Record& record)
    {
        Cell& cell = _cells[_taken & kMask];
        const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
        if (sequence != _taken + 1)
            return false;
        record = cell.record;
        // Gives the cell back to the producers for the next lap.
        cell.sequence.store(_taken + Capacity, std::memory_order_release);
        ++_taken;
        return true;
    }

private:
    static constexpr std::size_t kMask = Capacity - 1;

    struct Cell {
        std::atomic<std::size_t> sequence{0};
        Record record{};
    };

    std::unique_ptr<Cell[]> _cells;
    std::atomic<std::size_t> _claimed{0};
    // Consumer only.
    std::size_t _taken = 0;
};

}  // namespace vlm

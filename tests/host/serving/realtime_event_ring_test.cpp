/*
 * Tests a fixed-capacity ring that several threads push into and one thread pops from, and a
 * DrainSignal that turns many requests into drain calls on the event loop. The ring tests check
 * that nothing is lost, that each producer's order survives, that a full ring refuses pushes and
 * that a pop frees one cell. The signal test checks that requests coalesce and that a request made
 * inside a drain brings one more.
 */
#include "serving/drain_signal.h"
#include "serving/realtime_event_ring.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace vlm {
namespace {

// One record: which producer pushed it and its place in that producer's sequence.
struct Numbered {
    std::uint32_t producer = 0;
    std::uint32_t number = 0;
};

// Producers race each other and the consumer through many laps of a small ring: every record
// arrives once, and each producer's records arrive in the order it pushed them.
TEST(RealtimeEventRing, ManyProducersLoseNothingAndKeepTheirOrder)
{
    constexpr std::uint32_t kProducers = 4;
    // 4 producers times 50000 records makes 200000 records through 64 cells, about 3125 laps.
    constexpr std::uint32_t kEach = 50000;
    RealtimeEventRing<Numbered, 64> ring;
    std::vector<std::thread> producers;
    for (std::uint32_t producer = 0; producer < kProducers; ++producer) {
        producers.emplace_back([&ring, producer] {
            for (std::uint32_t number = 0; number < kEach; ++number) {
                // push returns false when the ring is full; the producer yields and retries until
                // the consumer frees a cell.
                while (!ring.push({producer, number}))
                    std::this_thread::yield();
            }
        });
    }
    // next[p] is the number expected next from producer p; any skip, repeat or swap clears
    // isOrdered.
    std::array<std::uint32_t, kProducers> next = {};
    std::uint32_t received = 0;
    bool isOrdered = true;
    while (received < kProducers * kEach) {
        Numbered record;
        if (!ring.pop(record)) {
            std::this_thread::yield();
            continue;
        }
        isOrdered = isOrdered && record.producer < kProducers && record.number == next[record.producer];
        ++next[record.producer];
        ++received;
    }
    for (std::thread& producer : producers)
        producer.join();
    EXPECT_TRUE(isOrdered);
    Numbered extra;
    // All producers are joined and every record was taken, so the ring must now be empty.
    EXPECT_FALSE(ring.pop(extra));
}

TEST(RealtimeEventRing, FullRingRefusesUntilTheConsumerFreesCells)
{
    RealtimeEventRing<Numbered, 4> ring;
    for (std::uint32_t number = 0; number < 4; ++number)
        EXPECT_TRUE(ring.push({0, number}));
    // Capacity 4: the fifth push is refused while no cell has been popped.
    EXPECT_FALSE(ring.push({0, 4}));
    Numbered record;
    ASSERT_TRUE(ring.pop(record));
    EXPECT_EQ(record.number, 0u);
    EXPECT_TRUE(ring.push({0, 5}));
    EXPECT_FALSE(ring.push({0, 6}));
    std::vector<std::uint32_t> rest;
    while (ring.pop(record))
        rest.push_back(record.number);
    // FIFO order holds across the refused pushes; 4 and 6 never entered.
    EXPECT_EQ(rest, (std::vector<std::uint32_t>{1, 2, 3, 5}));
}

// Requests before a drain coalesce into one; a request made while a drain runs (the record
// came after the drain started) brings another.
TEST(DrainSignal, RequestsCoalesceAndALateRequestBringsAnotherDrain)
{
    int drains = 0;
    // Set after construction because the drain callback must call request() on the very signal it
    // belongs to.
    DrainSignal* signal = nullptr;
    bool requestDuringDrain = false;
    DrainSignal drainSignal([&] {
        ++drains;
        if (requestDuringDrain) {
            // Cleared first so the follow-up drain does not request yet another.
            requestDuringDrain = false;
            signal->request();
        }
    });
    signal = &drainSignal;

    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([&drainSignal] {
            for (int request = 0; request < 100; ++request)
                drainSignal.request();
        });
    for (std::thread& thread : threads)
        thread.join();
    // 4 threads times 100 requests, all made before the loop runs, bring a single drain; the pump
    // after it shows that no second drain comes.
    EXPECT_TRUE(test::waitUntil([&drains] { return drains == 1; }));
    test::pumpEvents(50);
    EXPECT_EQ(drains, 1);

    requestDuringDrain = true;
    drainSignal.request();
    // The request brings drain 2, whose own request brings drain 3, and then no more.
    EXPECT_TRUE(test::waitUntil([&drains] { return drains == 3; }));
    test::pumpEvents(50);
    EXPECT_EQ(drains, 3);
}

}  // namespace
}  // namespace vlm

#include "audio/pcm_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <numeric>
#include <thread>
#include <vector>

// Counts every allocation in this program so that push and pop can be shown to make none.
namespace {
std::atomic<std::uint64_t> allocationCount{0};
}  // namespace

void* operator new(std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace vlm {
namespace {

// A run of samples whose values follow their position in the stream, so order and
// completeness show in the values alone.
std::vector<std::int16_t> sequence(std::uint64_t first, std::size_t count)
{
    std::vector<std::int16_t> samples(count);
    for (std::size_t index = 0; index < count; ++index) {
        samples[index] = static_cast<std::int16_t>(static_cast<std::uint16_t>((first + index) & 0xFFFF));
    }
    return samples;
}

std::vector<std::int16_t> popAll(PcmRing& ring)
{
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> chunk(8192);
    while (const std::size_t count = ring.pop(chunk.data(), chunk.size())) {
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
    }
    return out;
}

TEST(PcmRing, NewRingIsEmptyAndHoldsFourSecondsOfStereo)
{
    PcmRing ring;
    std::vector<std::int16_t> buffer(16, 7);
    EXPECT_EQ(ring.pop(buffer.data(), buffer.size()), 0u);
    EXPECT_EQ(buffer[0], 7) << "an empty pop must not touch the buffer";
    EXPECT_EQ(PcmRing::capacity, 4u * 48000u * 2u);
}

TEST(PcmRing, SamplesCrossTheEndOfTheSlotsInOrder)
{
    PcmRing ring;
    // Move both indices close to the last slot, then push a block that wraps to slot 0.
    const std::size_t lead = PcmRing::slotCount - 100;
    const auto filler = sequence(0, lead);
    ring.push(filler.data(), filler.size());
    ASSERT_EQ(popAll(ring), filler);

    const auto block = sequence(lead, 1000);
    ring.push(block.data(), block.size());
    std::vector<std::int16_t> small(300);
    ASSERT_EQ(ring.pop(small.data(), small.size()), 300u);
    EXPECT_TRUE(std::equal(small.begin(), small.end(), block.begin()));
    const auto rest = popAll(ring);
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), block.begin() + 300, block.end()));
    EXPECT_EQ(rest.size(), 700u);
    EXPECT_EQ(ring.dropped(), 0u);
}

TEST(PcmRing, FullRingCutsTheBlockTailAndCountsIt)
{
    struct Case {
        const char* name;
        std::size_t alreadyPopped;  // shifts the indices so the full state also occurs wrapped
    };
    for (const Case& scenario : {Case{"from slot 0", 0}, Case{"wrapped", 250001}}) {
        SCOPED_TRACE(scenario.name);
        PcmRing ring;
        const auto head = sequence(0, scenario.alreadyPopped);
        ring.push(head.data(), head.size());
        EXPECT_EQ(popAll(ring).size(), scenario.alreadyPopped);

        const auto content = sequence(1, PcmRing::capacity - 10);
        ring.push(content.data(), content.size());
        const auto overflow = sequence(900000, 64);
        ring.push(overflow.data(), overflow.size());  // only 10 fit
        ring.push(overflow.data(), overflow.size());  // none fit
        EXPECT_EQ(ring.dropped(), 54u + 64u);

        const auto drained = popAll(ring);
        ASSERT_EQ(drained.size(), PcmRing::capacity);
        EXPECT_TRUE(std::equal(content.begin(), content.end(), drained.begin()))
            << "samples already in the ring must never be overwritten";
        EXPECT_TRUE(std::equal(overflow.begin(), overflow.begin() + 10, drained.end() - 10));

        // Room again after the consumer caught up.
        ring.push(overflow.data(), overflow.size());
        EXPECT_EQ(popAll(ring), overflow);
        EXPECT_EQ(ring.dropped(), 118u);
    }
}

TEST(PcmRing, EmptyAndNullBlocksChangeNothing)
{
    PcmRing ring;
    const auto block = sequence(5, 4);
    ring.push(nullptr, 100);
    ring.push(block.data(), 0);
    EXPECT_EQ(ring.pop(nullptr, 100), 0u);
    ring.push(block.data(), block.size());
    std::vector<std::int16_t> buffer(8);
    EXPECT_EQ(ring.pop(buffer.data(), 0), 0u);
    EXPECT_EQ(ring.pop(buffer.data(), buffer.size()), 4u);
    EXPECT_EQ(ring.dropped(), 0u);
}

TEST(PcmRing, PushAndPopAllocateNothing)
{
    PcmRing ring;
    const auto block = sequence(0, 2048);
    std::vector<std::int16_t> buffer(8192);
    const std::uint64_t before = allocationCount.load();
    for (int round = 0; round < 1000; ++round) {  // several trips round the slots, some full
        ring.push(block.data(), block.size());
        ring.push(block.data(), block.size());
        ring.pop(buffer.data(), round % 3 == 0 ? 8192 : 1024);
    }
    EXPECT_EQ(allocationCount.load(), before);
    EXPECT_GT(ring.dropped(), 0u) << "the loop is meant to reach the full ring as well";
}

// A consumer that sleeps between pops with a wait far longer than the test may take: every
// block must wake it, and so must a plain wake-up request, or the test runs out of time.
TEST(PcmRing, ASleepingConsumerWakesForEveryPushAndForAWakeUpRequest)
{
    PcmRing ring;
    constexpr auto kNeverOnItsOwn = std::chrono::minutes(10);
    constexpr int kBlocks = 50;
    constexpr std::size_t kBlockSamples = 960;
    const auto started = std::chrono::steady_clock::now();
    std::atomic<std::uint64_t> received{0};
    std::atomic<bool> isStopping{false};

    std::thread consumer([&] {
        std::vector<std::int16_t> chunk(8192);
        while (!isStopping.load()) {
            if (const std::size_t count = ring.pop(chunk.data(), chunk.size())) {
                received.fetch_add(count);
                continue;
            }
            ring.waitForData(std::chrono::duration_cast<std::chrono::milliseconds>(kNeverOnItsOwn));
        }
    });
    const auto block = sequence(0, kBlockSamples);
    for (int index = 0; index < kBlocks; ++index) {
        ring.push(block.data(), block.size());
        // Long enough for the consumer to empty the ring and fall asleep again.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    while (received.load() < kBlocks * kBlockSamples && std::chrono::steady_clock::now() - started < std::chrono::minutes(1))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(received.load(), kBlocks * kBlockSamples);
    isStopping.store(true);
    ring.wakeConsumer();
    consumer.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::minutes(2));
}

// A consumer that takes sound in batches is woken only once its batch waits, or when the ring
// is full, or when asked; a zero wait shows whether a wake-up is pending without timing anything.
TEST(PcmRing, AConsumerIsWokenOnceItsWakeSizeWaitsOrTheRingIsFull)
{
    constexpr auto kNoWait = std::chrono::milliseconds(0);
    const struct {
        const char* name;
        std::size_t wakeBacklog;
        std::vector<std::size_t> pushes;
        bool isWokenAfterLastPush;
    } cases[] = {
        {"a wake size of 0 is taken as 1", 0, {960}, true},
        {"one push short of the wake size", 3840, {960, 960, 960}, false},
        {"the push that reaches the wake size", 3840, {960, 960, 960, 960}, true},
        {"a push past the wake size", 3840, {3000, 1000}, true},
        {"a full ring, whatever the wake size", PcmRing::capacity, {PcmRing::capacity - 10, 960}, true},
    };
    for (const auto& c : cases) {
        PcmRing ring(c.wakeBacklog);
        for (std::size_t index = 0; index < c.pushes.size(); ++index) {
            const auto block = sequence(0, c.pushes[index]);
            ring.push(block.data(), block.size());
            const bool isLast = index + 1 == c.pushes.size();
            EXPECT_EQ(ring.waitForData(kNoWait), isLast && c.isWokenAfterLastPush) << c.name << ", push " << index;
        }
        popAll(ring);
        EXPECT_FALSE(ring.waitForData(kNoWait)) << c.name << ": a wake-up is cleared by the wait that saw it";
        ring.wakeConsumer();
        EXPECT_TRUE(ring.waitForData(kNoWait)) << c.name << ": a wake-up request always wakes";
    }
}

// A render thread pushing stereo blocks of changing sizes against a consumer popping
// writer-sized chunks. The producer waits for room itself, so nothing may be cut and
// every sample must arrive exactly once and in order.
TEST(PcmRing, TwoThreadsDeliverEverySampleInOrder)
{
    PcmRing ring;
    constexpr std::uint64_t total = 6'000'000;  // about 15 trips round the slots
    std::atomic<std::uint64_t> consumed{0};
    std::atomic<bool> isOrdered{true};

    std::thread consumer([&] {
        std::vector<std::int16_t> chunk(8192);
        std::uint64_t received = 0;
        while (received < total) {
            const std::size_t count = ring.pop(chunk.data(), chunk.size());
            for (std::size_t index = 0; index < count; ++index) {
                if (chunk[index] != static_cast<std::int16_t>(static_cast<std::uint16_t>((received + index) & 0xFFFF))) {
                    isOrdered.store(false);
                }
            }
            received += count;
            consumed.store(received, std::memory_order_release);
            if (count == 0) {
                std::this_thread::yield();
            }
        }
    });

    std::uint64_t produced = 0;
    std::size_t blockSize = 2;
    std::vector<std::int16_t> block(4096);
    while (produced < total) {
        blockSize = 2 + (blockSize + 256) % 4094;  // even sizes from 2 to 4094, changing every time
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, total - produced));
        while (produced + count - consumed.load(std::memory_order_acquire) > PcmRing::capacity) {
            std::this_thread::yield();
        }
        for (std::size_t index = 0; index < count; ++index) {
            block[index] = static_cast<std::int16_t>(static_cast<std::uint16_t>((produced + index) & 0xFFFF));
        }
        ring.push(block.data(), count);
        produced += count;
    }
    consumer.join();

    EXPECT_TRUE(isOrdered.load());
    EXPECT_EQ(consumed.load(), total);
    EXPECT_EQ(ring.dropped(), 0u);
}

// Without pacing the producer outruns the consumer: what arrives is still in order with
// its stereo pairs intact, and what arrives plus what was counted as dropped is everything.
TEST(PcmRing, TwoThreadsAccountForEveryCutSample)
{
    PcmRing ring;
    constexpr std::uint64_t total = 4096 * 1000;
    std::atomic<bool> isProducing{true};
    std::atomic<bool> isOrdered{true};
    std::uint64_t received = 0;

    // Each stereo pair carries its frame number: low half left, high half right.
    std::thread consumer([&] {
        std::vector<std::int16_t> chunk(512);
        std::int64_t previousFrame = -1;
        for (;;) {
            const bool wasProducing = isProducing.load(std::memory_order_acquire);
            const std::size_t count = ring.pop(chunk.data(), chunk.size());
            if (count % 2 != 0) {
                isOrdered.store(false);
            }
            for (std::size_t index = 0; index + 1 < count; index += 2) {
                const std::int64_t frame = static_cast<std::uint16_t>(chunk[index]) |
                                           (std::int64_t{static_cast<std::uint16_t>(chunk[index + 1])} << 16);
                if (frame <= previousFrame) {
                    isOrdered.store(false);
                }
                previousFrame = frame;
            }
            received += count;
            if (count == 0 && !wasProducing) {
                break;
            }
        }
    });

    std::vector<std::int16_t> block(4096);
    std::uint64_t frame = 0;
    for (std::uint64_t produced = 0; produced < total; produced += block.size()) {
        for (std::size_t index = 0; index < block.size(); index += 2, ++frame) {
            block[index] = static_cast<std::int16_t>(static_cast<std::uint16_t>(frame & 0xFFFF));
            block[index + 1] = static_cast<std::int16_t>(static_cast<std::uint16_t>(frame >> 16));
        }
        ring.push(block.data(), block.size());
    }
    isProducing.store(false, std::memory_order_release);
    consumer.join();

    EXPECT_TRUE(isOrdered.load()) << "stereo pairs must stay together and in order";
    EXPECT_EQ(received + ring.dropped(), total);
}

}  // namespace
}  // namespace vlm

/*
 * Runs renderBlock nonstop on a second thread. Meanwhile the main thread adds a tap, waits for
 * blocks to pass, sometimes switches the microphone, removes the tap and frees the tap's target at
 * once. A tap that runs after its removal is counted in `lateCalls`, and it would also write into
 * freed memory.
 */
#include "audio/engine/audio_engine.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace vlm {
namespace {

constexpr int kRounds = 1000;

// Written by a tap; freed by the test as soon as the tap's removal returns.
struct TapTarget {
    std::vector<std::int16_t> copy = std::vector<std::int16_t>(960);
    std::atomic<int> calls{0};
};

TEST(TapStress, RemovedTapsAreNeverCalledWhileRenderingAndTheMicrophoneToggles)
{
    const test::ScopedEnvironment audio("VELMORANT_AUDIO", "null");
    AudioEngine engine;
    // Indexed by tap id, which the test expects to be round + 1.
    std::array<std::atomic<bool>, kRounds + 2> removed{};
    std::atomic<int> lateCalls{0};
    std::atomic<bool> rendering{true};
    std::atomic<long> blocks{0};
    std::thread renderer([&] {
        std::vector<std::int16_t> output(960);
        while (rendering.load()) {
            engine.renderBlock(output.data(), 480);
            blocks.fetch_add(1);
        }
    });

    for (int round = 0; round < kRounds; ++round) {
        auto target = std::make_unique<TapTarget>();
        const std::size_t expectedId = static_cast<std::size_t>(round) + 1;
        const int id = engine.addPcmTap([&removed, &lateCalls, expectedId, target = target.get()](
                                            const std::int16_t* samples, std::uint32_t frames, std::uint32_t,
                                            std::uint32_t) {
            if (removed[expectedId].load())
                lateCalls.fetch_add(1);
            std::copy(samples, samples + std::size_t{frames} * 2, target->copy.begin());
            target->calls.fetch_add(1);
        });
        ASSERT_EQ(id, static_cast<int>(expectedId));
        // The counter may still miss a block that loaded the list before the add, so wait for
        // two or three.
        const long seen = blocks.load();
        while (blocks.load() < seen + 2 + round % 2)
            std::this_thread::yield();
        if (round % 50 == 0) {
            // Every 50 rounds the microphone is switched: it is turned on at rounds 0, 100 and so
            // on, and off at rounds 50, 150 and so on.
            EXPECT_TRUE(engine.micEnable(round % 100 == 0));
        }
        engine.removePcmTap(id);
        // The flag is set only after removePcmTap returns, so any call that sees it set came after
        // the removal.
        removed[static_cast<std::size_t>(id)].store(true);
        EXPECT_GT(target->calls.load(), 0);
        target.reset();
    }
    rendering.store(false);
    renderer.join();
    // Calls micEnable(false) until micUsers reports no users, however many enables remain.
    while (engine.micUsers() > 0)
        engine.micEnable(false);
    EXPECT_EQ(lateCalls.load(), 0);
}

}  // namespace
}  // namespace vlm

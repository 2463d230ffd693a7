/*
 * Renders one busy snapshot on four threads at once, sharing the sprite cache. Each frame must
 * match a render made afterwards on the test thread alone. The snapshot turns on a caption,
 * scoreboard, logo, countdown, social overlay, ticker and a running burst, so many sprites are
 * made and reused.
 */
#include "graphics_frame.h"
#include "views/program/graphics/sprite_cache.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vlm::app {
namespace {

// The monitor and the frame tap render the same snapshot on different threads, each making
// and reusing sprites: every frame must come out as one thread alone would make it.
TEST(GraphicsOnWorkers, ConcurrentRendersMatchASingleOne)
{
    ProgramSnapshot snapshot;
    ProgramFx& fx = snapshot.state.programFx;
    ProgramLowerThird caption;
    caption.id = "host";
    caption.title = "Host name";
    caption.subtitle = "On air";
    fx.lowerThirds = {caption};
    fx.scoreboardEnabled = true;
    fx.scoreboardStyle = ScoreboardStyle::broadcast;
    fx.logoEnabled = true;
    fx.clockMode = ProgramClockMode::countdown;
    fx.countdownEndMs = test::kNow + 65'000;
    fx.tiktokEnabled = true;
    fx.tickerEnabled = true;
    fx.tickerText = "Breaking news";
    snapshot.animation.tickerStartMs = test::kNow;
    // A burst started 500 ms earlier, so it is in flight for every frame time used.
    snapshot.animation.bursts = {{3, QStringLiteral("🔥"), test::kNow - 500}};

    constexpr int kThreads = 4;
    constexpr int kFrames = 6;
    std::vector<std::vector<QImage>> frames(kThreads);
    // The cache is emptied first, so the threads race to create the same sprites instead of
    // finding them ready.
    SpriteCache::clear();
    std::vector<std::thread> workers;
    // `frames` is sized before any thread starts, and each thread pushes only into its own inner
    // vector. No two threads touch the same vector.
    for (int thread = 0; thread < kThreads; ++thread) {
        workers.emplace_back([&, thread] {
            // Six frames 41 ms apart, the same times on every thread.
            for (int frame = 0; frame < kFrames; ++frame)
                frames[thread].push_back(test::renderGraphics(snapshot, test::kNow + frame * 41));
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    // The reference renders run after `join`, single-threaded, with the cache already filled by
    // the workers.
    for (int frame = 0; frame < kFrames; ++frame) {
        const QImage alone = test::renderGraphics(snapshot, test::kNow + frame * 41);
        for (int thread = 0; thread < kThreads; ++thread)
            EXPECT_EQ(frames[thread][frame], alone) << thread << " " << frame;
    }
}

}  // namespace
}  // namespace vlm::app

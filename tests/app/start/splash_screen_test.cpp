/*
 * Tests the splash screen's timing and painting, and the pure helpers it draws with. The splash
 * calls its finish callback once, about 2150 ms after it is first shown. It does not call it if
 * destroyed first, and it drives entry, pulse and exit values from one frame driver. PulseRing
 * maps progress and fade to a diameter and opacity, and splash_curves maps a time range onto
 * easing curves, one of which overshoots.
 */
#include "support/event_loop_stalls.h"
#include "support/wait_until.h"
#include "views/start/pulse_ring.h"
#include "views/start/splash_curves.h"
#include "views/start/splash_screen.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <memory>
#include <optional>

namespace vlm::app {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

TEST(SplashScreen, FinishesOnceAbout2150MillisecondsAfterItsFirstFrame)
{
    int calls = 0;
    qint64 finishedAfter = -1;
    qint64 stalledBeforeFinish = -1;
    QElapsedTimer clock;
    // Created only at show time, so the stall count covers just the run from show to finish.
    std::optional<vlm::test::EventLoopStalls> stalls;
    SplashScreen splash([&]() {
        ++calls;
        finishedAfter = clock.elapsed();
        // Read inside the callback, so the tolerance uses the stalls up to the finish, not any
        // that come later.
        stalledBeforeFinish = stalls->stalledMs();
    });
    splash.resize(640, 480);
    // Made long before it is shown, as the host makes the module root before its window shows.
    pumpEvents(400);
    // Its timers start only on the first show, so 400 ms before showing leaves entry at 0.
    EXPECT_EQ(splash.values().entry, 0);

    clock.start();
    stalls.emplace();
    splash.show();
    ASSERT_TRUE(waitUntil([&]() { return calls > 0; }, 5000));
    pumpEvents(600);
    // The extra 600 ms of pumping catches any second call.
    EXPECT_EQ(calls, 1);
    // Allows the finish to come up to 20 ms early, and up to 250 ms plus any measured stall late.
    EXPECT_GE(finishedAfter, 2150 - 20);
    // A loaded machine holds up the splash's timers as long as it holds up this thread.
    EXPECT_LE(finishedAfter, 2150 + 250 + stalledBeforeFinish) << "the event loop stalled for " << stalledBeforeFinish << " ms";
}

TEST(SplashScreen, NeverFinishesOnceRemoved)
{
    // Both removal times come before the finish at about 2150 ms, one early and one close to it.
    for (const int removeAtMs : {1000, 1900}) {
        SCOPED_TRACE(removeAtMs);
        int calls = 0;
        auto splash = std::make_unique<SplashScreen>([&]() { ++calls; });
        splash->show();
        pumpEvents(removeAtMs);
        splash.reset();
        pumpEvents(1500);
        EXPECT_EQ(calls, 0);
    }
}

TEST(SplashScreen, EntryHasFinishedWhenTheExitStartsAndOneFramePaintsOnce)
{
    SplashScreen splash([]() {});
    splash.resize(400, 400);
    splash.show();
    pumpEvents(1000);
    const int paintsInOneSecond = splash.paintCount();
    // One driver at about 60 frames per second: three running values do not triple the paints.
    EXPECT_GE(paintsInOneSecond, 20);
    // About 60 frames in a second, with room for slow machines; far more would show each value
    // repainting on its own.
    EXPECT_LE(paintsInOneSecond, 75);
    ASSERT_TRUE(waitUntil([&]() { return splash.values().exit > 0; }, 3000));
    // The entry animation has fully ended by the time the exit begins, while the pulse is still
    // partway through.
    EXPECT_EQ(splash.values().entry, 1.0);
    const double pulse = splash.values().pulse;
    EXPECT_GT(pulse, 0.0);
    EXPECT_LT(pulse, 1.0);
}

TEST(PulseRing, GrowsFrom110To240AndItsOpacityNeverGoesNegative)
{
    struct Case {
        double progress;
        double fade;
        double diameter;
        double opacity;
    };
    // The diameter is 110 + progress × 130, and the opacity is 0.45 × (1 − progress) × fade. For
    // example, progress 0.2 with fade 0.5 gives 110 + 26 = 136 and 0.45 × 0.8 × 0.5 = 0.18.
    for (const Case& row : {Case{0.0, 1.0, 110, 0.45}, Case{0.5, 1.0, 175, 0.225}, Case{1.0, 1.0, 240, 0.0},
                            Case{0.5, 0.0, 175, 0.0}, Case{0.2, 0.5, 136, 0.18}}) {
        SCOPED_TRACE(row.progress);
        const PulseRing ring{row.progress, 110, 240, row.fade};
        EXPECT_NEAR(ring.diameter(), row.diameter, 1e-9);
        EXPECT_NEAR(ring.opacity(), row.opacity, 1e-9);
    }
    // The bound 1.0001 keeps progress 1 in the sweep despite rounding in the repeated additions of
    // 0.01.
    for (double progress = 0; progress <= 1.0001; progress += 0.01) {
        for (double fade : {0.0, 0.3, 1.0})
            EXPECT_GE((PulseRing{progress, 110, 240, fade}.opacity()), 0.0);
    }
}

TEST(SplashCurves, IntervalsMapTheirRangeAndTheElasticCurveOvershoots)
{
    using namespace splash_curves;
    // interval clamps outside its range: 0.3 is before 0.35 and gives 0, and 0.8 is past 0.75 and
    // gives 1.
    EXPECT_EQ(interval(0.3, 0.35, 0.75, easeOutCubic), 0.0);
    EXPECT_EQ(interval(0.8, 0.35, 0.75, easeOutCubic), 1.0);
    // 0.55 is halfway through 0.35 to 0.75, and easeOutCubic(0.5) = 1 − 0.5³ = 0.875.
    EXPECT_NEAR(interval(0.55, 0.35, 0.75, easeOutCubic), 0.875, 1e-9);
    // 0.8 is halfway through 0.6 to 1.0, so the result equals easeOut(0.5).
    EXPECT_NEAR(interval(0.8, 0.6, 1.0, easeOut), easeOut(0.5), 1e-9);
    EXPECT_GT(easeOut(0.5), 0.75);
    EXPECT_EQ(elasticOut(0), 0.0);
    EXPECT_EQ(elasticOut(1), 1.0);
    double peak = 0;
    // The curve is sampled every 0.001 to find its highest value, which must overshoot 1 by more
    // than 0.2 but less than 0.45.
    for (double t = 0; t <= 1; t += 0.001)
        peak = std::max(peak, elasticOut(t));
    EXPECT_GT(peak, 1.2);
    EXPECT_LT(peak, 1.45);
}

}  // namespace
}  // namespace vlm::app

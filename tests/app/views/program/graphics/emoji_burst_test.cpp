/*
 * Checks the emoji burst overlay at three levels: whole rendered frames, the glyph layout of one
 * running burst, and the per-item random ranges with the glyph motion formula. Frame tests compare
 * renders against a baseline made from the same snapshot with no bursts. That baseline holds one
 * caption, so a burst that drew nothing would still match it. The timing checks cover a frame
 * before the start, frames during the burst and frames at or after `kDurationMs`. Layout tests use
 * `runningAt` to find the running burst, then `glyphsOf` on the logical canvas.
 */
#include "graphics_frame.h"
#include "views/program/graphics/emoji_burst_overlay.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using test::kNow;
using test::renderGraphics;

// Moves the given bursts into a snapshot that also carries one lower third. Passing an empty
// vector gives the baseline used by every frame comparison.
ProgramSnapshot withBursts(std::vector<ProgramAnimation::Burst> bursts)
{
    ProgramSnapshot snapshot;
    // A caption under the bursts, so the baseline is not plain black.
    ProgramLowerThird caption;
    caption.id = "host";
    caption.title = "Host name";
    snapshot.state.programFx.lowerThirds = {caption};
    snapshot.animation.bursts = std::move(bursts);
    return snapshot;
}

// Samples every second row and column. A pixel counts as coloured when red is more than 60 away
// from blue or from green. Greys, black and white have equal channels, so they never count, and a
// grey box in place of a colour glyph fails the check.
bool hasColouredPixel(const QImage& frame)
{
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2) {
            const QRgb pixel = frame.pixel(x, y);
            if (std::abs(qRed(pixel) - qBlue(pixel)) > 60 || std::abs(qRed(pixel) - qGreen(pixel)) > 60)
                return true;
        }
    return false;
}

// The burst starts at `kNow`, so one millisecond earlier nothing of it is drawn. The loop samples
// from 200 ms in, every 300 ms, stopping at least 100 ms short of `kDurationMs`.
TEST(EmojiBurst, FramesDifferForTwoSecondsTwoHundredThenEqualTheBaseline)
{
    const QImage baseline = renderGraphics(withBursts({}), kNow);
    const ProgramSnapshot snapshot = withBursts({{0, QStringLiteral("🎉"), kNow}});
    EXPECT_EQ(renderGraphics(snapshot, kNow - 1), baseline);
    bool coloured = false;
    // With a 2200 ms duration the samples are 200, 500, …, 2000 ms. Each must differ from the
    // baseline, and at least one must show real colour.
    for (std::int64_t elapsed = 200; elapsed < EmojiBurstOverlay::kDurationMs - 100; elapsed += 300) {
        const QImage frame = renderGraphics(snapshot, kNow + elapsed);
        EXPECT_NE(frame, baseline) << elapsed;
        coloured = coloured || hasColouredPixel(frame);
    }
    // Colour glyphs, not empty boxes: the emoji font is there.
    EXPECT_TRUE(coloured);
    // The end is exclusive: at exactly `kDurationMs` the frame is the baseline again, and so is
    // every later time checked.
    for (const std::int64_t elapsed : {EmojiBurstOverlay::kDurationMs, EmojiBurstOverlay::kDurationMs + 1,
                                       EmojiBurstOverlay::kDurationMs + 5000})
        EXPECT_EQ(renderGraphics(snapshot, kNow + elapsed), baseline) << elapsed;
}

// Two bursts start 1000 ms apart with different numbers and emoji. Each one's lifetime is checked
// separately against renders of either burst alone.
TEST(EmojiBurst, OverlappingBurstsEachEndOnTheirOwnTime)
{
    const QImage baseline = renderGraphics(withBursts({}), kNow);
    const ProgramAnimation::Burst first{4, QStringLiteral("🔥"), kNow};
    const ProgramAnimation::Burst second{5, QStringLiteral("❤️"), kNow + 1000};
    const ProgramSnapshot both = withBursts({first, second});
    const ProgramSnapshot secondOnly = withBursts({second});
    const ProgramSnapshot firstOnly = withBursts({first});
    // At 1500 ms both bursts are inside their spans, so the combined frame differs from each
    // single-burst frame.
    EXPECT_NE(renderGraphics(both, kNow + 1500), renderGraphics(firstOnly, kNow + 1500));
    EXPECT_NE(renderGraphics(both, kNow + 1500), renderGraphics(secondOnly, kNow + 1500));
    // After the first one's 2,200 ms only the second flies.
    EXPECT_EQ(renderGraphics(both, kNow + 2300), renderGraphics(secondOnly, kNow + 2300));
    EXPECT_NE(renderGraphics(both, kNow + 2300), baseline);
    // 3200 ms is 2200 ms after the second burst's start, so nothing of either is left.
    EXPECT_EQ(renderGraphics(both, kNow + 3200), baseline);
}

// `glyphsAt` builds an animation with one burst and keeps only what `runningAt` reports at
// `timeMs`. It returns no glyphs when nothing runs, otherwise the layout of the first running
// burst on `kCanvas`.
TEST(EmojiBurst, OneBurstNumberGivesTheSameGlyphBoxes)
{
    const auto glyphsAt = [](int number, std::int64_t startMs, std::int64_t timeMs) {
        ProgramAnimation animation;
        animation.bursts = {{number, QStringLiteral("👏"), startMs}};
        const auto running = EmojiBurstOverlay::runningAt(animation, timeMs);
        return running.empty() ? std::vector<EmojiBurstOverlay::Glyph>{}
                               : EmojiBurstOverlay::glyphsOf(running.front(), test::kCanvas);
    };
    const auto boxesOf = [](const std::vector<EmojiBurstOverlay::Glyph>& glyphs) {
        std::vector<QRectF> boxes;
        for (const auto& glyph : glyphs)
            boxes.push_back(glyph.box);
        return boxes;
    };
    // The same number at the same elapsed 900 ms, with a start 50 s later, must give identical
    // boxes. Number 8 must give different ones. So the layout depends on the number and the
    // elapsed time, not on the wall-clock start.
    const auto seven = boxesOf(glyphsAt(7, kNow, kNow + 900));
    // Six glyphs are required, so empty layouts cannot make the equality checks below pass
    // trivially.
    ASSERT_EQ(seven.size(), 6u);
    EXPECT_EQ(seven, boxesOf(glyphsAt(7, kNow + 50'000, kNow + 50'900)));
    EXPECT_NE(seven, boxesOf(glyphsAt(8, kNow, kNow + 900)));
}

// Over ids 0 to 199, `itemsFor` must keep x in [0, 1), delay in [0, 0.3), drift in [-0.125, 0.125)
// and size in [22, 44). The rest of the test drives `glyphsOf` directly through a hand-built
// burst's `value`.
TEST(EmojiBurst, ItemsStayInTheirRangesAndGlyphsRiseToSeventyEightPercent)
{
    for (int id = 0; id < 200; ++id) {
        for (const EmojiBurstOverlay::BurstItem& item : EmojiBurstOverlay::itemsFor(id)) {
            EXPECT_TRUE(item.x >= 0 && item.x < 1) << id;
            EXPECT_TRUE(item.delay >= 0 && item.delay < 0.3) << id;
            EXPECT_TRUE(item.drift >= -0.125 && item.drift < 0.125) << id;
            EXPECT_TRUE(item.size >= 22 && item.size < 44) << id;
        }
    }
    // Every item is filled identically: x 0.5, delay 0.3, drift 0.1, size 30. Every glyph
    // therefore has the same expected opacity and box, and `value` plays the part of progress
    // through the burst.
    EmojiBurstOverlay::Burst burst{0, QStringLiteral("🎉"), 0, {}};
    burst.items.fill({0.5, 0.3, 0.1, 30});
    // A glyph with delay 0.3 waits 660 ms, then fades in.
    burst.value = 0.3;
    // At progress equal to the delay, the glyph has not started: it is invisible and sits with its
    // bottom on the canvas bottom.
    for (const auto& glyph : EmojiBurstOverlay::glyphsOf(burst, test::kCanvas)) {
        EXPECT_EQ(glyph.opacity, 0);
        EXPECT_DOUBLE_EQ(glyph.box.bottom(), test::kCanvas.height());
    }
    // This is 5 % of the way through the 0.7 of the span left after the delay. The opacity must be
    // one half there.
    burst.value = 0.3 + 0.7 * 0.05;
    for (const auto& glyph : EmojiBurstOverlay::glyphsOf(burst, test::kCanvas))
        EXPECT_NEAR(glyph.opacity, 0.5, 1e-9);
    // At the end, the glyph has faded out, and its bottom is at 22 % of the height, risen 78 %.
    // Its left edge is at x plus drift: 0.6 × 624 = 374.4.
    burst.value = 1.0;
    for (const auto& glyph : EmojiBurstOverlay::glyphsOf(burst, test::kCanvas)) {
        EXPECT_EQ(glyph.opacity, 0);
        EXPECT_NEAR(glyph.box.bottom(), test::kCanvas.height() * 0.22, 1e-9);
        EXPECT_NEAR(glyph.box.left(), 0.6 * test::kCanvas.width(), 1e-9);
    }
    // Clamped inside the frame's width.
    burst.items.fill({0.99, 0, 0.12, 40});
    // With x 0.99 and drift 0.12, the left edge would be 1.11 × 624 ≈ 692.6. It is held to the
    // width minus the glyph size of 40, which is 584.
    for (const auto& glyph : EmojiBurstOverlay::glyphsOf(burst, test::kCanvas))
        EXPECT_DOUBLE_EQ(glyph.box.left(), test::kCanvas.width() - 40);
}

}  // namespace
}  // namespace vlm::app

/*
 * Tests MiniMeter through its per-segment readout (lighting and colour) and its held peak, without
 * painting for most checks. Two helpers collect the indexes of lit segments and of segments of a
 * given colour. The table test feeds sequences of levels to a new meter and checks the lit count,
 * the peak segment and the held value. The colour test checks the bands at full level. The paint
 * test counts paint events through an event filter.
 */
#include "views/screens/live/console/mini_meter.h"

#include "console_colours.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <set>

namespace vlm::app::testing {
namespace {

using Lighting = MiniMeter::Lighting;

// Only segments lit by the level; the peak segment has its own lighting and is not counted here.
std::set<int> indexesLit(const MiniMeter& meter)
{
    std::set<int> lit;
    for (int index = 0; index < MiniMeter::kSegments; ++index) {
        if (meter.segment(index).lighting == Lighting::lit)
            lit.insert(index);
    }
    return lit;
}

// Compares rgb without alpha, so dim segments count as the colour of their band.
std::set<int> indexesOf(const MiniMeter& meter, QRgb colour)
{
    std::set<int> found;
    for (int index = 0; index < MiniMeter::kSegments; ++index) {
        if (meter.segment(index).color.rgb() == QColor::fromRgba(colour).rgb())
            found.insert(index);
    }
    return found;
}

TEST(MiniMeter, LightsSegmentsByLevelAndHoldsAFallingPeak)
{
    struct Case {
        const char* name;
        std::vector<double> levels;
        int lit;
        std::optional<int> peakIndex;
        double heldPeak;
    };
    // The expected counts match level times 18 rounded: 0.5 gives 9, 0.8 gives 14.4 and so 14, 0.2
    // gives 3.6 and so 4, 0.9 gives 16.2 and so 16. After 0.8 then 0.2 the peak has fallen once,
    // to 0.782, and is still drawn at index 14.
    const std::vector<Case> cases{
        {"half lights nine", {0.5}, 9, std::nullopt, 0.5},
        {"a new meter shows no peak at first", {0.8}, 14, std::nullopt, 0.8},
        {"the peak falls one step and stays above the level", {0.8, 0.2}, 4, 14, 0.782},
        {"a louder level takes the peak, drawn just past the lit ones", {0.3, 0.9}, 16, 16, 0.9},
        {"out of range counts as its end", {-2.0, 7.0}, 18, std::nullopt, 1.0},
        {"not a number counts as silence", {std::nan("")}, 0, std::nullopt, 0.0},
    };
    for (const Case& check : cases) {
        MiniMeter meter;
        for (double level : check.levels)
            meter.setLevel(level);
        EXPECT_EQ(int(indexesLit(meter).size()), check.lit) << check.name;
        EXPECT_NEAR(meter.heldPeak(), check.heldPeak, 1e-9) << check.name;
        std::optional<int> peak;
        for (int index = 0; index < MiniMeter::kSegments; ++index) {
            if (meter.segment(index).lighting == Lighting::peak)
                peak = index;
        }
        EXPECT_EQ(peak, check.peakIndex) << check.name;
    }
}

TEST(MiniMeter, FullLevelIsGreenThenOrangeThenRed)
{
    MiniMeter meter;
    meter.setLevel(1.0);
    // At full level indexes 15 to 17 are red and 11 to 14 are orange, and the other 11 are green.
    EXPECT_EQ(indexesOf(meter, kConsoleRed), (std::set<int>{15, 16, 17}));
    EXPECT_EQ(indexesOf(meter, kConsoleOrange), (std::set<int>{11, 12, 13, 14}));
    EXPECT_EQ(indexesOf(meter, kConsoleGreen).size(), 11u);
    // Dim segments keep their colour at a tenth of its strength.
    MiniMeter quiet;
    quiet.setLevel(0.0);
    EXPECT_NEAR(quiet.segment(17).color.alphaF(), 0.1, 0.01);
    // The segment is dim, with a tenth of its alpha, but keeps the red of its band.
    EXPECT_EQ(quiet.segment(17).color.rgb(), QColor::fromRgba(kConsoleRed).rgb());
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the paint event reach the meter, so counting does not change what
        // is drawn.
        return false;
    }
};

TEST(MiniMeter, ASilentInputDoesNotRepaint)
{
    MiniMeter meter;
    meter.resize(200, 14);
    meter.show();
    meter.setLevel(0.6);
    vlm::test::pumpEvents(50);
    PaintCounter counter;
    meter.installEventFilter(&counter);
    // The held peak falls to the silence first; from then on every level is the same zero.
    for (int step = 0; step < 60; ++step)
        meter.setLevel(0.0);
    vlm::test::pumpEvents(50);
    // Reset after the fall has been painted, so only paints during the silent steps below are
    // counted.
    counter.paints = 0;
    for (int step = 0; step < 10; ++step) {
        meter.setLevel(0.0);
        vlm::test::pumpEvents(5);
    }
    EXPECT_EQ(counter.paints, 0);
    meter.setLevel(0.3);
    // A new level must still repaint within 2000 ms, which shows the zero count came from the
    // unchanged levels and not from a meter that never paints.
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return counter.paints > 0; }, 2000));
}

}  // namespace
}  // namespace vlm::app::testing

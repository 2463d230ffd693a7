/*
 * Tests tap tempo and sync on a DjRig. Tap times come from the rig's monotonic clock, which the
 * test moves, so every gap is exact. Sync tests set both tempos by hand, then check the
 * deckSetSpeed calls sent and both decks' speeds.
 */
#include "app/dj/dj_rig.h"

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

// Taps at the given gaps (seconds) on deck A; the BPM after the last one.
struct TapCase {
    const char* name;
    std::vector<double> gaps;
    double expectedBpm;
};

// BPM is 60 over the mean gap: 0.5 gives 120, 1.5 gives 40 raised to 60, and 0.25 gives 240
// lowered to 200. Nine taps keep the last eight, seven gaps of 0.5, so 120. The 2.1 s gap restarts
// the history, leaving 0.75 and 80. tapPulse counts every tap, the first included.
TEST(DjTapTempo, TempoFromTheLastEightTaps)
{
    const TapCase cases[] = {
        {"half a second", {0.5}, 120.0},
        {"one and a half seconds, clamped up", {1.5, 1.5}, 60.0},
        {"a quarter second, clamped down", {0.25, 0.25, 0.25}, 200.0},
        // All nine taps would give 128; the oldest one is dropped.
        {"nine quick taps", {0.25, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 120.0},
        // The long gap starts a new history: the last two taps alone count.
        {"a gap over two seconds", {0.3, 2.1, 0.75}, 80.0},
    };
    for (const TapCase& tapCase : cases) {
        SCOPED_TRACE(tapCase.name);
        DjRig rig;
        auto& model = rig.create();
        model.tapTempo(QStringLiteral("A"));
        for (const double gap : tapCase.gaps) {
            // Converts the gap in seconds to the clock's microseconds before the next tap reads
            // it.
            rig.monotonicMicros += static_cast<qint64>(gap * 1'000'000);
            model.tapTempo(QStringLiteral("A"));
        }
        EXPECT_NEAR(rig.state().deckA.bpm, tapCase.expectedBpm, 1e-9);
        EXPECT_EQ(rig.state().deckB.bpm, 0.0);
        EXPECT_EQ(rig.state().tapPulse, static_cast<int>(tapCase.gaps.size()) + 1);
    }
}

// A tap 2,000,001 µs later, just over two seconds, keeps deck B at 120 yet still pulses. After
// resetBpm, a tap 0.4 s later counts as a first tap and leaves the tempo at 0.
TEST(DjTapTempo, ATapAfterTheGapKeepsTheTempoButStillPulses)
{
    DjRig rig;
    auto& model = rig.create();
    model.tapTempo(QStringLiteral("B"));
    rig.monotonicMicros += 500'000;
    model.tapTempo(QStringLiteral("B"));
    ASSERT_DOUBLE_EQ(rig.state().deckB.bpm, 120.0);
    rig.monotonicMicros += 2'000'001;
    model.tapTempo(QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(rig.state().deckB.bpm, 120.0);
    EXPECT_EQ(rig.state().tapPulse, 3);
    // Reset BPM also clears the shared history: the next tap is a first tap.
    model.resetBpm(QStringLiteral("B"));
    EXPECT_EQ(rig.state().deckB.bpm, 0.0);
    rig.monotonicMicros += 400'000;
    model.tapTempo(QStringLiteral("B"));
    EXPECT_EQ(rig.state().deckB.bpm, 0.0) << "the reset cleared the history";
}

// One sync run: which deck is active, the two tempos, and the speed the active deck should get.
struct SyncCase {
    int activeDeck;
    double bpmA;
    double bpmB;
    // Negative: nothing is sent.
    double expectedSpeed;
};

// The active deck's speed is the other tempo over its own: 128/100 = 1.28, 180/60 = 3 lowered to
// 2.0, and 60/180 ≈ 0.33 raised to 0.5. A zero tempo on either deck sends nothing, and the other
// deck's speed stays 1.0 in every case.
TEST(DjSync, SetsTheActiveDecksSpeedFromTheTwoTempos)
{
    const SyncCase cases[] = {
        {0, 100.0, 128.0, 1.28},
        {0, 60.0, 180.0, 2.0},
        {1, 60.0, 180.0, 0.5},
        {0, 0.0, 128.0, -1.0},
        {1, 128.0, 0.0, -1.0},
    };
    for (const SyncCase& syncCase : cases) {
        SCOPED_TRACE(std::to_string(syncCase.activeDeck) + " " + std::to_string(syncCase.bpmA) + "/" +
                     std::to_string(syncCase.bpmB));
        DjRig rig;
        auto& model = rig.create();
        model.setActiveDeck(syncCase.activeDeck);
        model.setBpm(QStringLiteral("A"), syncCase.bpmA);
        model.setBpm(QStringLiteral("B"), syncCase.bpmB);
        finish(model.syncActiveDeck());
        const std::vector<double> speeds = rig.sent("deckSetSpeed", "speed");
        const auto& active = syncCase.activeDeck == 0 ? rig.state().deckA : rig.state().deckB;
        const auto& other = syncCase.activeDeck == 0 ? rig.state().deckB : rig.state().deckA;
        if (syncCase.expectedSpeed < 0) {
            EXPECT_TRUE(speeds.empty());
            EXPECT_EQ(active.speed, 1.0);
        } else {
            ASSERT_EQ(speeds.size(), 1U);
            EXPECT_NEAR(speeds[0], syncCase.expectedSpeed, 1e-12);
            EXPECT_NEAR(active.speed, syncCase.expectedSpeed, 1e-12);
        }
        EXPECT_EQ(other.speed, 1.0);
    }
}

// The queued error fails the one deckSetSpeed, and deck A's speed must stay at 1.0.
TEST(DjSync, AFailedHostCallLeavesTheSpeed)
{
    DjRig rig;
    auto& model = rig.create();
    model.setBpm(QStringLiteral("A"), 100.0);
    model.setBpm(QStringLiteral("B"), 128.0);
    rig.host.queueReply("deckSetSpeed", engine::MethodError{"BOOM", "host gone", {}});
    finish(model.syncActiveDeck());
    EXPECT_EQ(rig.state().deckA.speed, 1.0);
}

}  // namespace
}  // namespace vlm::test

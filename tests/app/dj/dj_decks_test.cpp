/*
 * Tests of the DJ view model's decks, each built on a DjRig whose scripted host and clocks the
 * test drives. The tests cover loading, a file the host cannot decode, cue colors and ids, the
 * position estimate across a pause, and when the position poll marks a deck paused or stops. Most
 * tests create the model, load a track, then change the host's scripted answers before the step
 * under test, because the model reads those answers each time it polls. Waits use waitUntil and
 * pumpEvents, whose millisecond bounds limit how long replies and timers may take to land.
 */
#include "app/dj/dj_rig.h"

#include <gtest/gtest.h>

#include <set>

namespace vlm::test {
namespace {

using engine::EncodableMap;
using engine::EncodableValue;

// Builds a deckGetState reply in the shape the polling tests script: a map with position and
// duration in seconds.
EncodableValue playback(double position, double duration)
{
    return EncodableValue(EncodableMap{{"position", position}, {"duration", duration}});
}

// Speed, pitch and filter set on deck B must be sent again right after each later deckLoad, in
// that order. The reload must also replace the tempo and empty the cue list.
TEST(DjDecks, LoadingSendsTheDecksSettingsAndClearsItsCues)
{
    DjRig rig;
    auto& model = rig.create();
    finish(model.setSpeed(QStringLiteral("B"), 1.5));
    finish(model.setPitch(QStringLiteral("B"), 2.0));
    finish(model.setFilter(QStringLiteral("B"), 0.7));
    rig.load(QStringLiteral("B"), 126.0);
    model.addCueAt(QStringLiteral("B"), 4.0);
    // Clearing here leaves only the second load's calls, and the cue added at 4.0 shows that the
    // reload removes earlier cues.
    rig.host.clearCalls();
    rig.load(QStringLiteral("B"), 90.0);
    const std::vector<std::string> expected = {"deckLoad", "deckSetSpeed", "deckSetPitch", "deckSetFilter"};
    std::vector<std::string> methods = rig.host.methodNames();
    // Only the first four calls are compared, so polls that follow the load can't fail the check.
    // If fewer calls came, the shorter vector still fails the comparison.
    methods.resize(std::min(methods.size(), expected.size()));
    EXPECT_EQ(methods, expected);
    EXPECT_EQ(rig.sent("deckSetSpeed", "speed"), std::vector<double>{1.5});
    EXPECT_EQ(rig.sent("deckSetPitch", "pitch"), std::vector<double>{2.0});
    EXPECT_EQ(rig.sent("deckSetFilter", "value"), std::vector<double>{0.7});
    const auto& deck = rig.state().deckB;
    ASSERT_TRUE(deck.track.has_value());
    EXPECT_EQ(deck.bpm, 90.0);
    EXPECT_TRUE(deck.cuePoints.empty());
    EXPECT_FALSE(deck.isPlaying);
    EXPECT_FALSE(rig.state().deckA.track.has_value());
}

// A deckLoad answered with false must leave deck A equal to its snapshot and report the file's
// last path part as unplayable. Nothing but that one call may be sent, and no settings save may
// follow.
TEST(DjDecks, AFileTheHostCannotDecodeLeavesTheDeckAsItWas)
{
    DjRig rig;
    auto& model = rig.create();
    rig.load(QStringLiteral("A"), 120.0);
    model.addCueAt(QStringLiteral("A"), 2.0);
    finish(model.seek(QStringLiteral("A"), 7.0));
    // Waits up to 1000 ms for the save that the load and seek caused, then removes it, so any
    // later save would show up at the check after the pump.
    ASSERT_TRUE(waitUntil([&]() { return rig.preferences.contains(app::DjViewModel::kSettingsKey); }, 1000));
    rig.preferences.remove(app::DjViewModel::kSettingsKey);
    const app::DeckState before = rig.state().deckA;
    rig.host.clearCalls();
    // This queued answer applies to the next deckLoad only and overrides the rig's default answer
    // of true.
    rig.host.queueSuccess("deckLoad", EncodableValue(false));
    finish(model.loadDeck(QStringLiteral("A"), app::AudioTrack{QStringLiteral("x"), QStringLiteral("x"), QString(),
                                                               QStringLiteral("/tmp/x.mp3"), 0.0, 0.0}));
    EXPECT_EQ(rig.state().deckA, before);
    ASSERT_TRUE(rig.state().unplayableFile.has_value());
    EXPECT_EQ(*rig.state().unplayableFile, QStringLiteral("x.mp3"));
    EXPECT_EQ(rig.host.methodNames(), std::vector<std::string>{"deckLoad"});
    // Gives a save time to be written if one were scheduled, before checking that none was.
    pumpEvents(400);
    EXPECT_FALSE(rig.preferences.contains(app::DjViewModel::kSettingsKey));
    model.clearUnplayableFile();
    EXPECT_FALSE(rig.state().unplayableFile.has_value());
}

// Built by hand rather than through DjRig, so the bridge gets false where the rig passes true.
// With that bridge a load reaches no host method, yet the deck still takes the track and no file
// is reported unplayable.
TEST(DjDecks, WithoutTheNativeStackALoadStillTakesTheTrack)
{
    FakeHost host;
    app::AudioBridge bridge(&host.appMessenger(), false);
    app::MemoryPreferences preferences;
    app::DjViewModel model(bridge, preferences);
    finish(model.loadDeck(QStringLiteral("B"), app::AudioTrack{QStringLiteral("t"), QStringLiteral("T"), QString(),
                                                               QStringLiteral("/m/t.mp3"), 0.0, 0.0}));
    ASSERT_TRUE(model.state().deckB.track.has_value());
    EXPECT_FALSE(model.state().unplayableFile.has_value());
    EXPECT_TRUE(host.calls().empty());
    // No rig owns this model, so the test disposes it itself.
    model.dispose();
}

// A pause keeps either the last polled position or an estimate from the monotonic clock: 2 s at
// speed 1.5 gives 2 × 1.5 = 3.0. The value survives the next load as the anchor that
// estimatedPosition reads.
TEST(DjDecks, PausingKeepsThePolledPositionOrTheEstimate)
{
    struct Case {
        const char* name;
        bool hostReports;
        double expected;
    };
    // Played at speed 1.5 for 2 s of the test's clock; a host that reports nothing leaves the estimate.
    const Case cases[] = {{"polled", true, 33.0}, {"estimated", false, 3.0}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        DjRig rig;
        auto& model = rig.create();
        rig.load(QStringLiteral("A"));
        finish(model.setSpeed(QStringLiteral("A"), 1.5));
        if (testCase.hostReports)
            rig.host.setDefaultSuccess("deckGetState", playback(33.0, 60.0));
        finish(model.togglePlay(QStringLiteral("A")));
        if (testCase.hostReports) {
            // In the polled case, waits until a poll has written 33.0, so the pause that follows
            // has a polled position to keep.
            ASSERT_TRUE(waitUntil([&]() { return rig.state().deckA.positionSec == 33.0; }));
        }
        // Moves the fake monotonic clock by 2,000,000 µs; the estimated case takes its 2 s from
        // this jump, not from real time.
        rig.monotonicMicros += 2'000'000;
        finish(model.togglePlay(QStringLiteral("A")));
        EXPECT_FALSE(rig.state().deckA.isPlaying);
        // A new track clears the position but keeps the anchor the pause left.
        rig.host.setDefaultSuccess("deckGetState", EncodableValue());
        rig.load(QStringLiteral("A"));
        ASSERT_EQ(rig.state().deckA.positionSec, 0.0);
        // Adding a cue at the estimate stores the value in state, where the check can read it.
        model.addCueAt(QStringLiteral("A"), model.estimatedPosition(QStringLiteral("A")));
        ASSERT_EQ(rig.state().deckA.cuePoints.size(), 1U);
        EXPECT_DOUBLE_EQ(rig.state().deckA.cuePoints[0].position, testCase.expected);
    }
}

// addCueAt on a deck without a track adds nothing. Nine cues take palette entries 0 to 7 and then
// wrap, labels count from 1, and ids begin with the epoch clock's reading yet stay distinct
// although the fake clock never moves.
TEST(DjDecks, CuesTakeThePaletteInTurnAndDistinctIds)
{
    DjRig rig;
    auto& model = rig.create();
    model.addCueAt(QStringLiteral("A"), 1.0);
    EXPECT_TRUE(rig.state().deckA.cuePoints.empty()) << "no track, no cue";
    rig.load(QStringLiteral("A"));
    for (int i = 0; i < 9; ++i)
        model.addCueAt(QStringLiteral("A"), i * 2.0);
    const auto& cues = rig.state().deckA.cuePoints;
    ASSERT_EQ(cues.size(), 9U);
    std::set<QString> ids;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        EXPECT_EQ(cues[i].color, app::DjViewModel::kCuePalette[i % 8]);
        EXPECT_EQ(cues[i].label, QStringLiteral("CUE %1").arg(i + 1));
        ids.insert(cues[i].id);
    }
    // The ninth cue uses palette index 8 % 8 = 0, so with the loop's check this also pins the
    // first palette entry to this literal.
    EXPECT_EQ(cues[8].color, 0xFF6C5CE7U);
    EXPECT_EQ(cues[0].id, QString::number(rig.epochMicros));
    EXPECT_EQ(ids.size(), 9U) << "made within one microsecond, still distinct";
    // cues[3].id is read before the call. Removing "CUE 4" shifts later cues down without
    // renumbering, so index 3 then holds "CUE 5".
    model.removeCue(QStringLiteral("A"), cues[3].id);
    ASSERT_EQ(rig.state().deckA.cuePoints.size(), 8U);
    EXPECT_EQ(rig.state().deckA.cuePoints[3].label, QStringLiteral("CUE 5"));
}

// With the reported position fixed at 5.0, polling stops after exactly seven deckGetState calls.
// The extra 600 ms pump shows that no eighth call follows, and the last reply's position and
// duration stay in state.
TEST(DjDecks, ThePollStopsOnTheSeventhIdleTick)
{
    DjRig rig;
    auto& model = rig.create();
    rig.host.setDefaultSuccess("deckGetState", playback(5.0, 60.0));
    rig.load(QStringLiteral("A"));
    EXPECT_TRUE(model.isPolling());
    ASSERT_TRUE(waitUntil([&]() { return !model.isPolling(); }, 4000));
    pumpEvents(600);
    EXPECT_EQ(rig.count("deckGetState"), 7);
    EXPECT_EQ(rig.state().deckA.positionSec, 5.0);
    EXPECT_EQ(rig.state().deckA.durationSec, 60.0);
}

// A deck at 2.99 of 3.0 s stays playing while its position still moves. When the next poll finds
// it unmoved, the deck is marked paused, the estimate equals that last polled 2.99, and polling
// ends within 3000 ms.
TEST(DjDecks, ADeckTheHostStoppedAtItsEndIsMarkedPaused)
{
    DjRig rig;
    auto& model = rig.create();
    rig.host.setDefaultSuccess("deckGetState", playback(2.5, 3.0));
    rig.load(QStringLiteral("A"));
    finish(model.togglePlay(QStringLiteral("A")));
    ASSERT_TRUE(waitUntil([&]() { return rig.state().deckA.positionSec == 2.5; }));
    rig.host.setDefaultSuccess("deckGetState", playback(2.99, 3.0));
    // Still playing at the first poll there: it has moved since the previous one.
    ASSERT_TRUE(waitUntil([&]() { return rig.state().deckA.positionSec == 2.99; }));
    EXPECT_TRUE(rig.state().deckA.isPlaying);
    ASSERT_TRUE(waitUntil([&]() { return !rig.state().deckA.isPlaying; }, 1000));
    EXPECT_EQ(model.estimatedPosition(QStringLiteral("A")), 2.99);
    ASSERT_TRUE(waitUntil([&]() { return !model.isPolling(); }, 3000));
}

// At 2.9 of 3.0 s and not moving, the deck is still playing and still polled after 800 ms, unlike
// the 2.99 case in the test above.
TEST(DjDecks, ADeckThatStallsShortOfItsEndKeepsPlaying)
{
    DjRig rig;
    auto& model = rig.create();
    rig.host.setDefaultSuccess("deckGetState", playback(2.9, 3.0));
    rig.load(QStringLiteral("A"));
    finish(model.togglePlay(QStringLiteral("A")));
    pumpEvents(800);
    EXPECT_TRUE(rig.state().deckA.isPlaying);
    EXPECT_TRUE(model.isPolling());
}

}  // namespace
}  // namespace vlm::test

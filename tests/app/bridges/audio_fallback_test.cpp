/*
 * Tests the audio bridge built with false, where it sends no host calls and never listens on the
 * event channel. In this mode the main player and pads publish their events locally, based only on
 * whether the loaded file exists. Decks and effects succeed without doing anything. The fixture
 * writes a placeholder file that is not real audio, and a take helper drains the events collected
 * by a subscription held for the fixture's life.
 */
#include "bridge_test_support.h"
#include "support/fake_host.h"

#include "platform/audio_bridge.h"

#include <QFile>
#include <QTemporaryDir>

namespace vlm::app {
namespace {

using test::FakeHost;
using test::finish;
using Events = std::vector<AudioEvent>;

class AudioFallbackTest : public ::testing::Test {
protected:
    // The file holds no real audio, yet loads succeed on it while a missing path fails.
    void SetUp() override
    {
        QFile file(song);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not really audio");
    }

    // Returns the collected events and empties the list, so each check sees only the events since
    // the last take.
    Events take()
    {
        return std::exchange(events, {});
    }

    // Members initialise in declaration order: song needs folder, bridge needs host, and the
    // subscription needs both bridge and events.
    QTemporaryDir folder;
    QString song = folder.path() + "/song.mp3";
    FakeHost host;
    AudioBridge bridge{&host.appMessenger(), false};
    Events events;
    EventSubscription subscription =
        bridge.events().subscribe([this](const AudioEvent& event) { events.push_back(event); });
};

TEST_F(AudioFallbackTest, MainPlayerReportsItsStatesLikeTheHost)
{
    EXPECT_FALSE(finish(bridge.loadTrack(folder.path() + "/missing.mp3", "", "")));
    EXPECT_TRUE(take().empty());

    EXPECT_TRUE(finish(bridge.loadTrack(song, "Song", "Band")));
    EXPECT_EQ(take(), (Events{PositionEvent{"main", 0.0, 0.0}}));

    finish(bridge.play());
    // Play reports playing, then a fixed meter level of 0.42 on both channels.
    EXPECT_EQ(take(), (Events{PlaybackStateEvent{"main", true}, VuLevelEvent{0.42, 0.42}}));
    finish(bridge.pause());
    EXPECT_EQ(take(), (Events{PlaybackStateEvent{"main", false}}));
    finish(bridge.seek(1.23456));
    // The reported position is rounded to three decimals, so 1.23456 becomes 1.235.
    EXPECT_EQ(take(), (Events{PositionEvent{"main", 1.235, 0.0}}));
    finish(bridge.play());
    take();
    finish(bridge.stop());
    // Stop reports not playing, silences the meter and resets the position to 0, in that order.
    EXPECT_EQ(take(), (Events{PlaybackStateEvent{"main", false}, VuLevelEvent{0.0, 0.0}, PositionEvent{"main", 0.0, 0.0}}));
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(AudioFallbackTest, PlayWithoutALoadedTrackDoesNothing)
{
    finish(bridge.play());
    EXPECT_TRUE(take().empty());
}

// Triggers before a load, or after a failed load, publish nothing.
TEST_F(AudioFallbackTest, PadsPlayOnlyLoadedFilesAndReportTheSoundingSet)
{
    finish(bridge.padTrigger(3));
    finish(bridge.padLoad(3, folder.path() + "/missing.wav"));
    finish(bridge.padTrigger(3));
    EXPECT_TRUE(take().empty());

    finish(bridge.padLoad(3, song));
    finish(bridge.padLoad(7, song));
    finish(bridge.padTrigger(3));
    finish(bridge.padTrigger(7));
    finish(bridge.padStop(3));
    // The sounding set after each step: trigger 3 gives {3}, trigger 7 gives {3, 7}, and stop 3
    // gives {7}.
    EXPECT_EQ(take(), (Events{PadStateEvent{{3}}, PadStateEvent{{3, 7}}, PadStateEvent{{7}}}));

    // Loading a new file stops a sounding pad.
    finish(bridge.padLoad(7, song));
    EXPECT_EQ(take(), (Events{PadStateEvent{{}}}));
}

TEST_F(AudioFallbackTest, DecksAndEffectsDoNothing)
{
    EXPECT_EQ(finish(bridge.deckGetState("A")), (DeckPlayback{0.0, 0.0}));
    EXPECT_TRUE(finish(bridge.deckLoad("A", song)).succeeded());
    EXPECT_TRUE(finish(bridge.setEqBass(0.5)).succeeded());
    test::pumpEvents(20);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(host.calls().empty());
    // The fallback never subscribes to the host's event channel.
    EXPECT_EQ(host.listenCount(AudioBridge::kEventChannel), 0);
}

}  // namespace
}  // namespace vlm::app

/*
 * Tests for how the queue view model reacts to events from the audio host: moving on to the next
 * track when one ends, the loop modes, passing each track's length on, throttling the level
 * meters, and input device reports. Every test drives a QueueRig. It seeds preferences, builds the
 * model, sends host events, and records the loadTrack paths and the durations the model passes on.
 * startPlayingFirst puts the queue into a known playing state and clears the recorded host calls,
 * so each check sees only what later events caused.
 */
#include "queue_test_support.h"

#include <cmath>
#include <limits>

namespace vlm::test {
namespace {

// A queue a, b, c playing a, as the host reports it.
void startPlayingFirst(QueueRig& rig, const char* loopMode = "off")
{
    // currentTrackId is null, so nothing is current until playTrack(0) below makes a current.
    rig.seed({"a", "b", "c"},
             QString::fromStdString(nlohmann::ordered_json{{"loopMode", loopMode}, {"isShuffle", false}, {"currentTrackId", nullptr}}.dump()));
    rig.create();
    finish(rig.model->playTrack(0));
    rig.sendPlaying(true);
    // Clearing here keeps the load of a out of loadedPaths, so the expected lists below name only
    // the auto-advance loads.
    rig.host.clearCalls();
}

// The end of a track can be signalled three ways: a position near the end while playing, a stop
// after the position was near the end, and trackComplete. Whichever comes first, b must be loaded
// exactly once.
TEST(QueueAutoAdvance, TheEndOfATrackIsActedOnOnce)
{
    struct Case {
        const char* name;
        std::function<void(QueueRig&)> events;
        std::vector<std::string> expectedLoads;
    };
    const std::vector<Case> cases = {
        {"a position within 0.05 s while playing", [](QueueRig& rig) { rig.sendPosition(179.97, 180.0); },
         {"/music/b.mp3"}},
        {"0.2 s left while playing waits", [](QueueRig& rig) { rig.sendPosition(179.8, 180.0); }, {}},
        {"0.2 s left, then the player stops",
         [](QueueRig& rig) {
             rig.sendPosition(179.8, 180.0);
             rig.sendPlaying(false);
         },
         {"/music/b.mp3"}},
        {"paused well before the end",
         [](QueueRig& rig) {
             rig.sendPosition(100.0, 180.0);
             rig.sendPlaying(false);
         },
         {}},
        {"stopped, then an end of clip that lands after the next load",
         [](QueueRig& rig) {
             rig.sendPosition(179.9, 180.0);
             rig.sendPlaying(false);
             rig.send(EncodableMap{{"type", "trackComplete"}});
         },
         {"/music/b.mp3"}},
        {"every signal of the end together",
         [](QueueRig& rig) {
             rig.sendPosition(179.99, 180.0);
             rig.sendPlaying(false);
             rig.sendPosition(180.0, 180.0);
             rig.send(EncodableMap{{"type", "trackComplete"}});
         },
         {"/music/b.mp3"}},
        {"a position on another deck is ignored",
         [](QueueRig& rig) {
             // This event names deck "A", so its position right at the end of the track must not
             // cause an advance.
             rig.send(EncodableMap{{"type", "position"}, {"deck", "A"}, {"position", 179.99}, {"duration", 180.0}});
         },
         {}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        QueueRig rig;
        startPlayingFirst(rig);
        item.events(rig);
        EXPECT_EQ(rig.loadedPaths(), item.expectedLoads);
    }
}

// Once the advance to b has happened, the end detection must be armed again for b. b's own end,
// reached through the same three signals, then loads c and makes index 2 current.
TEST(QueueAutoAdvance, PlaysThroughAndRearmsOnTheNextTrack)
{
    QueueRig rig;
    startPlayingFirst(rig);
    rig.sendPosition(179.97, 180.0);
    rig.sendPlaying(false);
    rig.send(EncodableMap{{"type", "trackComplete"}});
    ASSERT_EQ(rig.loadedPaths(), (std::vector<std::string>{"/music/b.mp3"}));
    rig.sendPlaying(true);
    rig.sendPosition(0.0, 90.0);
    rig.sendPosition(89.97, 90.0);
    rig.sendPlaying(false);
    rig.send(EncodableMap{{"type", "trackComplete"}});
    EXPECT_EQ(rig.loadedPaths(), (std::vector<std::string>{"/music/b.mp3", "/music/c.mp3"}));
    EXPECT_EQ(rig.state().currentTrackIndex, 2);
}

// With loop off, the end of the last track stops playback: nothing is loaded or sent to the host,
// c stays current, and the position goes back to 0.
TEST(QueueAutoAdvance, TheQueueEndsOnItsLastTrackWithLoopOff)
{
    QueueRig rig;
    rig.seed({"a", "b", "c"}, R"({"loopMode":"off","isShuffle":false,"currentTrackId":"c"})");
    rig.create();
    finish(rig.model->playTrack(2));
    rig.sendPlaying(true);
    rig.host.clearCalls();
    rig.sendPosition(179.97, 180.0);
    rig.sendPlaying(false);
    rig.send(EncodableMap{{"type", "trackComplete"}});
    EXPECT_TRUE(rig.loadedPaths().empty());
    EXPECT_TRUE(rig.host.calls().empty()) << "nothing is sent at the end of the queue";
    EXPECT_EQ(rig.state().currentTrackIndex, 2);
    EXPECT_EQ(rig.state().positionSec, 0.0);
    EXPECT_FALSE(rig.state().isPlaying);
}

// single replays b, playlist wraps from c back to a, off moves from b to c. The loop mode is read
// without regard to case.
TEST(QueueAutoAdvance, LoopModesAtTheEndOfATrack)
{
    struct Case {
        const char* loopMode;
        int playing;
        std::vector<std::string> expectedLoads;
    };
    const std::vector<Case> cases = {
        {"single", 1, {"/music/b.mp3"}},
        {"playlist", 2, {"/music/a.mp3"}},
        {"PLAYLIST", 2, {"/music/a.mp3"}},
        {"off", 1, {"/music/c.mp3"}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.loopMode);
        QueueRig rig;
        rig.seed({"a", "b", "c"}, QString::fromStdString(nlohmann::ordered_json{
            {"loopMode", item.loopMode}, {"isShuffle", false}, {"currentTrackId", nullptr}}.dump()));
        rig.create();
        finish(rig.model->playTrack(item.playing));
        rig.sendPlaying(true);
        rig.host.clearCalls();
        rig.send(EncodableMap{{"type", "trackComplete"}});
        EXPECT_EQ(rig.loadedPaths(), item.expectedLoads);
    }
}

// A report with a zero duration is not passed on. The event that starts the advance to b reports
// a's 180. b's first length, 95, is passed on and its 96 is not. Replaying a with 181 is not
// passed on either, since a was already reported.
TEST(QueueDurations, EachTrackLengthIsHandedOnOncePerRun)
{
    QueueRig rig;
    startPlayingFirst(rig);
    rig.sendPosition(1.0, 0.0);
    // The event that starts the advance to b reports the track that ended.
    rig.sendPosition(179.99, 180.0);
    ASSERT_EQ(rig.state().currentTrackIndex, 1);
    rig.sendPosition(0.5, 95.0);
    rig.sendPosition(1.0, 96.0);
    finish(rig.model->playTrack(0));
    rig.sendPosition(1.0, 181.0);
    const std::vector<std::pair<QString, double>> expected = {{"a", 180.0}, {"b", 95.0}};
    EXPECT_EQ(rig.reportedDurations, expected);
}

// The numbers show the rules: a change within 100 ms of the last one applied is dropped, as at 10
// and 50 ms, and the same values are taken at 120 ms. A fall to near silence is taken at once, 1
// ms later. An unchanged value and NaN are never taken.
TEST(QueueMeters, LevelsApplyOnVisibleChangesAtMostEveryHundredMilliseconds)
{
    struct Step {
        qint64 atMs;
        double left;
        double right;
        bool applied;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Step> steps = {
        {0, 0.50, 0.50, true},       {10, 0.51, 0.51, false},   {50, 0.52, 0.50, false},
        {120, 0.52, 0.50, true},     {121, 0.0005, 0.0, true},  {122, 0.0, 0.0, false},
        {400, nan, nan, false},       {401, 0.3, 0.0, true},     {402, 0.3, 0.9, false},
    };
    QueueRig rig;
    rig.create();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.atMs);
        // Captured before sending, so a step that is not applied can be checked against the values
        // it left in place.
        const auto before = std::make_pair(rig.state().vuLeft, rig.state().vuRight);
        rig.clockMs = step.atMs;
        rig.send(EncodableMap{{"type", "vu"}, {"left", step.left}, {"right", step.right}});
        const auto expected = step.applied ? std::make_pair(step.left, step.right) : before;
        EXPECT_EQ(std::make_pair(rig.state().vuLeft, rig.state().vuRight), expected);
    }

    const std::vector<Step> micSteps = {
        {0, 0.4, 0, true}, {60, 0.6, 0, false}, {100, 0.6, 0, true}, {101, 0.0, 0, true}, {102, 0.0, 0, false},
    };
    for (const Step& step : micSteps) {
        SCOPED_TRACE(step.atMs);
        const double before = rig.state().micVu;
        // The mic steps run on a clock offset by 1000 ms, so their 100 ms intervals start well
        // after the last vu step.
        rig.clockMs = 1000 + step.atMs;
        rig.send(EncodableMap{{"type", "micVu"}, {"level", step.left}});
        // The mic level follows the same rules: 0.6 is held back at 60 ms, taken at exactly 100
        // ms, and a drop to 0.0 one millisecond later is taken at once.
        EXPECT_EQ(rig.state().micVu, step.applied ? step.left : before);
    }
}

TEST(QueueMeters, InputDeviceChangesAreTaken)
{
    QueueRig rig;
    rig.create();
    rig.send(EncodableMap{{"type", "inputDevice"}, {"label", "USB Interface"}, {"external", true}});
    EXPECT_EQ(rig.state().inputDeviceLabel, QStringLiteral("USB Interface"));
    EXPECT_TRUE(rig.state().isExternalInput);
}

}  // namespace
}  // namespace vlm::test

/*
 * Tests of the queue's transport and edits, run against QueueRig. The transport cases seed stored
 * settings (loop mode, shuffle, current id), restore them through create(), drive nextTrack,
 * previousTrack or togglePlayPause, and judge the result by the loadTrack paths the host received.
 * The edit and playback tests start from withQueue() and check queue order, current index and
 * playback error, including host replies that are held back to reorder completions. Each async
 * call is passed through finish() before its effects are checked, except where a test reads state
 * between starting a call and finishing it.
 */
#include "queue_test_support.h"

#include <cmath>
#include <optional>
#include <set>

namespace vlm::test {
namespace {

using app::AudioTrack;

TEST(QueueTransport, NextAndPreviousFollowLoopModeAndTheThreeSecondRule)
{
    enum class Step { next, previous };
    struct Case {
        const char* name;
        const char* loopMode;
        const char* currentId;  // null: no current track
        double position;
        Step step;
        std::vector<std::string> expectedLoads;
    };
    // Every case starts from queue a, b, c, and an empty expectedLoads means the step loaded
    // nothing. At 2.0 s on a, previous wraps to c with loop playlist and stays with loop off. At
    // exactly 3.0 s on b it still goes back to a, so 3.0 s is not yet a rewind; the rewind test
    // below uses 3.5 s.
    const std::vector<Case> cases = {
        {"off, last track, next stays", "off", "c", 0.0, Step::next, {}},
        {"playlist, last track, next wraps", "playlist", "c", 0.0, Step::next, {"/music/a.mp3"}},
        {"playlist, first track at 2 s, previous wraps", "playlist", "a", 2.0, Step::previous, {"/music/c.mp3"}},
        {"off, first track at 2 s, previous stays", "off", "a", 2.0, Step::previous, {}},
        {"exactly 3.0 s plays the previous track", "off", "b", 3.0, Step::previous, {"/music/a.mp3"}},
        {"single still moves on with next", "single", "b", 0.0, Step::next, {"/music/c.mp3"}},
        {"single stops at the end of the queue", "single", "c", 0.0, Step::next, {}},
        {"no current track, next plays the first", "off", nullptr, 0.0, Step::next, {"/music/a.mp3"}},
        {"no current track, previous with loop off", "off", nullptr, 0.0, Step::previous, {}},
        {"no current track, previous with loop playlist", "playlist", nullptr, 0.0, Step::previous, {"/music/c.mp3"}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        QueueRig rig;
        // A null currentTrackId is stored as JSON null, the no-current-track state used by the
        // last three cases.
        nlohmann::ordered_json settings{{"loopMode", item.loopMode},
                                        {"isShuffle", false},
                                        {"currentTrackId", item.currentId ? nlohmann::ordered_json(item.currentId)
                                                                          : nlohmann::ordered_json(nullptr)}};
        rig.seed({"a", "b", "c"}, QString::fromStdString(settings.dump()));
        rig.create();
        // A position is sent only when it is above zero, so cases at 0.0 leave the model's
        // position untouched. The 180 s duration keeps the position well inside the track.
        if (item.position > 0.0)
            rig.sendPosition(item.position, 180.0);
        if (item.step == Step::next)
            finish(rig.model->nextTrack());
        else
            finish(rig.model->previousTrack());
        // loadedPaths pumps events before reading, so loads started by the step are counted even
        // if their replies were still pending.
        EXPECT_EQ(rig.loadedPaths(), item.expectedLoads);
    }
}

TEST(QueueTransport, PreviousAfterThreeSecondsRewindsAtOnce)
{
    QueueRig rig;
    rig.seed({"a", "b"}, R"({"loopMode":"off","isShuffle":false,"currentTrackId":"b"})");
    rig.create();
    rig.sendPosition(3.5, 180.0);
    auto task = rig.model->previousTrack();
    EXPECT_EQ(rig.state().positionSec, 0.0) << "the state shows the rewind before the host answers";
    finish(task);
    // Only a seek reaches the host and there is no loadTrack, so the rewind stays on b, which the
    // index of 1 confirms.
    EXPECT_EQ(rig.host.methodNames(), (std::vector<std::string>{"seek"}));
    EXPECT_EQ(rig.host.calls()[0].arguments, EncodableValue(EncodableMap{{"position", 0.0}}));
    EXPECT_EQ(rig.state().currentTrackIndex, 1);
}

TEST(QueueTransport, ShuffleNeverDrawsTheCurrentTrack)
{
    QueueRig rig;
    rig.seed({"a", "b", "c", "d"}, R"({"loopMode":"off","isShuffle":true,"currentTrackId":"b"})");
    rig.create();
    std::set<int> seen;
    // Sixty draws alternate next and previous on a four-track shuffled queue. Each draw must land
    // on an index different from the one before it, and over the run all four indexes must appear,
    // including b's index 1 once the model has moved away from it.
    for (int draw = 0; draw < 60; ++draw) {
        const int before = rig.state().currentTrackIndex;
        if (draw % 2 == 0)
            finish(rig.model->nextTrack());
        else
            finish(rig.model->previousTrack());
        ASSERT_NE(rig.state().currentTrackIndex, before) << "draw " << draw;
        seen.insert(rig.state().currentTrackIndex);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3})) << "every other track is reachable";

    // With one track there is nothing else to draw, so next reloads that same track instead of
    // doing nothing.
    QueueRig single;
    single.seed({"only"}, R"({"loopMode":"off","isShuffle":true,"currentTrackId":"only"})");
    single.create();
    finish(single.model->nextTrack());
    EXPECT_EQ(single.loadedPaths(), (std::vector<std::string>{"/music/only.mp3"}));
}

TEST(QueueTransport, TogglePlayPauseLoadsARestoredTrackFirst)
{
    QueueRig rig;
    rig.seed({"a", "b"}, R"({"loopMode":"off","isShuffle":false,"currentTrackId":"b"})");
    rig.create();
    // Restoring from preferences sends no host calls, so the first toggle has to load b, the
    // stored current track, before it plays.
    EXPECT_TRUE(rig.host.calls().empty()) << "loading sends nothing to the host";
    finish(rig.model->togglePlayPause());
    EXPECT_EQ(rig.host.methodNames(), (std::vector<std::string>{"loadTrack", "play"}));
    EXPECT_EQ(rig.loadedPaths(), (std::vector<std::string>{"/music/b.mp3"}));

    // Playing true plus a position puts the model in a playing state, so the next toggle pauses.
    // Playing false then makes the following toggle play again, with no reload in between.
    rig.sendPlaying(true);
    rig.sendPosition(10.0, 180.0);
    rig.host.clearCalls();
    finish(rig.model->togglePlayPause());
    rig.sendPlaying(false);
    finish(rig.model->togglePlayPause());
    EXPECT_EQ(rig.host.methodNames(), (std::vector<std::string>{"pause", "play"}));
}

TEST(QueueEdits, AddAndPlayNextRejectAQueuedPath)
{
    QueueRig rig;
    // Track b at index 1 is current. A duplicate is judged by file path, not by id: a.mp3 and
    // c.mp3 are rejected under a new id.
    auto& model = rig.withQueue({"a", "b", "c"}, 1);
    EXPECT_FALSE(model.addTrack(makeTrack("other", "/music/a.mp3")));
    EXPECT_FALSE(model.playNext(makeTrack("other", "/music/c.mp3")));
    EXPECT_EQ(rig.queueIds(), (std::vector<QString>{"a", "b", "c"}));

    EXPECT_TRUE(model.addTrack(makeTrack("a", "/music/a-live.mp3"))) << "same id, other path is accepted";
    EXPECT_TRUE(model.playNext(makeTrack("n", "/music/n.mp3")));
    // The second a, with the same id but a new path, was appended at the end. playNext put n right
    // after the current b, at index 2. The current index stays at 1.
    EXPECT_EQ(rig.queueIds(), (std::vector<QString>{"a", "b", "n", "c", "a"}));
    EXPECT_EQ(rig.state().currentTrackIndex, 1);

    QueueRig empty;
    // No current index is given, so playNext has no track to follow.
    empty.withQueue({"a", "b"});
    EXPECT_TRUE(empty.model->playNext(makeTrack("n", "/music/n.mp3")));
    EXPECT_EQ(empty.queueIds(), (std::vector<QString>{"n", "a", "b"})) << "no current track: inserted at the front";
}

TEST(QueueEdits, RemoveAndClearKeepTheCurrentIndexRight)
{
    struct Case {
        const char* removedId;
        std::vector<QString> expectedQueue;
        int expectedCurrent;
    };
    // The queue is a, b, c with b current at index 1. Removing a track before the current one
    // shifts the index down to 0. Removing the current track leaves -1. Removing a later track, or
    // an unknown id, leaves 1.
    const std::vector<Case> cases = {
        {"a", {"b", "c"}, 0},
        {"b", {"a", "c"}, -1},
        {"c", {"a", "b"}, 1},
        {"zzz", {"a", "b", "c"}, 1},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.removedId);
        QueueRig rig;
        rig.withQueue({"a", "b", "c"}, 1).removeFromQueue(item.removedId);
        EXPECT_EQ(rig.queueIds(), item.expectedQueue);
        EXPECT_EQ(rig.state().currentTrackIndex, item.expectedCurrent);
    }

    QueueRig rig;
    auto& model = rig.withQueue({"a", "b"}, 0);
    // Playing state and a 42 s position are set first, so clearQueue is seen to reset playing,
    // position and duration as well as the list.
    rig.sendPlaying(true);
    rig.sendPosition(42.0, 180.0);
    model.clearQueue();
    EXPECT_TRUE(rig.state().playlist.empty());
    EXPECT_EQ(rig.state().currentTrackIndex, -1);
    EXPECT_FALSE(rig.state().isPlaying);
    EXPECT_EQ(rig.state().positionSec, 0.0);
    EXPECT_EQ(rig.state().durationSec, 0.0);
}

TEST(QueuePlayback, AFailedLoadSetsTheErrorAndStaysOnTheTrack)
{
    QueueRig rig;
    auto& model = rig.withQueue({"a", "b", "c"});
    // A false reply makes this load fail, and the error holds the track's title, "B" from
    // makeTrack.
    rig.host.queueSuccess("loadTrack", EncodableValue(false));
    finish(model.playTrack(1));
    EXPECT_EQ(rig.state().playbackError, std::optional<QString>("B"));
    EXPECT_EQ(rig.state().currentTrackIndex, 1);
    EXPECT_FALSE(rig.state().isPlaying);
    EXPECT_EQ(rig.host.methodNames(), (std::vector<std::string>{"loadTrack"})) << "no play, no skip";

    model.clearPlaybackError();
    EXPECT_EQ(rig.state().playbackError, std::nullopt);

    rig.host.queueSuccess("loadTrack", EncodableValue(false));
    finish(model.playTrack(1));
    ASSERT_TRUE(rig.state().playbackError.has_value());
    // Track c gets the default successful reply, so the error stays clear after that load lands
    // too.
    auto task = model.playTrack(2);
    EXPECT_EQ(rig.state().playbackError, std::nullopt) << "a new track clears the error at once";
    finish(task);
    EXPECT_EQ(rig.state().playbackError, std::nullopt);
}

TEST(QueuePlayback, ALateFailureOfAnOlderLoadDoesNotBlameTheNewTrack)
{
    QueueRig rig;
    auto& model = rig.withQueue({"a", "b"});
    // The failing answer is queued before both loads, so it goes to the first request, the one for
    // track a.
    rig.host.queueSuccess("loadTrack", EncodableValue(false));
    // Holding replies lets both loadTrack calls be sent before either is answered; waiting for two
    // held replies confirms that both reached the host.
    rig.host.holdReplies(true);
    auto first = model.playTrack(0);
    auto second = model.playTrack(1);
    ASSERT_TRUE(waitUntil([&]() { return rig.host.heldCount() == 2; }));
    rig.host.holdReplies(false);
    // Held replies are released one at a time until none remain, so a's late failure arrives while
    // b is the newest request.
    while (rig.host.releaseNext()) {
    }
    finish(first);
    finish(second);
    EXPECT_EQ(rig.state().currentTrackIndex, 1);
    EXPECT_EQ(rig.state().playbackError, std::nullopt);
    // Only one play follows, for b; the stale failure neither sets an error nor moves the index.
    EXPECT_EQ(rig.host.methodNames(), (std::vector<std::string>{"loadTrack", "loadTrack", "play"}));
}

TEST(QueuePlayback, RemoteCommandsDriveTheTransport)
{
    QueueRig rig;
    rig.withQueue({"a", "b"}, 0);
    // Remote commands arrive on the audio event channel. Next moves from a to b, and the shuffle
    // command that follows loads nothing more.
    rig.send(EncodableMap{{"type", "remoteCommand"}, {"command", "next"}});
    rig.send(EncodableMap{{"type", "remoteCommand"}, {"command", "shuffle"}});
    EXPECT_EQ(rig.loadedPaths(), (std::vector<std::string>{"/music/b.mp3"}));
    EXPECT_EQ(rig.state().currentTrackIndex, 1);
}

}  // namespace
}  // namespace vlm::test

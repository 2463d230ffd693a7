/*
 * Tests for how the queue view model saves and restores its track list and its settings. They
 * cover the exact saved form, debounced and immediate writes, lenient reading of settings, paths
 * relative to the documents folder, unreadable stored elements, and flushing on dispose. Each test
 * seeds or inspects the in-memory preferences of a QueueRig. It then waits on those preferences,
 * because queue saves are debounced.
 */
#include "queue_test_support.h"

namespace vlm::test {
namespace {

using app::AudioViewModel;

// A fixed Documents path set on the rig. Paths under it are rewritten from its text alone, since
// no such folder is made.
const QString kDocuments = QStringLiteral("/home/dj/Documents");

TEST(QueueSaving, SavedFormsMatchByteForByte)
{
    QueueRig rig;
    rig.documents = kDocuments;
    auto& model = rig.create();
    // Three tracks: one under the documents folder, one URL, and one outside path that carries a
    // duration and a bpm.
    model.addTrack(app::AudioTrack{"pick-1", "Intro", "", kDocuments + "/Imports/pick-1.mp3", 0.0, 0.0});
    model.addTrack(app::AudioTrack{"web", "Stream", "Radio", "https://example.org/live.mp3", 0.0, 0.0});
    model.addTrack(app::AudioTrack{"far", "Outro", "Band", "/srv/music/outro.flac", 181.5, 120.0});
    // Adding tracks does not save the queue at once.
    EXPECT_FALSE(rig.preferences.contains(AudioViewModel::kQueueKey)) << "queue saves wait 300 ms";
    finish(model.playTrack(1));

    // Playing index 1 makes "web" current in the saved settings, and the queue reaches preferences
    // once its delay has passed.
    ASSERT_TRUE(waitUntil([&]() { return rig.preferences.contains(AudioViewModel::kSettingsKey); }));
    ASSERT_TRUE(waitUntil([&]() { return rig.preferences.contains(AudioViewModel::kQueueKey); }));
    // Only the path under Documents is stored in the documents-relative scheme; the URL and the
    // outside path are stored as they are.
    EXPECT_EQ(rig.preferences.getString(AudioViewModel::kQueueKey).toStdString(),
              R"([{"id":"pick-1","title":"Intro","artist":"","filePath":"velmorant-documents://Imports/pick-1.mp3","duration":0.0,"bpm":0.0},)"
              R"({"id":"web","title":"Stream","artist":"Radio","filePath":"https://example.org/live.mp3","duration":0.0,"bpm":0.0},)"
              R"({"id":"far","title":"Outro","artist":"Band","filePath":"/srv/music/outro.flac","duration":181.5,"bpm":120.0}])");
    EXPECT_EQ(rig.preferences.getString(AudioViewModel::kSettingsKey).toStdString(),
              R"({"loopMode":"off","isShuffle":false,"currentTrackId":"web"})");

    // Clearing saves an empty array and a null current track id.
    model.clearQueue();
    ASSERT_TRUE(waitUntil([&]() { return rig.preferences.getString(AudioViewModel::kQueueKey) == "[]"; }));
    ASSERT_TRUE(waitUntil([&]() {
        return rig.preferences.getString(AudioViewModel::kSettingsKey)
               == R"({"loopMode":"off","isShuffle":false,"currentTrackId":null})";
    }));
}

// Settings are read leniently. Loop modes are read without regard to case. An unknown mode falls
// back to off while the other fields are still taken. A mistyped isShuffle discards every setting.
// A current id missing from the queue gives -1 but keeps the mode. Text that is not a JSON object
// gives all defaults. The queue loads a and b in every case.
TEST(QueueSaving, RestoredSettingsAreReadLeniently)
{
    struct Case {
        const char* settings;
        app::TrackLoopMode loopMode;
        bool isShuffle;
        int currentIndex;
    };
    const std::vector<Case> cases = {
        {R"({"loopMode":"PLAYLIST","isShuffle":true,"currentTrackId":"b"})", app::TrackLoopMode::playlist, true, 1},
        {R"({"loopMode":"Single"})", app::TrackLoopMode::single, false, -1},
        {R"({"loopMode":"repeat","isShuffle":true,"currentTrackId":"a"})", app::TrackLoopMode::off, true, 0},
        {R"({"loopMode":"playlist","isShuffle":"yes","currentTrackId":"b"})", app::TrackLoopMode::off, false, -1},
        {R"({"loopMode":"playlist","currentTrackId":"zzz"})", app::TrackLoopMode::playlist, false, -1},
        {R"(not json)", app::TrackLoopMode::off, false, -1},
        {R"(["playlist"])", app::TrackLoopMode::off, false, -1},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.settings);
        QueueRig rig;
        rig.seed({"a", "b"}, item.settings);
        rig.create();
        EXPECT_EQ(rig.state().loopMode, item.loopMode);
        EXPECT_EQ(rig.state().isShuffle, item.isShuffle);
        EXPECT_EQ(rig.state().currentTrackIndex, item.currentIndex);
        EXPECT_EQ(rig.queueIds(), (std::vector<QString>{"a", "b"}));
    }
}

// A mode read as "SINGLE" is saved back in lower case the next time the settings are written.
TEST(QueueSaving, RestoredModesAreSavedBackUnchanged)
{
    QueueRig rig;
    rig.seed({"a", "b"}, R"({"loopMode":"SINGLE","isShuffle":true,"currentTrackId":"a"})");
    rig.create();
    finish(rig.model->playTrack(1));
    ASSERT_TRUE(waitUntil([&]() {
        return rig.preferences.getString(AudioViewModel::kSettingsKey)
               == R"({"loopMode":"single","isShuffle":true,"currentTrackId":"b"})";
    }));
}

// On load, the documents-relative path resolves against the rig's Documents folder. A null artist
// becomes empty, the integer 3 becomes 3.0 and a null bpm becomes 0. The normalized forms of both
// keys are written during the load itself.
TEST(QueueSaving, DocumentsRelativePathsResolveAndAreWrittenBackAtOnce)
{
    QueueRig rig;
    rig.documents = kDocuments;
    const QString stored =
        R"([{"id":"a","title":"A","artist":null,"filePath":"velmorant-documents://Imports/a.mp3"},)"
        R"({"id":"b","title":"B","filePath":"https://example.org/b.mp3","duration":3,"bpm":null}])";
    rig.preferences.setString(AudioViewModel::kQueueKey, stored);
    rig.preferences.setString(AudioViewModel::kSettingsKey, R"({"loopMode":"PLAYLIST","currentTrackId":"b"})");
    rig.create();
    ASSERT_EQ(rig.state().playlist.size(), 2u);
    EXPECT_EQ(rig.state().playlist[0].filePath, kDocuments + "/Imports/a.mp3");
    EXPECT_EQ(rig.state().playlist[0].artist, QString());
    EXPECT_EQ(rig.state().playlist[1].filePath, QStringLiteral("https://example.org/b.mp3"));
    EXPECT_EQ(rig.state().playlist[1].duration, 3.0);
    EXPECT_EQ(rig.state().currentTrackIndex, 1);
    // Written during the load, not 300 ms later.
    EXPECT_EQ(rig.preferences.getString(AudioViewModel::kQueueKey).toStdString(),
              R"([{"id":"a","title":"A","artist":"","filePath":"velmorant-documents://Imports/a.mp3","duration":0.0,"bpm":0.0},)"
              R"({"id":"b","title":"B","artist":"","filePath":"https://example.org/b.mp3","duration":3.0,"bpm":0.0}])");
    EXPECT_EQ(rig.preferences.getString(AudioViewModel::kSettingsKey).toStdString(),
              R"({"loopMode":"playlist","isShuffle":false,"currentTrackId":"b"})");
}

// The element with a numeric id, the one with the string duration and the bare string "junk" are
// dropped. c is then at index 1 of what remains, so the saved current id still finds it.
TEST(QueueSaving, AnUnreadableElementIsLeftOutAndTheRawTextKept)
{
    QueueRig rig;
    const QString stored = R"([{"id":"a","title":"A","filePath":"/music/a.mp3"},{"id":5,"title":"X","filePath":"/x.mp3"},)"
                           R"({"id":"b","title":"B","filePath":"/music/b.mp3","duration":"long"},"junk",)"
                           R"({"id":"c","title":"C","filePath":"/music/c.mp3"}])";
    rig.preferences.setString(AudioViewModel::kQueueKey, stored);
    rig.preferences.setString(AudioViewModel::kSettingsKey, R"({"currentTrackId":"c"})");
    rig.create();
    EXPECT_EQ(rig.queueIds(), (std::vector<QString>{"a", "c"}));
    EXPECT_EQ(rig.state().currentTrackIndex, 1);
    EXPECT_EQ(rig.preferences.getString(AudioViewModel::kQueueKey + ".unreadable"), stored);

    // A later save replaces the main key but leaves the ".unreadable" copy as it was at load.
    rig.model->addTrack(makeTrack("d", "/music/d.mp3"));
    ASSERT_TRUE(waitUntil([&]() { return rig.preferences.getString(AudioViewModel::kQueueKey) != stored; }));
    EXPECT_EQ(rig.preferences.getString(AudioViewModel::kQueueKey + ".unreadable"), stored);

    // Truncated JSON loads an empty queue and is kept word for word.
    QueueRig garbage;
    garbage.preferences.setString(AudioViewModel::kQueueKey, "[{\"id\":");
    garbage.create();
    EXPECT_TRUE(garbage.state().playlist.empty());
    EXPECT_EQ(garbage.preferences.getString(AudioViewModel::kQueueKey + ".unreadable"), QStringLiteral("[{\"id\":"));
}

// Dispose writes the queue and settings saves that were still waiting. Events still reach the
// bridge afterwards, which rig.delivered shows, but the model's state no longer changes.
TEST(QueueSaving, DisposeWritesPendingSavesAtOnce)
{
    QueueRig rig;
    auto& model = rig.create();
    model.addTrack(makeTrack("a", "/music/a.mp3"));
    finish(model.playTrack(0));
    ASSERT_FALSE(rig.preferences.contains(AudioViewModel::kQueueKey));
    model.dispose();
    EXPECT_EQ(rig.preferences.getString(AudioViewModel::kQueueKey).toStdString(),
              R"([{"id":"a","title":"A","artist":"Artist","filePath":"/music/a.mp3","duration":0.0,"bpm":0.0}])");
    EXPECT_EQ(rig.preferences.getString(AudioViewModel::kSettingsKey).toStdString(),
              R"({"loopMode":"off","isShuffle":false,"currentTrackId":"a"})");
    const int before = rig.delivered;
    rig.sendPosition(5.0, 100.0);
    EXPECT_EQ(rig.state().positionSec, 0.0) << "a disposed queue no longer listens";
    EXPECT_GT(rig.delivered, before);
}

}  // namespace
}  // namespace vlm::test

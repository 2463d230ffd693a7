/*
 * Tests for the playlist library: how it stores its playlists through preferences, how it repairs
 * paths when it loads them, what it does with stored elements it cannot read, when it writes
 * duration corrections, and what its edit calls return for undo. The LibraryOnDisk fixture makes a
 * temporary folder holding a Documents folder and a config folder. It opens the library with a
 * provider that returns that Documents folder. It then rereads the saved value through a fresh
 * JsonFilePreferences on the config folder, so each check sees what a new start would load.
 * CountingPreferences counts writes per key, which lets the tests tell writes made at once from
 * debounced ones.
 */
#include "app/bridges/bridge_test_support.h"
#include "support/fake_host.h"

#include "platform/audio_bridge.h"
#include "platform/json_file_preferences.h"
#include "platform/memory_preferences.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/playlist_library_view_model.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace vlm::test {
namespace {

using app::AudioTrack;
using app::PlaylistLibraryViewModel;
using app::SavedPlaylist;

// Preferences key that holds the whole playlist list as one JSON array; the same key with
// ".unreadable" appended holds the raw text kept from a failed load.
const QString kKey = PlaylistLibraryViewModel::kPlaylistsKey;

// Counts the writes of each key.
class CountingPreferences : public app::MemoryPreferences {
public:
    // The write is counted before the base call, so a write the base refuses is still counted.
    bool setString(const QString& key, const QString& value) override
    {
        ++writes[key];
        return MemoryPreferences::setString(key, value);
    }
    // Read with operator[], so a key that was never written counts as 0 rather than being missing.
    std::map<QString, int> writes;
};

// The title is the id in upper case and artist and bpm are left empty, so track("web", ...) is
// stored with the title "WEB", as the expected JSON below shows.
AudioTrack track(const QString& id, const QString& path, double duration = 0.0)
{
    return AudioTrack{id, id.toUpper(), "", path, duration, 0.0};
}

// Track ids in playlist order, so a whole playlist can be compared in one EXPECT.
std::vector<QString> trackIds(const SavedPlaylist& playlist)
{
    std::vector<QString> ids;
    for (const AudioTrack& item : playlist.tracks)
        ids.push_back(item.id);
    return ids;
}

class LibraryOnDisk : public ::testing::Test {
protected:
    // An ASSERT in SetUp stops the test before its body runs if the temporary folder or its
    // Documents folder cannot be made.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(documents()));
    }

    QString documents() const { return root.path() + "/Documents"; }
    QString configDir() const { return root.path() + "/config"; }

    // The lambda captures the folder by value, so the provider keeps returning this fixture's
    // Documents path for as long as the library calls it.
    std::unique_ptr<PlaylistLibraryViewModel> open(app::Preferences& preferences)
    {
        const QString folder = documents();
        return std::make_unique<PlaylistLibraryViewModel>(preferences, [folder]() { return folder; });
    }

    // What a fresh start of the studio reads from the file.
    QString onDisk(const QString& key) const { return app::JsonFilePreferences(configDir()).getString(key); }

    // Creates an empty file, with any missing parent folders, at a path relative to Documents; the
    // repair test uses it to plant the files a moved path should be matched to.
    void touch(const QString& relative)
    {
        const QString path = documents() + "/" + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Deleted with everything in it when the fixture is destroyed, so no test sees files left by
    // another.
    QTemporaryDir root;
};

TEST_F(LibraryOnDisk, EveryChangeIsWrittenAtOnceInTheStoredForm)
{
    app::JsonFilePreferences preferences(configDir());
    auto library = open(preferences);
    // Loading has already finished when the constructor returns, so state can be checked with no
    // event pumping.
    EXPECT_FALSE(library->state().isLoading);
    const QString id = library->createPlaylist("Mix");
    // Creating a playlist is saved without any delay, as compact JSON with its keys in the order
    // id, name, tracks.
    EXPECT_EQ(onDisk(kKey).toStdString(), R"([{"id":")" + id.toStdString() + R"(","name":"Mix","tracks":[]}])");

    // One path under Documents, one URL and one absolute path outside Documents; the first
    // returned count is 3 here because all three paths are new to the playlist.
    const auto counts = library->addTracksToPlaylist(
        id, {track("pick-1", documents() + "/Imports/pick-1.mp3", 12.5), track("web", "https://example.org/w.mp3"),
             track("out", "/srv/out.mp3")});
    EXPECT_EQ(counts, std::make_pair(3, 0));
    library->renamePlaylist(id, "Mix 2");
    // Only the path under Documents is stored in the documents-relative scheme; the URL and the
    // outside path are written unchanged, and the empty artist and zero duration and bpm are still
    // written out.
    EXPECT_EQ(onDisk(kKey).toStdString(),
              R"([{"id":")" + id.toStdString() + R"(","name":"Mix 2","tracks":[)"
              R"({"id":"pick-1","title":"PICK-1","artist":"","filePath":"velmorant-documents://Imports/pick-1.mp3","duration":12.5,"bpm":0.0},)"
              R"({"id":"web","title":"WEB","artist":"","filePath":"https://example.org/w.mp3","duration":0.0,"bpm":0.0},)"
              R"({"id":"out","title":"OUT","artist":"","filePath":"/srv/out.mp3","duration":0.0,"bpm":0.0}]}])");
    EXPECT_EQ(library->state().playlists.at(0).tracks.at(0).filePath, documents() + "/Imports/pick-1.mp3")
        << "memory keeps the usable path";
}

// Tracks a and b point at a drive that is gone, and files with their names exist somewhere under
// Documents, nested at different depths, so both paths are moved there. The URL c and the
// unmatched d stay as stored. The test expects e to be moved onto the current Documents folder by
// the part after its old Documents folder, even though no such file was planted.
TEST_F(LibraryOnDisk, FilesMovedInsideDocumentsAreRepairedAtLoad)
{
    touch("Imports/2024/pick-9.mp3");
    touch("drive/backup/only-drive.mp3");
    app::JsonFilePreferences preferences(configDir());
    preferences.setString(kKey,
        R"([{"id":"p","name":"Show","tracks":[)"
        R"({"id":"a","title":"A","filePath":"/media/old-disk/pick-9.mp3"},)"
        R"({"id":"b","title":"B","filePath":"/media/old-disk/only-drive.mp3"},)"
        R"({"id":"c","title":"C","filePath":"https://example.org/c.mp3"},)"
        R"({"id":"d","title":"D","filePath":"/media/old-disk/gone.mp3"},)"
        R"({"id":"e","title":"E","filePath":"/home/previous/Documents/Imports/e.mp3"}]}])");
    auto library = open(preferences);
    ASSERT_EQ(library->state().playlists.size(), 1u);
    const auto& tracks = library->state().playlists[0].tracks;
    ASSERT_EQ(tracks.size(), 5u);
    EXPECT_EQ(tracks[0].filePath, documents() + "/Imports/2024/pick-9.mp3");
    EXPECT_EQ(tracks[1].filePath, documents() + "/drive/backup/only-drive.mp3");
    EXPECT_EQ(tracks[2].filePath, QStringLiteral("https://example.org/c.mp3"));
    EXPECT_EQ(tracks[3].filePath, QStringLiteral("/media/old-disk/gone.mp3"));
    EXPECT_EQ(tracks[4].filePath, documents() + "/Imports/e.mp3");
    // The repaired paths reach disk during the load itself, with no edit made, and the fields
    // missing from the seed are filled in.
    EXPECT_EQ(onDisk(kKey).toStdString(),
              R"([{"id":"p","name":"Show","tracks":[)"
              R"({"id":"a","title":"A","artist":"","filePath":"velmorant-documents://Imports/2024/pick-9.mp3","duration":0.0,"bpm":0.0},)"
              R"({"id":"b","title":"B","artist":"","filePath":"velmorant-documents://drive/backup/only-drive.mp3","duration":0.0,"bpm":0.0},)"
              R"({"id":"c","title":"C","artist":"","filePath":"https://example.org/c.mp3","duration":0.0,"bpm":0.0},)"
              R"({"id":"d","title":"D","artist":"","filePath":"/media/old-disk/gone.mp3","duration":0.0,"bpm":0.0},)"
              R"({"id":"e","title":"E","artist":"","filePath":"velmorant-documents://Imports/e.mp3","duration":0.0,"bpm":0.0}]}])");
}

// t2 has no filePath and is dropped. The playlist whose id is a number is dropped, and so is the
// one whose tracks value is a string. p3's null tracks value is accepted, and p3 is kept with no
// tracks.
TEST_F(LibraryOnDisk, UnreadableElementsAreLeftOutAndTheRawTextKept)
{
    const QString stored =
        R"([{"id":"p1","name":"One","tracks":[{"id":"t1","title":"T1","filePath":"/a.mp3"},{"id":"t2","title":"T2"}]},)"
        R"({"id":7,"name":"Bad"},{"id":"p3","name":"Three","tracks":null},{"id":"p4","name":"Four","tracks":"x"}])";
    app::JsonFilePreferences preferences(configDir());
    preferences.setString(kKey, stored);
    auto library = open(preferences);
    const auto& playlists = library->state().playlists;
    ASSERT_EQ(playlists.size(), 2u);
    EXPECT_EQ(playlists[0].id, QStringLiteral("p1"));
    EXPECT_EQ(trackIds(playlists[0]), (std::vector<QString>{"t1"}));
    EXPECT_EQ(playlists[1].id, QStringLiteral("p3"));
    // The stored text is copied word for word to the ".unreadable" key while loading, before
    // anything rewrites the main key.
    EXPECT_EQ(onDisk(kKey + ".unreadable"), stored);

    // Any edit rewrites the main key with only what was readable, so the copy is the only place
    // the dropped elements remain.
    library->renamePlaylist("p3", "Third");
    EXPECT_NE(onDisk(kKey), stored);
    EXPECT_EQ(onDisk(kKey + ".unreadable"), stored) << "the copy outlives the rewrite";
}

// A JSON object where an array is expected counts as unreadable as a whole: nothing is loaded, and
// the text is still kept.
TEST_F(LibraryOnDisk, AValueThatIsNoListGivesAnEmptyLibraryAndIsKept)
{
    app::JsonFilePreferences preferences(configDir());
    preferences.setString(kKey, R"({"playlists":[]})");
    auto library = open(preferences);
    EXPECT_TRUE(library->state().playlists.empty());
    EXPECT_EQ(onDisk(kKey + ".unreadable"), QStringLiteral(R"({"playlists":[]})"));
}

// A duration correction changes memory at once, but its write waits for the debounce timer;
// dispose must write it out before the library goes away.
TEST_F(LibraryOnDisk, ADurationCorrectionJustBeforeDisposeIsOnDiskAfterIt)
{
    app::JsonFilePreferences preferences(configDir());
    preferences.setString(kKey, R"([{"id":"p","name":"Show","tracks":[{"id":"a","title":"A","filePath":"/a.mp3"}]}])");
    auto library = open(preferences);
    library->syncTrackDuration("a", 200.0);
    EXPECT_EQ(library->state().playlists[0].tracks[0].duration, 200.0);
    // indexOf returns -1 when the text is absent, so this checks that the new duration has not
    // been written yet.
    EXPECT_EQ(onDisk(kKey).indexOf("200.0"), -1) << "corrections wait for more";
    library->dispose();
    EXPECT_NE(onDisk(kKey).indexOf(R"("duration":200.0)"), -1);
}

// Case by case: 180 to 180.2 differs by 0.2 and is ignored; a stored 0 takes any positive report;
// 180 to 179.5 differs by exactly 0.5 and is applied; a report of zero, a negative report and NaN
// never replace a stored length.
TEST(LibraryDurations, CorrectionsBelowHalfASecondAreIgnored)
{
    struct Case {
        double stored;
        double reported;
        double expected;
    };
    const std::vector<Case> cases = {
        {180.0, 180.2, 180.0}, {0.0, 180.2, 180.2}, {180.0, 179.5, 179.5},
        {10.0, 0.0, 10.0},     {10.0, -3.0, 10.0},  {10.0, std::numeric_limits<double>::quiet_NaN(), 10.0},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.reported);
        CountingPreferences preferences;
        // Track a sits in both playlists, so one correction must update every copy of it, while b
        // keeps its duration of 0.
        nlohmann::ordered_json stored = nlohmann::ordered_json::array();
        for (const char* id : {"p1", "p2"})
            stored.push_back(SavedPlaylist{id, id, {track("a", "/a.mp3", item.stored), track("b", "/b.mp3")}}.toJson());
        preferences.setString(kKey, QString::fromStdString(stored.dump()));
        // A provider that returns nullopt means there is no Documents folder, so paths are neither
        // rebased nor repaired.
        PlaylistLibraryViewModel library(preferences, []() { return std::nullopt; });
        library.syncTrackDuration("a", item.reported);
        for (const SavedPlaylist& playlist : library.state().playlists) {
            EXPECT_EQ(playlist.tracks[0].duration, item.expected);
            EXPECT_EQ(playlist.tracks[1].duration, 0.0);
        }
        const bool changes = item.expected != item.stored;
        // The 400 ms of pumping lets a pending debounced write run. The count is 1 for the seed
        // plus 1 only when the duration actually changed.
        pumpEvents(400);
        EXPECT_EQ(preferences.writes[kKey], changes ? 2 : 1) << "one seeded write, one debounced write";
    }
}

// Two corrections made before the timer fires are saved together in one write, and that write
// holds both durations.
TEST(LibraryDurations, TwoCorrectionsWithinTheDelayMakeOneWrite)
{
    CountingPreferences preferences;
    preferences.setString(kKey, QString::fromStdString(nlohmann::ordered_json::array(
        {SavedPlaylist{"p", "P", {track("a", "/a.mp3"), track("b", "/b.mp3")}}.toJson()}).dump()));
    PlaylistLibraryViewModel library(preferences, []() { return std::nullopt; });
    library.syncTrackDuration("a", 61.0);
    library.syncTrackDuration("b", 62.0);
    EXPECT_EQ(preferences.writes[kKey], 1);
    ASSERT_TRUE(waitUntil([&]() { return preferences.writes[kKey] == 2; }));
    pumpEvents(400);
    // More pumping proves the timer did not fire a second time for the second correction.
    EXPECT_EQ(preferences.writes[kKey], 2);
    const QString text = preferences.getString(kKey);
    EXPECT_NE(text.indexOf(R"("duration":61.0)"), -1);
    EXPECT_NE(text.indexOf(R"("duration":62.0)"), -1);
}

// The first call counts all 3 tracks, even though b and b2 share /b.mp3, so only paths already in
// the playlist are skipped, not repeats within one batch.
TEST(LibraryEdits, AddingSkipsPathsThePlaylistHolds)
{
    CountingPreferences preferences;
    PlaylistLibraryViewModel library(preferences, []() { return std::nullopt; });
    const QString id = library.createPlaylist("P");
    const std::vector<AudioTrack> incoming = {track("a", "/a.mp3"), track("b", "/b.mp3"), track("b2", "/b.mp3")};
    EXPECT_EQ(library.addTracksToPlaylist(id, incoming), std::make_pair(3, 0));
    const int writes = preferences.writes[kKey];
    const app::PlaylistLibraryState before = library.state();
    // All three paths are now held, so the result is 0 added and 3 skipped, with no write and no
    // change to state.
    EXPECT_EQ(library.addTracksToPlaylist(id, incoming), std::make_pair(0, 3));
    EXPECT_EQ(preferences.writes[kKey], writes) << "nothing added, nothing written";
    EXPECT_EQ(library.state(), before);
    // For an unknown playlist id the counts still come back as 3 and 0, but no playlist changes.
    EXPECT_EQ(library.addTracksToPlaylist("unknown", incoming), std::make_pair(3, 0));
    EXPECT_EQ(library.state().playlists, before.playlists);
}

// Removal calls return the index and the item removed, and the restore calls put an item back at a
// clamped position.
TEST(LibraryEdits, RemovalsReturnWhatUndoNeeds)
{
    app::MemoryPreferences preferences;
    PlaylistLibraryViewModel library(preferences, []() { return std::nullopt; });
    const QString first = library.createPlaylist("First");
    const QString second = library.createPlaylist("Second");
    library.addTracksToPlaylist(second, {track("x", "/x.mp3"), track("dup", "/d1.mp3"), track("dup", "/d2.mp3")});

    // Every track with the id "dup" leaves the playlist, but only the first one's index 1 and path
    // /d1.mp3 are returned.
    const auto removedTrack = library.removeTrack(second, "dup");
    ASSERT_TRUE(removedTrack.has_value());
    EXPECT_EQ(removedTrack->first, 1);
    EXPECT_EQ(removedTrack->second.filePath, QStringLiteral("/d1.mp3"));
    EXPECT_EQ(trackIds(library.state().playlists[1]), (std::vector<QString>{"x"}));
    EXPECT_FALSE(library.removeTrack(second, "dup").has_value());
    // Restoring at index 1 puts dup back after x; an index of 99 is clamped to the end and -5 to
    // the start, giving start, x, dup, end.
    library.restoreTrack(second, removedTrack->second, removedTrack->first);
    library.restoreTrack(second, track("end", "/e.mp3"), 99);
    library.restoreTrack(second, track("start", "/s.mp3"), -5);
    EXPECT_EQ(trackIds(library.state().playlists[1]), (std::vector<QString>{"start", "x", "dup", "end"}));

    // The first playlist sat at index 0. Restoring it at 7 clamps to the end, so it comes back at
    // index 1, behind Second.
    const auto removedPlaylist = library.deletePlaylist(first);
    ASSERT_TRUE(removedPlaylist.has_value());
    EXPECT_EQ(removedPlaylist->first, 0);
    EXPECT_FALSE(library.deletePlaylist(first).has_value());
    library.restorePlaylist(removedPlaylist->second, 7);
    ASSERT_EQ(library.state().playlists.size(), 2u);
    EXPECT_EQ(library.state().playlists[1].id, first);
    // The restored playlist is saved, and its id appears just once in the stored text.
    EXPECT_EQ(preferences.getString(kKey).count(first), 1);
}

}  // namespace
}  // namespace vlm::test

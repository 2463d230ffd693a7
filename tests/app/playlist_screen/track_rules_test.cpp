/*
 * Checks two helpers used by the playlist screen. TrackFilter matches a query against tracks and
 * reports each match with its index in the full list. TrackImporter derives titles, extensions and
 * ids from picked file names and copies the picked files into an imports folder. Inputs are built
 * in memory or in temporary folders and compared case by case.
 */
#include "playlist_fixture.h"
#include "views/screens/playlist/track_filter.h"
#include "views/screens/playlist/track_importer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace vlm::app::testing {
namespace {

// Reduces filter results to their indexes in the unfiltered list, which is what the expectations
// compare.
std::vector<int> indexesOf(const std::vector<FilteredTrack>& entries)
{
    std::vector<int> indexes;
    for (const auto& entry : entries)
        indexes.push_back(entry.index);
    return indexes;
}

TEST(TrackFilterTest, MatchesTitleArtistOrFileNameAndKeepsFullListPositions)
{
    const std::vector<AudioTrack> tracks{
        makeTrack("a", "Intro"),
        makeTrack("b", "Sunrise", "Band"),
        makeTrack("c", "Lovely Day"),
        makeTrack("d", "Rain", "Other"),
        makeTrack("e", "Other", "", "/music/love/other.mp3"),
        makeTrack("f", "Waves"),
        makeTrack("g", "Ballad", "love"),
        makeTrack("h", "Noise", "", "C:\\music\\LOVE.mp3"),
    };
    struct Case {
        const char* query;
        std::vector<int> expected;
    };
    // " Love " matches 2 by title, 6 by artist and 7 by its file name even with backslash
    // separators, but not 4, whose "love" is only a folder. "OTHER" matches 3 by artist and 4 by
    // title. Empty and all-space queries keep all 8 tracks.
    const std::vector<Case> cases{
        // A folder named love is not the file name.
        {"  Love ", {2, 6, 7}},
        {"", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"   ", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"OTHER", {3, 4}},
        {"love.mp3", {7}},
        {"missing", {}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(indexesOf(TrackFilter::filterTracks(tracks, QString::fromUtf8(testCase.query))), testCase.expected)
            << testCase.query;
    }
}

TEST(TrackImporterTest, ExtensionAndTitleComeFromTheFileName)
{
    struct Case {
        const char* name;
        const char* extension;
        const char* title;
    };
    // Only the last dot splits the name, and the extension is lowercased. A name with no extension
    // part, such as ".hidden" or "ending.", falls back to "audio"; "ending." also loses its
    // trailing dot in the title.
    const std::vector<Case> cases{
        {"Intro", "audio", "Intro"},
        {".hidden", "audio", ".hidden"},
        {"Song.Final.MP3", "mp3", "Song.Final"},
        {"ending.", "audio", "ending"},
        {"เพลงไทย สบาย.flac", "flac", "เพลงไทย สบาย"},
    };
    for (const auto& testCase : cases) {
        const QString name = QString::fromUtf8(testCase.name);
        EXPECT_EQ(TrackImporter::extensionFor(name), QString::fromUtf8(testCase.extension)) << testCase.name;
        EXPECT_EQ(TrackImporter::titleFor(name), QString::fromUtf8(testCase.title)) << testCase.name;
    }
    // An id is "pick-" followed by a lowercase version-4 UUID, and two calls give different ids.
    const QRegularExpression idForm(QStringLiteral(
        "^pick-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    const QString first = TrackImporter::newTrackId();
    EXPECT_TRUE(idForm.match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, TrackImporter::newTrackId());
}

TEST(TrackImporterTest, CopiesEachFileUnderANewNameAndKeepsThePickedPathWhenACopyFails)
{
    QTemporaryDir source;
    QTemporaryDir imports;
    const QString song = source.filePath(QStringLiteral("My Song.MP3"));
    QFile file(song);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three full chunks plus 17 bytes, so the copy has to handle a partial last chunk.
    const QByteArray content(3 * TrackImporter::kChunkBytes + 17, 'x');
    file.write(content);
    file.close();
    const QString missing = source.filePath(QStringLiteral("gone.wav"));

    // The empty path yields no track, so four picks give three tracks. The importer runs in the
    // background, and the test blocks up to 10000 ms for it to finish.
    TrackImporter importer(QStringLiteral("p1"), {song, QString(), missing, song}, imports.path());
    importer.start();
    ASSERT_TRUE(importer.wait(10000));

    const auto& tracks = importer.tracks();
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0].title, QStringLiteral("My Song"));
    EXPECT_EQ(tracks[0].filePath, imports.path() + QStringLiteral("/") + tracks[0].id + QStringLiteral(".mp3"));
    QFile copy(tracks[0].filePath);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), content);
    // A file that cannot be copied keeps its picked path, and its title still comes from the file
    // name.
    EXPECT_EQ(tracks[1].filePath, missing);
    EXPECT_EQ(tracks[1].title, QStringLiteral("gone"));
    // The same file picked twice gives a second, separate copy.
    EXPECT_NE(tracks[2].filePath, tracks[0].filePath);
    EXPECT_TRUE(QFile::exists(tracks[2].filePath));
    // Only the two copies of the song exist in the imports folder; nothing was written for the
    // missing file.
    EXPECT_EQ(QDir(imports.path()).entryList(QDir::Files).size(), 2);
    for (const auto& track : tracks) {
        EXPECT_TRUE(track.artist.isEmpty());
        EXPECT_EQ(track.duration, 0.0);
    }
}

}  // namespace
}  // namespace vlm::app::testing

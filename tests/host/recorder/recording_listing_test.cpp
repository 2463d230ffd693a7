/*
 * Tests listing the recordings folder. listRecordingsIn keeps only regular audio files, matched by
 * their last extension in any letter case, and returns them newest first with path, name, size and
 * last-write time. listRecordings reads the user's Documents/Recordings folder, and
 * recordingListValue packs entries into an engine::EncodableValue list for the channel. Files are
 * created from raw bytes so that names which are not UTF-8 can be tested too.
 */
#include "home_folder.h"
#include "recorder/recording_listing.h"
#include "recorder/recordings_folder.h"
#include "recording_tree.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace vlm {
namespace {

using testing::makeFifo;
using testing::makeFile;
using testing::makeLink;

// One file as it is created and as it must be listed; modifiedMs is both the last-write time that
// is set and the createdAtMs that is expected.
struct Listed {
    std::string name;
    int size;
    std::int64_t modifiedMs;
};

// The same files both ways: what goes into the folder, and the listing it must give.
const Listed listedFiles[] = {
    {"x.tar.ogg", 40, 1'800'000'000'000},
    {"\xF0\x9F\x8E\xB5 live.flac", 35, 1'750'000'000'500},
    {"d.M4A", 30, 1'700'000'000'123},
    {"e.AaC", 25, 1'600'000'000'000},
    {".wav", 20, 1'500'000'000'000},
    {".hidden.mp3", 15, 1'400'000'000'000},
    {"Take.WAV", 10, 1000},
    {"b.mp3", 5, 0},
};

TEST(RecordingListing, KeepsAudioFilesNewestFirst)
{
    QTemporaryDir root;
    const QString folder = root.filePath("Recordings");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const Listed& file : listedFiles) {
        ASSERT_TRUE(makeFile(folder, QByteArray::fromStdString(file.name), file.size, file.modifiedMs)) << file.name;
    }
    // Left out: other extensions, no extension, a folder and a link named like recordings,
    // and a special file.
    for (const char* name : {"notes.txt", "wav", "a.wave", "take.wav.part", "mp3."}) {
        // These extra files are newer than every audio file, so any one that slipped into the
        // listing would show first and shift the whole comparison.
        ASSERT_TRUE(makeFile(folder, name, 3, 1'900'000'000'000)) << name;
    }
    ASSERT_TRUE(QDir().mkpath(folder + "/take2.wav"));
    ASSERT_TRUE(makeFile(root.path(), "outside.wav", 3, 1'900'000'000'000));
    // The link points at a real .wav file outside the folder and must still be left out, as must
    // the folder and the fifo that have audio names.
    ASSERT_TRUE(makeLink(root.filePath("outside.wav"), folder + "/link.wav"));
    ASSERT_TRUE(makeFifo(folder + "/pipe.wav"));

    const auto entries = listRecordingsIn(folder);
    // Matching the table's length and order shows that every other entry was dropped and that
    // names such as .wav, .hidden.mp3 and x.tar.ogg count by their last extension.
    ASSERT_EQ(entries.size(), std::size(listedFiles));
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const Listed& expected = listedFiles[index];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(entries[index].fileName, expected.name);
        EXPECT_EQ(entries[index].filePath, folder.toStdString() + "/" + expected.name);
        EXPECT_EQ(entries[index].sizeBytes, expected.size);
        EXPECT_EQ(entries[index].createdAtMs, expected.modifiedMs);
    }
}

TEST(RecordingListing, NamesThatAreNotUtf8GetTheReplacementCharacter)
{
    QTemporaryDir root;
    // The name holds a byte that is not valid UTF-8; makeFile writes it as raw bytes.
    ASSERT_TRUE(makeFile(root.path(), "bad\xFFname.wav", 1, 5000));
    const auto entries = listRecordingsIn(root.path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].fileName, "bad\xEF\xBF\xBDname.wav");
    // Such a name cannot be reached through a text path; remove it by its bytes.
    ::unlink((QFile::encodeName(root.path()) + "/bad\xFFname.wav").constData());
}

TEST(RecordingListing, MissingFolderListsNothing)
{
    QTemporaryDir root;
    EXPECT_TRUE(listRecordingsIn(root.filePath("absent")).empty());
    // A missing folder and an empty path both give an empty list rather than a failure.
    EXPECT_TRUE(listRecordingsIn(QString()).empty());
}

TEST(RecordingListing, ReadsTheRecordingsFolderOfTheUser)
{
    testing::TemporaryHome home;
    // listRecordings on a fresh home returns nothing; recordingsFolder then supplies the path,
    // which must exist for makeFile to work.
    EXPECT_TRUE(listRecordings().empty()) << "a new folder is empty";
    const QString folder = recordingsFolder();
    ASSERT_TRUE(makeFile(folder, "velmorant_20260703_180509.wav", 44, 2000));
    const auto entries = listRecordings();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].filePath, (home.path() + "/Documents/Recordings/velmorant_20260703_180509.wav").toStdString());
}

TEST(RecordingListing, ChannelValueCarriesSixtyFourBitNumbers)
{
    const std::vector<RecordingFileEntry> entries = {
        {"/r/a.wav", "a.wav", 44, 1000},
        {"/r/b.mp3", "b.mp3", 5'000'000'000, 0},
    };
    // 5'000'000'000 is past 32 bits, so the map must hold it as a 64-bit integer.
    const engine::EncodableValue value = recordingListValue(entries);
    const auto* list = value.get<engine::EncodableList>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    const engine::EncodableMap expected{
        {"filePath", std::string("/r/b.mp3")},
        {"fileName", std::string("b.mp3")},
        {"sizeBytes", std::int64_t{5'000'000'000}},
        {"createdAtMs", std::int64_t{0}},
    };
    EXPECT_EQ((*list)[1], engine::EncodableValue(expected));
    const auto* first = (*list)[0].get<engine::EncodableMap>();
    ASSERT_NE(first, nullptr);
    const auto* size = first->find("sizeBytes");
    ASSERT_NE(size, nullptr);
    // Even the 44-byte size is stored as std::int64_t, so the receiver sees one integer type for
    // every size.
    EXPECT_NE(size->get<std::int64_t>(), nullptr) << "small sizes still travel as 64-bit integers";
}

}  // namespace
}  // namespace vlm

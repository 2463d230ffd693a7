/*
 * Tests deleteRecordingIn and deleteRecording, which are expected to remove only a regular .wav
 * file named directly inside the recordings folder by its plain absolute path. The fixture builds
 * Documents/Recordings in a temporary root. It holds one deletable recording next to traps: a
 * subfolder, a folder with a .wav name, a FIFO, a text file, links leading out, and files outside.
 * Each refusal is paired with an lstat check that the targeted entry still exists. Later tests
 * cover a linked folder, names that are not UTF-8, a temporary HOME and a protected file identity.
 */
#include "home_folder.h"
#include "recorder/recording_deletion.h"
#include "recorder/recording_listing.h"
#include "recorder/recordings_folder.h"
#include "recording_tree.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace vlm {
namespace {

using testing::makeFifo;
using testing::makeFile;
using testing::makeLink;

// lstat, not stat, so for a symlink the link itself is checked rather than its target.
bool entryExists(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// <root>/Documents/Recordings with a recording, a victim outside it and the usual traps.
class RecordingDeletion : public ::testing::Test {
protected:
    void SetUp() override
    {
        documents = root.filePath("Documents");
        folder = documents + "/Recordings";
        ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
        // A directory with a .wav name, so the extension alone must not be enough to allow
        // deletion.
        ASSERT_TRUE(QDir().mkpath(folder + "/take2.wav"));
        ASSERT_TRUE(QDir().mkpath(root.filePath("elsewhere")));
        ASSERT_TRUE(makeFile(folder, "keep.wav", 10, 0));
        ASSERT_TRUE(makeFile(folder, "notes.txt", 10, 0));
        ASSERT_TRUE(makeFile(folder + "/sub", "deep.wav", 10, 0));
        ASSERT_TRUE(makeFile(documents, "outside.wav", 10, 0));
        ASSERT_TRUE(makeFile(root.filePath("elsewhere"), "far.wav", 10, 0));
        // One link to a file outside and one to a whole outside folder, so both a linked file and
        // a path walking through a linked folder are tried.
        ASSERT_TRUE(makeLink(documents + "/outside.wav", folder + "/link.wav"));
        ASSERT_TRUE(makeLink(root.filePath("elsewhere"), folder + "/away"));
        ASSERT_TRUE(makeFifo(folder + "/pipe.wav"));
    }

    QTemporaryDir root;
    QString documents;
    QString folder;
};

TEST_F(RecordingDeletion, RemovesAListedRecording)
{
    EXPECT_TRUE(deleteRecordingIn(folder, folder + "/keep.wav"));
    EXPECT_FALSE(entryExists(folder + "/keep.wav"));
    EXPECT_FALSE(deleteRecordingIn(folder, folder + "/keep.wav")) << "a file that is gone is not removed twice";
}

TEST_F(RecordingDeletion, LeavesEverythingElseAlone)
{
    struct Case {
        const char* name;
        QString path;
        QString mustRemain;
    };
    // Each case names the entry that must survive. The spellings with ../Recordings, ./, a doubled
    // slash or a trailing slash all reach keep.wav yet are refused, so only folder/keep.wav
    // written plainly is accepted.
    const Case cases[] = {
        {"file outside the folder", documents + "/outside.wav", documents + "/outside.wav"},
        {"link pointing out", folder + "/link.wav", documents + "/outside.wav"},
        {"the link itself", folder + "/link.wav", folder + "/link.wav"},
        {"parent step out", folder + "/../outside.wav", documents + "/outside.wav"},
        {"parent step back in", folder + "/../Recordings/keep.wav", folder + "/keep.wav"},
        {"current folder step", folder + "/./keep.wav", folder + "/keep.wav"},
        {"doubled slash", folder + "//keep.wav", folder + "/keep.wav"},
        {"trailing slash", folder + "/keep.wav/", folder + "/keep.wav"},
        {"folder named like a recording", folder + "/take2.wav", folder + "/take2.wav"},
        {"file in a subfolder", folder + "/sub/deep.wav", folder + "/sub/deep.wav"},
        {"through a linked folder", folder + "/away/far.wav", root.filePath("elsewhere/far.wav")},
        {"special file", folder + "/pipe.wav", folder + "/pipe.wav"},
        {"not a recording", folder + "/notes.txt", folder + "/notes.txt"},
        {"relative path", "keep.wav", folder + "/keep.wav"},
        {"the folder itself", folder, folder},
        {"empty path", QString(), folder + "/keep.wav"},
    };
    for (const Case& scenario : cases) {
        SCOPED_TRACE(scenario.name);
        EXPECT_FALSE(deleteRecordingIn(folder, scenario.path));
        EXPECT_TRUE(entryExists(scenario.mustRemain));
    }
    EXPECT_TRUE(entryExists(folder + "/keep.wav"));
}

TEST_F(RecordingDeletion, RelativePathsAreRefusedEvenFromInsideTheFolder)
{
    // The working directory is moved into the folder, so a relative keep.wav would resolve to the
    // real file. It is restored before any check.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    const bool isRemoved = deleteRecordingIn(folder, "keep.wav");
    QDir::setCurrent(previous);
    EXPECT_FALSE(isRemoved);
    EXPECT_TRUE(entryExists(folder + "/keep.wav"));
}

TEST_F(RecordingDeletion, WorksThroughALinkedRecordingsFolder)
{
    // A user may keep the Recordings folder elsewhere and link it into Documents.
    const QString linkedFolder = root.filePath("linked");
    // Both arguments use the linked spelling, and the deletion must still reach keep.wav in the
    // real folder.
    ASSERT_TRUE(makeLink(folder, linkedFolder));
    EXPECT_TRUE(deleteRecordingIn(linkedFolder, linkedFolder + "/keep.wav"));
    EXPECT_FALSE(entryExists(folder + "/keep.wav"));
}

// Builds the path from raw bytes, so names that are not UTF-8 are checked without going through
// QString.
bool rawEntryExists(const QString& folder, const QByteArray& name)
{
    struct stat status {};
    return ::lstat((QFile::encodeName(folder) + '/' + name).constData(), &status) == 0;
}

TEST_F(RecordingDeletion, ANameThatIsNotUtf8IsReachedOnlyThroughItsListedPath)
{
    // Two names hold bytes that are not valid UTF-8; the loop below expects the listing to spell
    // such bytes as percent escapes.
    ASSERT_TRUE(makeFile(folder, "odd\xFF.wav", 10, 0));
    ASSERT_TRUE(makeFile(folder, "plainA.wav", 10, 0));
    ASSERT_TRUE(makeFile(folder, "ok\xFF\x80.wav", 10, 0));
    const std::vector<RecordingFileEntry> listed = listRecordingsIn(folder);
    std::vector<std::string> paths;
    for (const RecordingFileEntry& entry : listed)
        paths.push_back(entry.filePath);

    // An escape that decodes to a UTF-8 name is not how the listing names that file.
    EXPECT_FALSE(deleteRecordingIn(folder, folder + "/plain%41.wav"));
    EXPECT_TRUE(rawEntryExists(folder, "plainA.wav"));
    // A broken escape, or the replacement character, reaches nothing.
    EXPECT_FALSE(deleteRecordingIn(folder, folder + "/odd%F.wav"));
    EXPECT_FALSE(deleteRecordingIn(folder, folder + "/odd\uFFFD.wav"));
    EXPECT_TRUE(rawEntryExists(folder, "odd\xFF.wav"));

    for (const char* raw : {"odd\xFF.wav", "ok\xFF\x80.wav"}) {
        SCOPED_TRACE(raw);
        // The listed spelling, with each byte that is not UTF-8 written as a percent escape. It
        // must appear in the listing and delete exactly that raw file.
        const std::string path = (folder + "/").toStdString() + (std::string(raw) == "odd\xFF.wav" ? "odd%FF.wav" : "ok%FF%80.wav");
        EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end());
        EXPECT_TRUE(deleteRecordingIn(folder, QString::fromStdString(path)));
        EXPECT_FALSE(rawEntryExists(folder, raw));
    }
    EXPECT_TRUE(rawEntryExists(folder, "plainA.wav"));
}

TEST(RecordingDeletionOfTheUser, ActsOnTheUsersRecordingsFolderOnly)
{
    // HOME points at a fresh folder, so recordingsFolder() resolves inside it. A file in HOME
    // itself is refused, and one in the folder is removed.
    testing::TemporaryHome home;
    const QString folder = recordingsFolder();
    ASSERT_TRUE(makeFile(folder, "take.wav", 44, 0));
    ASSERT_TRUE(makeFile(home.path(), "victim.wav", 44, 0));
    EXPECT_FALSE(deleteRecording(home.path() + "/victim.wav"));
    EXPECT_TRUE(entryExists(home.path() + "/victim.wav"));
    EXPECT_TRUE(deleteRecording(folder + "/take.wav"));
    EXPECT_FALSE(entryExists(folder + "/take.wav"));
}

}  // namespace
}  // namespace vlm

namespace vlm {
namespace {

// stat follows links, so every name of one file gives the same device and inode pair. It returns
// nullopt when the path cannot be stat'ed.
std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

TEST_F(RecordingDeletion, TheKeptFileStaysUnderEveryNameThatReachesIt)
{
    const std::optional<FileIdentity> kept = identityOf(folder + "/keep.wav");
    ASSERT_TRUE(kept.has_value());
    // A second name for the same file: a hard link inside the folder.
    ASSERT_EQ(::link(QFile::encodeName(folder + "/keep.wav").constData(), QFile::encodeName(folder + "/alias.wav").constData()), 0);
    // With kept given, both the original name and its hard link are refused, since they share
    // device and inode. A different file is still removed, and nullopt lifts the protection.
    EXPECT_FALSE(deleteRecordingIn(folder, folder + "/keep.wav", kept));
    EXPECT_FALSE(deleteRecordingIn(folder, folder + "/alias.wav", kept));
    EXPECT_TRUE(entryExists(folder + "/keep.wav"));
    EXPECT_TRUE(entryExists(folder + "/alias.wav"));

    ASSERT_TRUE(testing::makeFile(folder, "other.wav", 10, 0));
    EXPECT_TRUE(deleteRecordingIn(folder, folder + "/other.wav", kept)) << "only the kept file is protected";
    EXPECT_TRUE(deleteRecordingIn(folder, folder + "/keep.wav", std::nullopt));
}

}  // namespace
}  // namespace vlm

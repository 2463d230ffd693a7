/*
 * Checks how audio file paths are turned into a stored form and back. Paths under the documents
 * folder are saved relative under a custom scheme and resolved against whatever the documents
 * folder is now. Stored paths that no longer exist can be redirected to a same-named file found
 * under the documents folder. The first two tests are pure string cases; the fixture tests build a
 * real folder tree in a temporary directory. In the shown cases, no documents folder leaves the
 * path unchanged in both directions.
 */
#include "util/audio_file_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vlm::app {
namespace {

const QString kDocuments = QStringLiteral("D:\\Users\\user1\\Documents");

TEST(AudioFilePathsText, StoredFormKeepsOnlyPathsUnderTheDocumentsFolderRelative)
{
    struct Case {
        QString path;
        AudioFilePaths::DocumentsDir documents;
        QString expected;
    };
    // A path is stored relative only when the documents folder is followed by "/". The sibling
    // "Documents2" is not under it, and a backslash right after the folder keeps the path
    // absolute. Empty paths and URLs pass through unchanged.
    const std::vector<Case> cases = {
        {kDocuments + "/Imports/pick-1.mp3", kDocuments, "velmorant-documents://Imports/pick-1.mp3"},
        {kDocuments + "\\Music\\a.mp3", kDocuments, kDocuments + "\\Music\\a.mp3"},
        {"E:\\Music\\a.mp3", kDocuments, "E:\\Music\\a.mp3"},
        {"", kDocuments, ""},
        {"https://example.org/a.mp3", kDocuments, "https://example.org/a.mp3"},
        {kDocuments + "/Imports/pick-1.mp3", std::nullopt, kDocuments + "/Imports/pick-1.mp3"},
        {"/home/dj/Documents/Imports/x.wav", QString("/home/dj/Documents"), "velmorant-documents://Imports/x.wav"},
        {"/home/dj/Documents2/x.wav", QString("/home/dj/Documents"), "/home/dj/Documents2/x.wav"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.path.toStdString());
        EXPECT_EQ(AudioFilePaths::pathForPersistence(item.path, item.documents), item.expected);
    }
}

TEST(AudioFilePathsText, StoredPathsResolveWithoutTouchingTheDisk)
{
    struct Case {
        QString stored;
        AudioFilePaths::DocumentsDir documents;
        QString expected;
    };
    // Extra slashes after the scheme are dropped, and the bare scheme resolves to the folder plus
    // "/". A path under some other Documents folder is remapped onto the current one, with the
    // rest appended after "/" as it stands. The scheme appearing inside a URL is not rewritten.
    const std::vector<Case> cases = {
        {"velmorant-documents://Imports/pick-1.mp3", kDocuments, kDocuments + "/Imports/pick-1.mp3"},
        {"velmorant-documents:///Imports/a.mp3", kDocuments, kDocuments + "/Imports/a.mp3"},
        {"velmorant-documents://", kDocuments, kDocuments + "/"},
        {"D:\\Users\\user2\\Documents\\Music\\a.mp3", kDocuments, kDocuments + "/Music\\a.mp3"},
        {"/home/olduser/Documents/Music/a.mp3", QString("/home/dj/Documents"), "/home/dj/Documents/Music/a.mp3"},
        {kDocuments + "/Imports/b.mp3", kDocuments, kDocuments + "/Imports/b.mp3"},
        {"http://example.org/velmorant-documents://x", kDocuments, "http://example.org/velmorant-documents://x"},
        {"velmorant-documents://Imports/a.mp3", std::nullopt, "velmorant-documents://Imports/a.mp3"},
        {"", kDocuments, ""},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.stored.toStdString());
        EXPECT_EQ(AudioFilePaths::resolvePersistedPath(item.stored, item.documents), item.expected);
    }
}

// Builds a Documents tree inside a temporary root, so the file search runs against real files.
class DurableCopySearch : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    QString documents() const { return root.path() + "/Documents"; }

    // Creates any missing parent folders and an empty file at the given path under Documents.
    void touch(const QString& relative)
    {
        const QString path = documents() + "/" + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir root;
};

TEST_F(DurableCopySearch, FindsASameNamedFileInImportsBeforeDrive)
{
    touch("Imports/deep/er/pick-9.mp3");
    touch("drive/pick-9.mp3");
    touch("drive/only-drive.mp3");
    touch("drive/Case.mp3");
    touch("Music/elsewhere.mp3");
    // Imports/linked.mp3 is a symbolic link to a file in Music, so the test can check whether
    // links count as matches.
    ASSERT_TRUE(QFile::link(documents() + "/Music/elsewhere.mp3", documents() + "/Imports/linked.mp3"));
    struct Case {
        QString stored;
        QString expected;
    };
    // A copy under Imports, even nested, wins over one under drive. Names must match exactly, so
    // "case.mp3" does not find "Case.mp3". A path ending in "/" has no name to look up. The linked
    // file and files only in Music are not used, so those stored paths come back unchanged.
    const std::vector<Case> cases = {
        {"E:\\old\\pick-9.mp3", documents() + "/Imports/deep/er/pick-9.mp3"},
        {"/old/place/only-drive.mp3", documents() + "/drive/only-drive.mp3"},
        {"/old/place/case.mp3", "/old/place/case.mp3"},
        {"/old/place/missing.mp3", "/old/place/missing.mp3"},
        {"/old/place/", "/old/place/"},
        {"/old/linked.mp3", "/old/linked.mp3"},
        {"/old/elsewhere.mp3", "/old/elsewhere.mp3"},
    };
    // The result must be the same with an index built once up front and with the overload that
    // takes no index.
    DurableCopyIndex index(documents());
    for (const Case& item : cases) {
        SCOPED_TRACE(item.stored.toStdString());
        EXPECT_EQ(AudioFilePaths::resolvePersistedPath(item.stored, documents(), index), item.expected);
        EXPECT_EQ(AudioFilePaths::resolvePersistedPath(item.stored, documents()), item.expected);
    }
}

// With neither search folder present, the stored path comes back unchanged. After drive/a.mp3 is
// created, the next call finds it, so the overload without an index looks at the disk on each
// call.
TEST_F(DurableCopySearch, MissingFoldersAreSkipped)
{
    EXPECT_EQ(AudioFilePaths::resolvePersistedPath("/old/a.mp3", documents()), QStringLiteral("/old/a.mp3"));
    touch("drive/a.mp3");
    EXPECT_EQ(AudioFilePaths::resolvePersistedPath("/old/a.mp3", documents()), documents() + "/drive/a.mp3");
}

}  // namespace
}  // namespace vlm::app

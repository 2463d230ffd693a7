/*
 * Tests copying a picked image into an fx_images folder under the app data folder. Each copy is
 * named with a 13-digit time stamp, an underscore and the picked file's base name. The fixture
 * points XDG_DATA_HOME into a temporary directory, so on Linux QStandardPaths resolves the data
 * folder inside it for each test. The asynchronous stashPickedImage is awaited through
 * test::finish. The synchronous stashPickedImageInto takes the folder and the time as arguments,
 * so the expected names can be written out exactly. Every failure path returns the picked path
 * unchanged, and a child run without extra privileges covers a read-only target folder.
 */
#include "services/fx_images/stash_picked_image.h"
#include "support/scoped_environment.h"
#include "support/finish_task.h"

#include "app/unprivileged_child.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace vlm::app {
namespace {

// Gives an empty array when the file cannot be opened, so a missing copy fails the byte comparison
// instead of stopping the test.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE here returns only from this helper, so a failed open records a failure but the
// calling test keeps running.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Drives the task returned by stashPickedImage to its result through test::finish, passing 5000 as
// the limit for that wait.
QString stashed(const QString& path)
{
    return test::finish(stashPickedImage(path), 5000);
}

class StashPickedImage : public ::testing::Test {
protected:
    // Declared before dataHome so the directory exists when dataHome's initializer asks for a path
    // inside it. Members are destroyed in reverse order, so the environment is restored before the
    // directory is removed.
    QTemporaryDir root;
    // Resolved on each call, so it follows the XDG_DATA_HOME override for as long as dataHome
    // lives.
    QString dataFolder() const { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }
    test::ScopedEnvironment dataHome{"XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8()};
};

TEST_F(StashPickedImage, CopiesByteIdenticalUnderTheTimeAndTheFileName)
{
    // The space in the folder name checks that such a path is copied as given.
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("a b"))));
    const QString picked = root.filePath(QStringLiteral("a b/logo.png"));
    const QByteArray bytes("\x89PNG\r\n\x1a\n picture bytes", 24);
    write(picked, bytes);
    const QString copy = stashed(picked);
    // The data folder is escaped because a temporary path may hold regex metacharacters; the 13
    // digits match the time stamp in front of the name.
    const QRegularExpression name(QStringLiteral("^%1/fx_images/(\\d{13})_logo\\.png$")
                                      .arg(QRegularExpression::escape(dataFolder())));
    EXPECT_TRUE(name.match(copy).hasMatch()) << copy.toStdString();
    EXPECT_EQ(bytesOf(copy), bytes);
    // The copy outlives the original.
    ASSERT_TRUE(QFile::remove(picked));
    EXPECT_EQ(bytesOf(copy), bytes);
}

TEST_F(StashPickedImage, NamesTheCopyAfterTheLastPieceOfAnySeparator)
{
    struct Case {
        const char* fileName;
        const char* expected;
    };
    // On Linux a backslash is part of the file name, as a picker may hand over.
    for (const Case& c : {Case{"dir\\\\sub\\logo.png", "_logo.png"}, Case{"plain.png", "_plain.png"}}) {
        const QString picked = root.filePath(QString::fromLatin1(c.fileName));
        write(picked, "x");
        // The fixed time makes the name exact: "dir\\sub\logo.png" is cut after its last
        // backslash, giving ".../fx_images/1700000000123_logo.png", and "plain.png" has nothing to
        // cut.
        const QString copy = stashPickedImageInto(picked, dataFolder(), 1'700'000'000'123);
        EXPECT_EQ(copy, dataFolder() + QStringLiteral("/fx_images/1700000000123") + QString::fromLatin1(c.expected));
        EXPECT_TRUE(QFileInfo(copy).isFile());
    }
}

TEST_F(StashPickedImage, TwicePickedGivesTwoCopiesAndAnExistingTargetIsReplaced)
{
    const QString picked = root.filePath(QStringLiteral("logo.png"));
    write(picked, "new");
    const QString first = stashPickedImageInto(picked, dataFolder(), 1000);
    const QString second = stashPickedImageInto(picked, dataFolder(), 2000);
    // Times 1000 and 2000 give two different names for the same picked file.
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).isFile() && QFileInfo(second).isFile());
    // Overwriting the first copy and stashing again at time 1000 reaches the same name, and
    // afterwards the file holds the picked bytes instead of "old".
    write(first, "old");
    EXPECT_EQ(stashPickedImageInto(picked, dataFolder(), 1000), first);
    EXPECT_EQ(bytesOf(first), QByteArray("new"));
}

TEST_F(StashPickedImage, AnyFailureReturnsThePickedPath)
{
    const QString picked = root.filePath(QStringLiteral("logo.png"));
    write(picked, "x");
    struct Case {
        const char* name;
        std::function<QString()> dataFolder;
        QString path;
    };
    // Because this is a plain file, no folder can be created beneath it.
    const QString blocked = root.filePath(QStringLiteral("blocked"));
    write(blocked, "a plain file where the data folder's child would be");
    // fxFile is a real folder, but its fx_images entry is a plain file, so the copy has nowhere to
    // go.
    const QString fxFile = root.filePath(QStringLiteral("fxfile"));
    ASSERT_TRUE(QDir().mkpath(fxFile));
    write(fxFile + QStringLiteral("/fx_images"), "not a folder");
    // d1 and d2 do not exist yet; each of these cases gets its own data folder, so no earlier case
    // leaves a target behind.
    const std::vector<Case> cases = {
        {"no data folder", [] { return QString(); }, picked},
        {"folder under a plain file", [&] { return blocked; }, picked},
        {"fx_images is a plain file", [&] { return fxFile; }, picked},
        {"missing picked file", [&] { return root.filePath(QStringLiteral("d1")); }, root.filePath(QStringLiteral("gone.png"))},
        {"picked a folder", [&] { return root.filePath(QStringLiteral("d2")); }, root.path()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stashPickedImageInto(c.path, c.dataFolder(), 5), c.path) << c.name;
    // No failure path moves or deletes the picked file.
    EXPECT_TRUE(QFileInfo(picked).isFile());
}

TEST(StashPickedImageUnprivileged, AReadOnlyFxImagesFolderReturnsThePickedPath)
{
    // gtest skips DISABLED_ tests in a normal run, so the test below runs only when this helper
    // starts it by name.
    test::expectUnprivilegedChildPasses(QStringLiteral("StashPickedImage.DISABLED_ReadOnlyFxImagesFolder"));
}

// Run by the test above without the privilege to write past permissions.
TEST_F(StashPickedImage, DISABLED_ReadOnlyFxImagesFolder)
{
    const QString picked = root.filePath(QStringLiteral("logo.png"));
    write(picked, "x");
    const QString readOnly = root.filePath(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkpath(readOnly + QStringLiteral("/fx_images")));
    // Owner read and execute only, so the folder can be listed but nothing can be created in it.
    ASSERT_TRUE(QFile::setPermissions(readOnly + QStringLiteral("/fx_images"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Checks the premise: with rights that override permissions the write would succeed, and the
    // expectations below would prove nothing.
    ASSERT_FALSE(QFile(readOnly + QStringLiteral("/fx_images/probe")).open(QIODevice::WriteOnly))
        << "this run may write into a read-only folder";
    EXPECT_EQ(stashPickedImageInto(picked, readOnly, 5), picked);
    // A refused copy leaves no partial file in the folder.
    EXPECT_TRUE(QDir(readOnly + QStringLiteral("/fx_images")).isEmpty());
    EXPECT_EQ(bytesOf(picked), QByteArray("x"));
}

}  // namespace
}  // namespace vlm::app

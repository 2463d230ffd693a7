/*
 * Checks findEncoderIn and executablePath. findEncoderIn looks for an executable regular file
 * named ffmpeg, first in a given folder and then along a colon-separated search path in order. It
 * skips relative entries, and it returns an empty string when nothing qualifies. FakeEncoder puts
 * a program in the folder it is given, and path().section('/', 0, -2) recovers that folder.
 */
#include "fake_encoder.h"

#include "broadcast/encoder/encoder_lookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vlm {
namespace {

class EncoderLookup : public ::testing::Test {
protected:
    QString folder(const QString& name)
    {
        const QString path = _root.path() + QLatin1Char('/') + name;
        // mkpath creates the folder when missing, so later calls with the same name return the
        // same folder.
        QDir().mkpath(path);
        return path;
    }

    QTemporaryDir _root;
};

TEST_F(EncoderLookup, ExecutableFolderComesBeforeThePath)
{
    const test::FakeEncoder beside(folder(QStringLiteral("app")), {});
    const test::FakeEncoder onPath(folder(QStringLiteral("bin")), {});
    EXPECT_EQ(findEncoderIn(folder(QStringLiteral("app")), folder(QStringLiteral("bin"))), beside.path());
    // When the given folder holds no program, the search falls through to the path.
    EXPECT_EQ(findEncoderIn(folder(QStringLiteral("empty")), folder(QStringLiteral("bin"))), onPath.path());
}

TEST_F(EncoderLookup, PathEntriesAreSearchedInOrderAndRelativeOnesSkipped)
{
    const test::FakeEncoder first(folder(QStringLiteral("first")), {});
    const test::FakeEncoder second(folder(QStringLiteral("second")), {});
    const test::FakeEncoder relative(folder(QStringLiteral("relative")), {});
    const QString empty = folder(QStringLiteral("empty"));

    // The empty folder comes first but holds nothing, so second, which is listed before first,
    // wins.
    EXPECT_EQ(findEncoderIn(QString(), empty + ":" + second.path().section('/', 0, -2) + ":" + first.path().section('/', 0, -2)),
              second.path());

    // A planted program in the current folder is never picked, nor through "." or "".
    const QString previous = QDir::currentPath();
    // The current folder now holds a program, so ".", "" or "relative" would find it if relative
    // entries were followed.
    ASSERT_TRUE(QDir::setCurrent(folder(QStringLiteral("relative"))));
    EXPECT_EQ(findEncoderIn(QString(), QStringLiteral(".::relative:") + empty), QString());
    EXPECT_EQ(findEncoderIn(QStringLiteral("."), QStringLiteral("")), QString());
    // "./" is relative as well and is skipped, leaving the absolute entry after it.
    EXPECT_EQ(findEncoderIn(QString(), QStringLiteral("./:") + first.path().section('/', 0, -2)), first.path());
    QDir::setCurrent(previous);
}

TEST_F(EncoderLookup, OnlyExecutableRegularFilesCount)
{
    const QString notExecutable = folder(QStringLiteral("plain"));
    QFile file(notExecutable + QStringLiteral("/ffmpeg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Owner read and write only, with no execute bit, so the file does not count.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const QString directory = folder(QStringLiteral("directory"));
    QDir().mkpath(directory + QStringLiteral("/ffmpeg"));

    const test::FakeEncoder real(folder(QStringLiteral("real")), {});
    EXPECT_EQ(findEncoderIn(notExecutable, directory + ":" + real.path().section('/', 0, -2)), real.path());
    // With only a non-executable file and a directory named ffmpeg, nothing qualifies and the
    // result is empty.
    EXPECT_EQ(findEncoderIn(notExecutable, directory), QString());
}

TEST_F(EncoderLookup, ExecutablePathNamesThisProgram)
{
    EXPECT_EQ(executablePath(), QCoreApplication::applicationFilePath());
    EXPECT_TRUE(QFileInfo(executablePath()).isExecutable());
}

}  // namespace
}  // namespace vlm

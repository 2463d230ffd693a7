#include "home_folder.h"
#include "recorder/recordings_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace vlm {
namespace {

TEST(RecordingsFolder, IsCreatedInsideDocuments)
{
    testing::TemporaryHome home;
    const QString expected = home.path() + "/Documents/Recordings";
    ASSERT_FALSE(QFileInfo::exists(home.path() + "/Documents"));
    EXPECT_EQ(recordingsFolder(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    // An existing folder is fine and keeps its files.
    QFile file(expected + "/kept.wav");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(recordingsFolder(), expected);
    EXPECT_TRUE(QFileInfo::exists(expected + "/kept.wav"));
}

TEST(RecordingsFolder, NamesThePathEvenWhenItCannotBeCreated)
{
    testing::TemporaryHome home;
    // A plain file where Documents should be: the folder cannot exist, later steps fail.
    QFile blocker(home.path() + "/Documents");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = recordingsFolder();
    EXPECT_EQ(folder, home.path() + "/Documents/Recordings");
    EXPECT_FALSE(QFileInfo(folder).isDir());
}

}  // namespace
}  // namespace vlm

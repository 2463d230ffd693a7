/*
 * Records through the recording view model for about a second. It then checks that the file being
 * written cannot be renamed, that stopping lists that file, and that later renames are refused or
 * accepted depending on the name.
 */
#include "support/appctl_process.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

TEST(AppctlRecording, RecordsRenamesAndRefusesThroughTheRecordingViewModel)
{
    AppctlProcess appctl;
    ASSERT_TRUE(appctl.isStarted());
    EXPECT_EQ(appctl.state("recording")["isRecording"], false);
    EXPECT_EQ(appctl.call("recording", "toggle")["result"], true);
    // Gives the recording 1200 ms before its state is read.
    appctl.send({{"wait", 1200}});
    const Json recording = appctl.state("recording");
    EXPECT_EQ(recording["isRecording"], true) << recording.dump();
    ASSERT_TRUE(recording["recordingFilePath"].is_string()) << recording.dump();
    const std::string path = recording["recordingFilePath"];
    // The file being written keeps its name.
    EXPECT_EQ(appctl.call("recording", "rename", {{"filePath", path}, {"newName", "moved"}})["result"], false);
    EXPECT_EQ(appctl.call("recording", "toggle")["result"], true);
    appctl.send({{"wait", 300}});

    Json idle = appctl.state("recording");
    EXPECT_EQ(idle["isRecording"], false);
    EXPECT_EQ(idle["elapsedSeconds"], 0);
    ASSERT_EQ(idle["files"].size(), 1u) << idle.dump();
    EXPECT_EQ(idle["files"][0]["filePath"], path);
    EXPECT_EQ(appctl.call("recording", "clearError")["result"], nullptr);
    // A name with a colon is refused and sets lastError; clearError beforehand makes sure that
    // text comes from this rename.
    EXPECT_EQ(appctl.call("recording", "rename", {{"filePath", path}, {"newName", "a:b"}})["result"], false);
    EXPECT_EQ(appctl.state("recording")["lastError"], "Could not rename — name in use or invalid.");
    // The surrounding spaces are trimmed and the .wav extension is kept, giving take 1.wav.
    EXPECT_EQ(appctl.call("recording", "rename", {{"filePath", path}, {"newName", " take 1 "}})["result"], true);
    const QString renamed = QFileInfo(QString::fromStdString(path)).absolutePath() + "/take 1.wav";
    EXPECT_TRUE(QFileInfo::exists(renamed));
    EXPECT_EQ(appctl.state("recording")["files"][0]["fileName"], "take 1.wav");
    EXPECT_TRUE(appctl.process().finish(10000));
}

}  // namespace
}  // namespace vlm::test

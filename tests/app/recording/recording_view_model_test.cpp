/*
 * Tests the recording view model on the real recording bridge, with a fake host that scripts
 * method replies and sends events on the recording event channel. SetUp gives every test a
 * temporary Recordings folder and a default listFiles reply of one file. It waits for the view
 * model's first listing to land, then clears the recorded calls, so each test counts only the
 * calls it causes. The tests cover level clamping, what stop and error events reset, refused and
 * accepted starts, failed listings, renames done by the bridge on the real disk, and deletes
 * answered by the host.
 */
#include "platform/recording_bridge.h"
#include "support/fake_host.h"
#include "support/finish_task.h"
#include "support/wait_until.h"
#include "viewmodels/recording_view_model.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace vlm::app {
namespace {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;
using test::finish;

// Builds one listFiles entry in the map shape the bridge parses; size and time are fixed because
// no test here reads them.
EncodableValue fileEntry(const std::string& path, const std::string& name)
{
    return EncodableValue(EncodableMap{{"filePath", path}, {"fileName", name}, {"sizeBytes", 44}, {"createdAtMs", 1000}});
}

// The view model on the real bridge, with a scripted host behind the channels.
class RecordingViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(folder));
        // Set before the view model is built, so its first listing already gets this reply.
        host.setDefaultSuccess("listFiles", EncodableValue(EncodableList{fileEntry(folder.toStdString() + "/a.wav", "a.wav")}));
        // The settings callback counts its calls and answers true, so openPermissionSettings can
        // be checked against settingsOpened.
        viewModel = std::make_unique<RecordingViewModel>(bridge, [this]() {
            ++settingsOpened;
            return true;
        });
        // Waiting for the initial listing and then clearing the calls keeps that first listFiles
        // out of every test's counts.
        ASSERT_TRUE(test::waitUntil([this]() { return viewModel->state().files.size() == 1; }));
        host.clearCalls();
    }

    void send(EncodableMap event)
    {
        host.sendEvent(RecordingBridge::kEventChannel, EncodableValue(std::move(event)));
        test::pumpEvents(10);
    }

    // Counts the recorded host calls to one method; calls made before the last clearCalls are not
    // seen.
    std::size_t callsOf(const std::string& method) const
    {
        std::size_t count = 0;
        for (const auto& call : host.calls())
            count += call.method == method ? 1 : 0;
        return count;
    }

    QTemporaryDir root;
    QString folder = root.path() + "/Recordings";
    test::FakeHost host;
    // Declared after root and folder so the bridge gets a path that is already set, since members
    // are initialised in declaration order.
    RecordingBridge bridge{&host.appMessenger(), true, folder};
    std::unique_ptr<RecordingViewModel> viewModel;
    int settingsOpened = 0;
};

TEST_F(RecordingViewModelTest, LevelsAreClampedIntoZeroToOne)
{
    struct Case {
        double left;
        double right;
        double expectedLeft;
        double expectedRight;
    };
    // The first case is out of range on both sides: 1.4 becomes 1.0 and -0.2 becomes 0.0; the
    // other two are in range and pass through unchanged.
    const Case cases[] = {{1.4, -0.2, 1.0, 0.0}, {0.25, 0.75, 0.25, 0.75}, {0.0, 1.0, 0.0, 1.0}};
    for (const Case& item : cases) {
        send(EncodableMap{{"type", "level"}, {"left", item.left}, {"right", item.right}});
        EXPECT_DOUBLE_EQ(viewModel->state().inputLeft, item.expectedLeft) << item.left;
        EXPECT_DOUBLE_EQ(viewModel->state().inputRight, item.expectedRight) << item.right;
    }
}

TEST_F(RecordingViewModelTest, AStopResetsTimeAndLevelsAndRefreshesTheListWithoutALevelEvent)
{
    send(EncodableMap{{"type", "state"}, {"isRecording", true}, {"filePath", "/r/velmorant_1.wav"}});
    send(EncodableMap{{"type", "elapsed"}, {"seconds", 7}});
    send(EncodableMap{{"type", "level"}, {"left", 0.5}, {"right", 0.6}});
    EXPECT_TRUE(viewModel->state().isRecording);
    EXPECT_EQ(viewModel->state().elapsedSeconds, 7);
    EXPECT_EQ(viewModel->state().recordingFilePath, std::optional<std::string>("/r/velmorant_1.wav"));
    // While recording, state, elapsed and level events alone do not list the files.
    EXPECT_EQ(callsOf("listFiles"), 0u);

    send(EncodableMap{{"type", "state"}, {"isRecording", false}});
    const RecordingVmState& state = viewModel->state();
    EXPECT_FALSE(state.isRecording);
    EXPECT_EQ(state.elapsedSeconds, 0);
    EXPECT_EQ(state.inputLeft, 0.0);
    EXPECT_EQ(state.inputRight, 0.0);
    EXPECT_EQ(state.recordingFilePath, std::nullopt);
    // The listing after the stop runs asynchronously, so the count is polled rather than read at
    // once.
    EXPECT_TRUE(test::waitUntil([this]() { return callsOf("listFiles") == 1; }));
}

TEST_F(RecordingViewModelTest, AnErrorStopsARunningRecordingButOnlyReportsWhileIdle)
{
    struct Case {
        bool isRecording;
        std::size_t stops;
    };
    // Each round sets the recording state first: while idle no stop call is expected, while
    // recording exactly one.
    for (const Case item : {Case{false, 0}, Case{true, 1}}) {
        host.clearCalls();
        send(EncodableMap{{"type", "state"}, {"isRecording", item.isRecording}});
        // Cleared before the error event so the check sees this round's message, not a leftover
        // from the round before.
        viewModel->clearError();
        send(EncodableMap{{"type", "error"}, {"message", "disk full"}});
        EXPECT_EQ(viewModel->state().lastError, std::optional<std::string>("disk full"));
        EXPECT_FALSE(viewModel->state().needsMicSettings);
        EXPECT_EQ(callsOf("stop"), item.stops) << "recording: " << item.isRecording;
    }
    // An error event without a message falls back to the generic text.
    send(EncodableMap{{"type", "error"}});
    EXPECT_EQ(viewModel->state().lastError, std::optional<std::string>("Recording error"));
}

TEST_F(RecordingViewModelTest, ARefusedStartAsksForTheSettingsAndClearErrorClearsBoth)
{
    const std::vector<RecordedFile> files = viewModel->state().files;
    // Both a false reply and an empty reply count as a refused start.
    for (auto reply : {EncodableValue(false), EncodableValue()}) {
        host.queueSuccess("start", reply);
        EXPECT_FALSE(finish(viewModel->toggle()));
        EXPECT_FALSE(viewModel->state().isRecording);
        // A refused start leaves the file list untouched.
        EXPECT_EQ(viewModel->state().files, files);
        EXPECT_EQ(viewModel->state().lastError, std::optional<std::string>("Failed to start recording — mic in use?"));
        EXPECT_TRUE(viewModel->state().needsMicSettings);
        viewModel->clearError();
        EXPECT_EQ(viewModel->state().lastError, std::nullopt);
        EXPECT_FALSE(viewModel->state().needsMicSettings);
    }
    EXPECT_TRUE(viewModel->openPermissionSettings());
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(RecordingViewModelTest, AStartWaitsForTheHostsStateAndAStopAnswersTrue)
{
    host.queueSuccess("start", EncodableValue(true));
    // The start answers true, yet isRecording stays false until the host sends its state event.
    EXPECT_TRUE(finish(viewModel->toggle()));
    EXPECT_FALSE(viewModel->state().isRecording);
    send(EncodableMap{{"type", "state"}, {"isRecording", true}});
    // With the state now recording, the same toggle stops instead, and it also answers true.
    EXPECT_TRUE(finish(viewModel->toggle()));
    EXPECT_EQ(callsOf("stop"), 1u);
    EXPECT_EQ(callsOf("start"), 1u);
}

TEST_F(RecordingViewModelTest, AFailedListingKeepsTheListItHad)
{
    const std::vector<RecordedFile> files = viewModel->state().files;
    // A method error and a list holding a non-map entry both fail the refresh and keep the
    // previous list; only a well-formed empty list replaces it.
    host.queueReply("listFiles", engine::MethodError{"IO", "folder gone", {}});
    EXPECT_FALSE(finish(viewModel->refreshFiles()));
    EXPECT_EQ(viewModel->state().files, files);
    host.queueSuccess("listFiles", EncodableValue(EncodableList{EncodableValue(7)}));
    EXPECT_FALSE(finish(viewModel->refreshFiles()));
    EXPECT_EQ(viewModel->state().files, files);
    host.queueSuccess("listFiles", EncodableValue(EncodableList{}));
    EXPECT_TRUE(finish(viewModel->refreshFiles()));
    EXPECT_TRUE(viewModel->state().files.empty());
}

TEST_F(RecordingViewModelTest, RenameRefusalsSetOnlyTheMessageAndAnUnchangedNameStillRefreshes)
{
    const QString source = folder + "/take.wav";
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A level event makes the state differ from a fresh one, so the equality check below also
    // proves that a refusal leaves the levels alone.
    send(EncodableMap{{"type", "level"}, {"left", 0.5}, {"right", 0.5}});
    const RecordingVmState before = viewModel->state();

    // The colon makes the name invalid; the refusal changes only lastError and triggers no
    // listing.
    EXPECT_FALSE(finish(viewModel->rename(source, "a:b")));
    RecordingVmState expected = before;
    expected.lastError = "Could not rename — name in use or invalid.";
    EXPECT_EQ(viewModel->state(), expected);
    EXPECT_EQ(callsOf("listFiles"), 0u);
    viewModel->clearError();

    // Spaces are trimmed, so " take " is the current name: the call reports success and refreshes
    // the list without renaming anything.
    EXPECT_TRUE(finish(viewModel->rename(source, " take ")));
    EXPECT_EQ(callsOf("listFiles"), 1u);
    EXPECT_TRUE(finish(viewModel->rename(source, "take 1")));
    EXPECT_TRUE(QFile::exists(folder + "/take 1.wav"));
    EXPECT_EQ(viewModel->state().lastError, std::nullopt);
}

TEST_F(RecordingViewModelTest, TheFileBeingRecordedCannotBeRenamed)
{
    const QString writing = folder + "/velmorant_20260101_120000.wav";
    QFile file(writing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Spelt differently from the host's path, but the same file.
    send(EncodableMap{{"type", "state"}, {"isRecording", true}, {"filePath", (folder + "/./" + "velmorant_20260101_120000.wav").toStdString()}});
    EXPECT_FALSE(finish(viewModel->rename(writing, "keep")));
    EXPECT_TRUE(QFile::exists(writing));
    send(EncodableMap{{"type", "state"}, {"isRecording", false}});
    EXPECT_TRUE(finish(viewModel->rename(writing, "keep")));
    EXPECT_TRUE(QFile::exists(folder + "/keep.wav"));
}

TEST_F(RecordingViewModelTest, DeleteRefreshesAfterTheHostAnsweredAndFailsWhenTheCallFails)
{
    // A true and a false reply both count as an answered delete and refresh the list; only a
    // method error fails and skips the refresh.
    host.queueSuccess("delete", EncodableValue(true));
    EXPECT_TRUE(finish(viewModel->deleteFile(folder + "/a.wav")));
    EXPECT_EQ(callsOf("listFiles"), 1u);
    host.queueSuccess("delete", EncodableValue(false));
    EXPECT_TRUE(finish(viewModel->deleteFile(folder + "/a.wav")));
    EXPECT_EQ(callsOf("listFiles"), 2u);
    host.queueReply("delete", engine::MethodError{"IO", "gone", {}});
    EXPECT_FALSE(finish(viewModel->deleteFile(folder + "/a.wav")));
    EXPECT_EQ(callsOf("listFiles"), 2u);
}

}  // namespace
}  // namespace vlm::app

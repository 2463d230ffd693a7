/*
 * Tests the pickers that put a source on program or into a layout cell. assignProgramSource and
 * assignLayoutSlot are coroutines that open a SourcePickerDialog, wait for its result and write
 * the pick to the view model; each test starts one, finds the dialog, acts on it and finishes the
 * task before reading the state. The dialog's rows come from programContent and slotContent, which
 * are also checked directly for row order, checked and enabled flags and whether a clear row is
 * offered. Camera rows are found by object names built from node and camera ids, and image choices
 * are answered by choosing() instead of a file dialog.
 */
#include "parts_fixture.h"

#include "views/screens/live/parts/pickers/assign_layout_slot.h"
#include "views/screens/live/parts/pickers/assign_program_source.h"
#include "views/screens/live/parts/pickers/source_pick.h"
#include "views/screens/live/parts/pickers/source_picker_dialog.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace vlm::app::test {
namespace {

using vlm::app::testing::clickWidget;

// A path shaped like a copied image, used both as the answer and as the value expected in state.
const QString kStashed = QStringLiteral("/data/fx_images/1765000000000_pic.png");

// Answers every image choice with the given path, as the file dialog and the copy would.
ImageChoice choosing(QString path)
{
    // The coroutine ignores its parent widget and returns the path at once.
    return [path](QWidget*) -> QCoro::Task<QString> { co_return path; };
}

struct PickerFixture : PartsFixture {
    // Hosts an empty widget in the fixture's window, which the pickers open their dialogs over.
    PickerFixture() { host(new QWidget); }

    QWidget* cameraRow(SourcePickerDialog* dialog, const std::string& nodeId, const std::string& cameraId) const
    {
        // Rows are named "pickerCamera:<node id>:<camera id>".
        return dialog->findChild<QWidget*>(QString::fromStdString("pickerCamera:" + nodeId + ":" + cameraId));
    }
    // A row counts as checked when it holds a "pickerRowCheck" label; a null row is unchecked.
    static bool isChecked(QWidget* row) { return row && row->findChild<QLabel*>(QStringLiteral("pickerRowCheck")); }
};

TEST(SourcePickersTest, CameraChosenOverAStillPictureReplacesItOnProgram)
{
    PickerFixture fixture;
    // Puts a still picture on program before the picker opens.
    fixture.viewModel->setProgramImage("/data/fx_images/1_still.png");
    QCoro::Task<> running = assignProgramSource(fixture.window.get(), *fixture.viewModel, fixture.state());
    auto* dialog = fixture.openDialog<SourcePickerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Program source"));
    QWidget* own = fixture.cameraRow(dialog, fixture.ownId(), fixture.ownCameraId);
    ASSERT_NE(own, nullptr);
    // While the picture is up, no camera is what the program shows.
    EXPECT_FALSE(PickerFixture::isChecked(own));
    // A clear row is offered while the picture is up.
    ASSERT_NE(dialog->findChild<QWidget*>(QStringLiteral("pickerClear")), nullptr);

    // Choosing the own camera replaces the picture and puts the own node live on program.
    clickWidget(own);
    vlm::test::finish(running);
    EXPECT_TRUE(fixture.state().programFx.programImagePath.empty());
    EXPECT_EQ(fixture.state().programNodeId, fixture.ownId());
    EXPECT_TRUE(fixture.state().localLiveEnabled);
}

TEST(SourcePickersTest, RefusedCameraLeavesTheStillPictureOnProgram)
{
    PickerFixture fixture;
    // Pairs node-a at that address, so its camera row is enabled when the dialog opens.
    fixture.pair("node-a", "10.0.0.7");
    fixture.viewModel->setProgramImage("/data/fx_images/1_still.png");
    QCoro::Task<> running = assignProgramSource(fixture.window.get(), *fixture.viewModel, fixture.state());
    auto* dialog = fixture.openDialog<SourcePickerDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(fixture.cameraRow(dialog, "node-a", "node-a-cam")->isEnabled());
    // The node falls silent while the dialog is open; the view model refuses to put it live.
    fixture.monotonicMs += LocalCameraViewModel::kFreshAgeMs + 1;
    SourcePick pick;
    pick.nodeId = "node-a";
    pick.cameraId = "node-a-cam";
    // Settles the dialog with node-a's camera directly, since its row was built while the node was
    // still fresh.
    dialog->settle(QVariant::fromValue(pick));
    vlm::test::finish(running);
    // The refused camera leaves the picture in place.
    EXPECT_EQ(fixture.state().programFx.programImagePath, "/data/fx_images/1_still.png");
}

TEST(SourcePickersTest, ProgramRowsMarkTheProgramCameraAndDimCamerasThatCannotGoLive)
{
    PickerFixture fixture;
    // node-a is paired with isLive set; node-b is only heard, never paired.
    fixture.pair("node-a", "10.0.0.7", /*isLive=*/true);
    fixture.send(LocalCameraNodeSeen{heardNode("node-b", "10.0.0.9")});
    const SourcePickerDialog::Content content = SourcePickerDialog::programContent(fixture.state());
    // One row each for the own camera, node-a and node-b, in that order.
    ASSERT_EQ(content.cameras.size(), 3u);
    const struct {
        const char* nodeId;
        bool isChecked;
        bool isEnabled;
    } expected[] = {{"own", false, true}, {"node-a", true, true}, {"node-b", false, false}};
    for (std::size_t index = 0; index < 3; ++index) {
        // The table's "own" row is compared against fixture.ownId().
        const std::string nodeId = std::string(expected[index].nodeId) == "own" ? fixture.ownId() : expected[index].nodeId;
        SCOPED_TRACE(nodeId);
        EXPECT_EQ(content.cameras[index].candidate.node.id, nodeId);
        // Only node-a, paired live, is checked, and only the unpaired node-b is disabled.
        EXPECT_EQ(content.cameras[index].isChecked, expected[index].isChecked);
        EXPECT_EQ(content.cameras[index].isEnabled, expected[index].isEnabled);
    }
    // The program content here offers no clear row.
    EXPECT_TRUE(content.clearLabel.isEmpty());
}

TEST(SourcePickersTest, WithoutCamerasOnlyTheImageChoiceShows)
{
    PickerFixture fixture;
    // Removing the only own camera leaves no visible node.
    fixture.viewModel->removeLocalCamera(fixture.ownCameraId);
    ASSERT_TRUE(fixture.state().visibleNodes().empty());
    QCoro::Task<> running = assignProgramSource(fixture.window.get(), *fixture.viewModel, fixture.state());
    auto* dialog = fixture.openDialog<SourcePickerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("pickerChooseImage")), nullptr);
    // With no cameras there is neither a clear row nor a divider, only the image choice.
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("pickerClear")), nullptr);
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("sourcePickerDivider")), nullptr);
    // Rejecting the dialog ends the picker; the task still has to be finished.
    dialog->reject();
    vlm::test::finish(running);
}

TEST(SourcePickersTest, ChosenImageIsTheStoredCopyAndNoChoiceChangesNothing)
{
    const struct {
        QString answered;
        std::string stored;
    } cases[] = {{kStashed, kStashed.toStdString()}, {QString(), ""}, {QStringLiteral("   "), ""}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.answered.toStdString());
        PickerFixture fixture;
        QCoro::Task<> running = assignProgramSource(fixture.window.get(), *fixture.viewModel, fixture.state(),
                                                    choosing(entry.answered));
        auto* dialog = fixture.openDialog<SourcePickerDialog>();
        ASSERT_NE(dialog, nullptr);
        // Choosing an image runs the injected answer instead of a file dialog.
        clickWidget(dialog->findChild<QWidget*>(QStringLiteral("pickerChooseImage")));
        vlm::test::finish(running);
        EXPECT_EQ(fixture.state().programFx.programImagePath, entry.stored);
    }
}

TEST(SourcePickersTest, CellOffersClearOnlyWhenItShowsSomething)
{
    const struct {
        const char* name;
        std::function<void(PickerFixture&)> arrange;
        bool offersClear;
    } cases[] = {
        {"empty", [](PickerFixture&) {}, false},
        {"camera", [](PickerFixture& f) { f.viewModel->setProgramLayoutSlot(0, f.ownId(), f.ownCameraId); }, true},
        {"picture", [](PickerFixture& f) { f.viewModel->setProgramLayoutImage(0, kStashed.toStdString()); }, true},
        {"camera gone",
         [](PickerFixture& f) {
             f.viewModel->setProgramLayoutSlot(0, f.ownId(), f.ownCameraId);
             f.addOwnCamera("Spare");
             f.viewModel->removeLocalCamera(f.ownCameraId);
         },
         false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        PickerFixture fixture;
        // pictureInPicture gives the layout a cell 0 to fill.
        fixture.viewModel->setProgramLayoutMode(CameraPresetLayoutMode::pictureInPicture);
        entry.arrange(fixture);
        const SourcePickerDialog::Content content = SourcePickerDialog::slotContent(fixture.state(), 0);
        EXPECT_EQ(!content.clearLabel.isEmpty(), entry.offersClear);
        // Slot content lists the image choice ahead of cameras in every case here.
        EXPECT_FALSE(content.camerasFirst);
    }
}

TEST(SourcePickersTest, CellTakesACameraWithoutChangingWhoIsLiveThenClears)
{
    PickerFixture fixture;
    fixture.addOwnCamera("Camera 2");
    // The camera just added is last in localCameras.
    const std::string secondId = fixture.state().localCameras.back().id;
    fixture.viewModel->setProgramLayoutMode(CameraPresetLayoutMode::pictureInPicture);
    // Program source and live flag are saved to show that filling a cell leaves them alone.
    const std::optional<std::string> programBefore = fixture.state().programNodeId;
    const bool liveBefore = fixture.state().localLiveEnabled;

    QCoro::Task<> picking = assignLayoutSlot(fixture.window.get(), *fixture.viewModel, fixture.state(), 0);
    auto* dialog = fixture.openDialog<SourcePickerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Pick a source"));
    clickWidget(fixture.cameraRow(dialog, fixture.ownId(), secondId));
    vlm::test::finish(picking);
    // The cell now holds the second own camera.
    ASSERT_TRUE(fixture.state().layoutSlotCamera(0).has_value());
    EXPECT_EQ(fixture.state().layoutSlotCamera(0)->id, secondId);
    EXPECT_EQ(fixture.state().programNodeId, programBefore);
    EXPECT_EQ(fixture.state().localLiveEnabled, liveBefore);

    QCoro::Task<> clearing = assignLayoutSlot(fixture.window.get(), *fixture.viewModel, fixture.state(), 0);
    dialog = fixture.openDialog<SourcePickerDialog>();
    ASSERT_NE(dialog, nullptr);
    // Reopening the picker for the same cell shows that camera checked.
    EXPECT_TRUE(PickerFixture::isChecked(fixture.cameraRow(dialog, fixture.ownId(), secondId)));
    clickWidget(dialog->findChild<QWidget*>(QStringLiteral("pickerClear")));
    vlm::test::finish(clearing);
    // Clearing empties cell 0 entirely.
    EXPECT_FALSE(fixture.state().programLayoutSlot(0).has_value());
}

TEST(SourcePickersTest, CellTakesTheChosenImage)
{
    PickerFixture fixture;
    fixture.viewModel->setProgramLayoutMode(CameraPresetLayoutMode::pictureInPicture);
    QCoro::Task<> running =
        assignLayoutSlot(fixture.window.get(), *fixture.viewModel, fixture.state(), 0, choosing(kStashed));
    auto* dialog = fixture.openDialog<SourcePickerDialog>();
    ASSERT_NE(dialog, nullptr);
    clickWidget(dialog->findChild<QWidget*>(QStringLiteral("pickerChooseImage")));
    vlm::test::finish(running);
    ASSERT_TRUE(fixture.state().programLayoutSlot(0).has_value());
    // The cell stores the copied path as given.
    EXPECT_EQ(fixture.state().programLayoutSlot(0)->imagePath, kStashed.toStdString());
}

}  // namespace
}  // namespace vlm::app::test

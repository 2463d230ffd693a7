/*
 * Drives the scene quick bar against the fixture's view model: the add tile quick-saves the
 * current setup as a scene, a tap on a scene tile hands its id to the apply callback, a hold opens
 * the actions sheet whose chosen word renames, updates or deletes that scene, and the tile's
 * camera badge toggles the scene's camera. Results are read from the snack text, the saved presets
 * in the state and the tiles the bar shows. BarFixture records every applied id, so tests can
 * check that gestures other than a tap never apply a scene.
 */
#include "parts_fixture.h"

#include "views/screens/live/parts/scenes/scene_actions_sheet.h"
#include "views/screens/live/parts/scenes/scene_quick_bar.h"
#include "views/screens/live/parts/scenes/scene_tile.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/overlay/modal_dialog.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace vlm::app::test {
namespace {

using vlm::app::testing::clickWidget;

struct BarFixture : PartsFixture {
    SceneQuickBar* bar = nullptr;
    // Ids handed to the bar's apply callback, in call order.
    std::vector<std::string> applied;

    BarFixture()
    {
        bar = host(new SceneQuickBar(*viewModel, [this](const std::string& id) { applied.push_back(id); }));
    }

    // Finds the add tile by its object name.
    void clickNewScene() { clickWidget(bar->findChild<QWidget*>(QStringLiteral("sceneAddTile"))); }

    // Holds the scene's tile and picks the word in its actions sheet.
    void chooseAction(const std::string& sceneId, const QString& word)
    {
        SceneTile* tile = bar->tileFor(sceneId);
        ASSERT_NE(tile, nullptr);
        // Holds the tile until a SceneActionsSheet exists under the window, then picks from that
        // sheet.
        holdWidget(tile, [this]() { return window->findChild<SceneActionsSheet*>() != nullptr; });
        auto* sheet = window->findChild<SceneActionsSheet*>();
        ASSERT_NE(sheet, nullptr);
        // Emits the sheet's chosen signal with the word instead of tapping one of its rows.
        emit sheet->chosen(word);
    }
};

TEST(SceneQuickBarTest, FreshBarOffersOnlyANewSceneThatRefusesAnEmptySetup)
{
    BarFixture fixture;
    // A fresh state has no saved scenes, so the bar shows no scene tiles.
    EXPECT_TRUE(fixture.bar->tiles().empty());
    fixture.clickNewScene();
    // The default setup has nothing to save, so the save is refused and no preset is stored.
    EXPECT_EQ(fixture.snackText(), QStringLiteral("Nothing to save yet — add a source, layout, or graphic first"));
    EXPECT_TRUE(fixture.state().savedPresets.empty());
}

TEST(SceneQuickBarTest, QuickSaveNamesTheSceneAfterTheCount)
{
    BarFixture fixture;
    // Picking a layout gives the setup something to save.
    fixture.viewModel->setProgramLayoutMode(CameraPresetLayoutMode::pictureInPicture);
    fixture.clickNewScene();
    // The tile may not appear within the click itself, so the test polls for it.
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return fixture.bar->tiles().size() == 1; }));
    EXPECT_EQ(fixture.snackText(), QStringLiteral("Saved \"Scene 1\" · long-press it to rename"));
    EXPECT_EQ(fixture.state().savedPresets.front().name, "Scene 1");
    EXPECT_EQ(fixture.state().savedPresets.front().layoutMode, CameraPresetLayoutMode::pictureInPicture);

    // Names come from the count, so a deletion can repeat one.
    fixture.clickNewScene();
    // Three saves in all give "Scene 1", "Scene 2" and "Scene 3".
    fixture.clickNewScene();
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return fixture.state().savedPresets.size() == 3; }));
    // Deleting "Scene 2" leaves two presets, so the next save counts 2 + 1 and is named "Scene 3"
    // again.
    fixture.viewModel->deletePreset(fixture.state().savedPresets[1].id);
    fixture.clickNewScene();
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return fixture.state().savedPresets.size() == 3; }));
    EXPECT_EQ(fixture.state().savedPresets[1].name, "Scene 3");
    EXPECT_EQ(fixture.state().savedPresets[2].name, "Scene 3");
    EXPECT_EQ(fixture.bar->tiles().size(), 3u);
}

TEST(SceneQuickBarTest, TapCutsTheSceneAndTheBadgeTogglesItsCameraWithoutTheSheet)
{
    BarFixture fixture;
    fixture.viewModel->setProgramLayoutMode(CameraPresetLayoutMode::pictureInPicture);
    const std::string id = fixture.saveScene("Wide");
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return fixture.bar->tileFor(id) != nullptr; }));
    SceneTile* tile = fixture.bar->tileFor(id);

    clickWidget(tile);
    // The tap applies exactly this scene, once.
    EXPECT_EQ(fixture.applied, std::vector<std::string>{id});

    // A hold on the badge is the badge's: past the tile's long press, it still opens no sheet.
    QAbstractButton* badge = tile->cameraBadge();
    const QPointF centre(badge->width() / 2.0, badge->height() / 2.0);
    // A press with no release yet, so the hold can run past the long-press time.
    QMouseEvent press(QEvent::MouseButtonPress, centre, badge->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(badge, &press);
    // 100 ms past the long-press threshold, a hold on the tile itself would already have opened
    // the sheet.
    vlm::test::pumpEvents(TapTarget::kLongPressMs + 100);
    EXPECT_EQ(fixture.window->findChild<SceneActionsSheet*>(), nullptr);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, badge->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(badge, &release);
    // The release toggles the saved scene's cameraOff flag without applying the scene.
    EXPECT_TRUE(fixture.state().savedPresets.front().cameraOff);
    EXPECT_EQ(fixture.applied.size(), 1u);
    // The bar keeps the same tile object after the toggle, and only the badge's tooltip changes to
    // offer the camera back.
    EXPECT_EQ(fixture.bar->tileFor(id), tile);
    EXPECT_EQ(tile->cameraBadge()->toolTip(), QStringLiteral("Camera off in this scene — tap for on"));
}

TEST(SceneQuickBarTest, RenameStartsFromTheWholeNameAndStoresItTrimmed)
{
    BarFixture fixture;
    fixture.viewModel->setProgramLayoutMode(CameraPresetLayoutMode::pictureInPicture);
    const std::string id = fixture.saveScene("Scene 1");
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return fixture.bar->tileFor(id) != nullptr; }));
    fixture.chooseAction(id, QStringLiteral("rename"));
    auto* dialog = fixture.openDialog<ModalDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rename scene"));
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("presetNameField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->selectedText(), QStringLiteral("Scene 1"));
    // Insert replaces the selected whole name, leaving "  Intro " in the field; the stored name
    // loses the outer spaces.
    field->insert(QStringLiteral("  Intro "));
    emit field->returnPressed();
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return fixture.state().savedPresets.front().name == "Intro"; }));
}

TEST(SceneQuickBarTest, ActionsReportOnlyWhatHappened)
{
    const struct {
        // Each row names the action, whether the scene is deleted while the sheet is open, the
        // expected snack (empty for none) and how many scenes remain.
        const char* word;
        bool deletedMeanwhile;
        const char* snack;
        std::size_t scenesAfter;
    } cases[] = {
        {"update", false, "Scene updated to the current setup", 1},
        {"update", true, "", 0},
        {"delete", false, "Scene deleted", 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.word) + (entry.deletedMeanwhile ? " after a deletion" : ""));
        BarFixture fixture;
        fixture.viewModel->setProgramLayoutMode(CameraPresetLayoutMode::pictureInPicture);
        const std::string id = fixture.saveScene("Scene 1");
        ASSERT_TRUE(vlm::test::waitUntil([&]() { return fixture.bar->tileFor(id) != nullptr; }));
        // Clears the save's snack so only the action's own message is compared.
        SnackMessenger::of(fixture.window.get())->clear();
        SceneTile* tile = fixture.bar->tileFor(id);
        holdWidget(tile, [&]() { return fixture.window->findChild<SceneActionsSheet*>() != nullptr; });
        // Deleting before the choice leaves update with no scene to change, which must show no
        // message at all.
        if (entry.deletedMeanwhile)
            fixture.viewModel->deletePreset(id);
        emit fixture.window->findChild<SceneActionsSheet*>()->chosen(QString::fromUtf8(entry.word));
        // Gives the action 20 ms to run and post its snack.
        vlm::test::pumpEvents(20);
        EXPECT_EQ(fixture.snackText(), QString::fromUtf8(entry.snack));
        EXPECT_EQ(fixture.state().savedPresets.size(), entry.scenesAfter);
    }
}

}  // namespace
}  // namespace vlm::app::test

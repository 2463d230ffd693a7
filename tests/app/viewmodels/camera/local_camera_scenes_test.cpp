/*
 * Tests of the scene library on a Main: what a save stores or refuses, and the log lines of
 * rename, duplicate, update, delete and reorder. Further tests cover loading a stored list with
 * unreadable entries, operations queued before the load, and the delayed autosave of look changes
 * into a bound scene. The helpers read state by scene name and parse the list persisted in
 * preferences. Several tests wait on the event loop, because writes to preferences and the
 * autosave run on timers.
 */
#include "program_scene_fixture.h"

#include <QElapsedTimer>

namespace vlm::app::test {
namespace {

using vlm::test::finish;
using vlm::test::pumpEvents;
using vlm::test::waitUntil;

// Builds a lower third titled "Guest"; its shown flag decides whether it counts as something
// visible worth saving.
ProgramLowerThird caption(const std::string& id, bool shown = true)
{
    ProgramLowerThird lowerThird;
    lowerThird.id = id;
    lowerThird.title = "Guest";
    lowerThird.shown = shown;
    return lowerThird;
}

// Returns a pointer to the first scene with that name inside state.savedPresets, or nullptr when
// no scene has that name.
const CameraPreset* sceneNamed(const LocalCameraVmState& state, const std::string& name)
{
    for (const CameraPreset& preset : state.savedPresets) {
        if (preset.name == name)
            return &preset;
    }
    return nullptr;
}

std::vector<std::string> sceneNames(const LocalCameraVmState& state)
{
    std::vector<std::string> names;
    for (const CameraPreset& preset : state.savedPresets)
        names.push_back(preset.name);
    return names;
}

// Parses without exceptions; a missing, broken or non-array value yields an empty array, so
// callers can call size() and empty() at once.
nlohmann::ordered_json savedScenes(Preferences& preferences)
{
    const auto list = nlohmann::ordered_json::parse(
        preferences.getString(LocalCameraStore::kSavedPresets).toStdString(), nullptr, false);
    return list.is_array() ? list : nlohmann::ordered_json::array();
}

// A save is refused when nothing would show: an empty setup, only a filter, or only a hidden lower
// third. Anything visible or any set-up slot or source makes it succeed.
TEST(LocalCameraScenes, AnEmptySetupIsNotSavedAndAnythingVisibleIs)
{
    const struct {
        const char* name;
        std::function<void(SceneMain&)> setUp;
        bool isSaved;
    } cases[] = {
        {"empty setup", [](SceneMain&) {}, false},
        {"only a filter", [](SceneMain& f) { f.viewModel->setProgramFx(ProgramFx{}.copyWith({.filter = ProgramFilter::noir})); }, false},
        {"a hidden lower third", [](SceneMain& f) { f.viewModel->addLowerThird(caption("a", false)); }, false},
        {"a shown lower third", [](SceneMain& f) { f.viewModel->addLowerThird(caption("a")); }, true},
        {"the camera switched off", [](SceneMain& f) { f.viewModel->setLocalMainCameraOff(true); }, true},
        {"a layout other than single",
         [](SceneMain& f) { f.viewModel->setProgramLayoutMode(CameraPresetLayoutMode::pictureInPicture); }, true},
        {"a picture in a layout cell", [](SceneMain& f) { f.viewModel->setProgramLayoutImage(1, "/pictures/a.png"); }, true},
        {"a configured quick slot",
         [](SceneMain& f) { f.viewModel->setQuickPreset(0, f.ownId(), f.ownCameraId); }, true},
        {"the own camera on program", [](SceneMain& f) { finish(f.viewModel->setRemoteLive(f.ownId(), true)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneMain fixture;
        c.setUp(fixture);
        // savePreset returns whether it saved, and on success the new scene becomes the active
        // one.
        EXPECT_EQ(fixture.viewModel->savePreset("Opening"), c.isSaved);
        EXPECT_EQ(hasLogLine(fixture.state(), "Cannot save preset: nothing to save."), !c.isSaved);
        EXPECT_EQ(fixture.state().savedPresets.size(), c.isSaved ? 1u : 0u);
        EXPECT_EQ(fixture.state().activePresetId.has_value(), c.isSaved);
    }
}

// A scene keeps the slots, program source, layout slots and look, but resets the moment: fade,
// standby, clock and countdown. The name is trimmed and the id is a UUID v4.
TEST(LocalCameraScenes, ASceneHoldsTheSetupButNotTheMoment)
{
    SceneMain fixture;
    fixture.viewModel->setQuickPreset(1, fixture.ownId(), fixture.ownCameraId);
    finish(fixture.viewModel->setRemoteLive(fixture.ownId(), true));
    fixture.viewModel->setProgramLayoutSlot(2, "node-x", "cam-x");
    fixture.viewModel->setProgramFx(ProgramFx{}.copyWith({.logoEnabled = true,
                                                          .fadeToBlack = true,
                                                          .clockMode = ProgramClockMode::countdown,
                                                          .countdownEndMs = 60'000,
                                                          .standbyEnabled = true,
                                                          .standbyCountdownEndMs = 30'000}));
    const std::string id = fixture.saveScene("  Opening  ");
    const CameraPreset* scene = sceneNamed(fixture.state(), "Opening");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(isUuidV4(id));
    // Only slot 1 was set, yet two slots are stored, with slot 0 empty.
    ASSERT_EQ(scene->sceneSlots.size(), 2u);
    EXPECT_FALSE(scene->sceneSlots[0].nodeId.has_value());
    EXPECT_EQ(scene->sceneSlots[1].cameraId, fixture.ownCameraId);
    ASSERT_TRUE(scene->programSource.has_value());
    EXPECT_EQ(scene->programSource->nodeId, fixture.ownId());
    EXPECT_EQ(scene->programSource->cameraId, fixture.ownCameraId);
    ASSERT_TRUE(scene->layoutSlots.has_value());
    ASSERT_EQ(scene->layoutSlots->size(), 3u);
    // Three layout slots are stored because slot 2 was set; the third field, the image, is empty.
    EXPECT_EQ((*scene->layoutSlots)[2], (ProgramLayoutSlot{"node-x", "cam-x", ""}));
    ASSERT_TRUE(scene->fx.has_value());
    EXPECT_TRUE(scene->fx->logoEnabled);
    EXPECT_FALSE(scene->fx->fadeToBlack);
    EXPECT_FALSE(scene->fx->standbyEnabled);
    EXPECT_EQ(scene->fx->clockMode, ProgramClockMode::none);
    EXPECT_EQ(scene->fx->countdownEndMs, 0);
    EXPECT_TRUE(hasLogLine(fixture.state(), "Saved preset \"Opening\"."));
    EXPECT_EQ(fixture.state().activePresetId, id);
}

TEST(LocalCameraScenes, LibraryOperationsAndTheirLogLines)
{
    SceneMain fixture;
    fixture.viewModel->addLowerThird(caption("a"));
    for (const char* name : {"One", "Two", "Three"})
        fixture.saveScene(name);
    // The default name counts the scenes, whatever their names.
    fixture.viewModel->renamePreset(sceneNamed(fixture.state(), "Three")->id, "Preset 4");
    // A blank name falls back to "Preset N", where N is the scene count plus one (4 here), even
    // though a scene named "Preset 4" already exists.
    EXPECT_TRUE(fixture.viewModel->savePreset("   "));
    EXPECT_EQ(sceneNames(fixture.state()), (std::vector<std::string>{"One", "Two", "Preset 4", "Preset 4"}));
    EXPECT_TRUE(hasLogLine(fixture.state(), "Renamed preset to \"Preset 4\"."));

    const std::string one = sceneNamed(fixture.state(), "One")->id;
    // Each copy is inserted right after its source, so the second copy, "One copy 2", sits before
    // the first and becomes the active scene.
    fixture.viewModel->duplicatePreset(one);
    fixture.viewModel->duplicatePreset(one);
    EXPECT_EQ(sceneNames(fixture.state()),
              (std::vector<std::string>{"One", "One copy 2", "One copy", "Two", "Preset 4", "Preset 4"}));
    EXPECT_TRUE(hasLogLine(fixture.state(), "Duplicated preset \"One\"."));
    EXPECT_EQ(fixture.state().activePresetId, sceneNamed(fixture.state(), "One copy 2")->id);

    // updatePreset makes the updated scene active again and fails on an unknown id.
    EXPECT_TRUE(fixture.viewModel->updatePreset(one));
    EXPECT_TRUE(hasLogLine(fixture.state(), "Updated preset \"One\"."));
    EXPECT_EQ(fixture.state().activePresetId, one);
    EXPECT_FALSE(fixture.viewModel->updatePreset("no-such-scene"));

    // Deleting the active scene clears activePresetId.
    fixture.viewModel->deletePreset(one);
    EXPECT_TRUE(hasLogLine(fixture.state(), "Deleted preset."));
    EXPECT_FALSE(fixture.state().activePresetId.has_value());
    EXPECT_EQ(sceneNames(fixture.state()).front(), "One copy 2");

    // Unknown ids and blank names change nothing and log nothing.
    const auto before = fixture.state().savedPresets.size();
    const auto logs = fixture.state().logs;
    // A blank rename is ignored, as are operations on unknown ids; neither the library nor the log
    // changes.
    fixture.viewModel->renamePreset(sceneNamed(fixture.state(), "Two")->id, "   ");
    fixture.viewModel->renamePreset("no-such-scene", "X");
    fixture.viewModel->duplicatePreset("no-such-scene");
    fixture.viewModel->deletePreset("no-such-scene");
    EXPECT_EQ(fixture.state().savedPresets.size(), before);
    EXPECT_EQ(fixture.state().logs, logs);
}

// A duplicate always has the camera on and a fresh UUID v4, even when its source has the camera
// off.
TEST(LocalCameraScenes, CopiesHaveTheCameraOnWhateverTheSourceHolds)
{
    SceneMain fixture;
    fixture.viewModel->setLocalMainCameraOff(true);
    const std::string id = fixture.saveScene("Dark");
    ASSERT_TRUE(sceneNamed(fixture.state(), "Dark")->cameraOff);
    fixture.viewModel->duplicatePreset(id);
    const CameraPreset* copy = sceneNamed(fixture.state(), "Dark copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->cameraOff);
    EXPECT_NE(copy->id, id);
    EXPECT_TRUE(isUuidV4(copy->id));
}

// The target index counts positions before the removal, as in a drag list: 0→3 lands before D, 1→2
// stays put, and an out-of-range source index (4) does nothing. No log line is written.
TEST(LocalCameraScenes, ReorderMovesAsADragListDoes)
{
    const struct {
        int from;
        int to;
        std::vector<std::string> order;
    } cases[] = {
        {0, 3, {"B", "C", "A", "D"}},
        {3, 0, {"D", "A", "B", "C"}},
        {4, 0, {"A", "B", "C", "D"}},
        {1, 2, {"A", "B", "C", "D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        SceneMain fixture;
        fixture.viewModel->addLowerThird(caption("a"));
        for (const char* name : {"A", "B", "C", "D"})
            fixture.saveScene(name);
        const auto logs = fixture.state().logs.size();
        fixture.viewModel->reorderSavedPreset(c.from, c.to);
        EXPECT_EQ(sceneNames(fixture.state()), c.order);
        EXPECT_EQ(fixture.state().logs.size(), logs);
        // The reorder is persisted; the test waits for the write and checks the first stored name.
        ASSERT_TRUE(waitUntil([&]() { return savedScenes(fixture.preferences).size() == 4; }));
        EXPECT_EQ(savedScenes(fixture.preferences)[0]["name"], c.order[0]);
    }
}

// Of four stored entries only the one with a valid id and name is kept; the raw text is copied
// once under the key with the unreadable suffix, and later saves leave that copy as it was.
TEST(LocalCameraScenes, AnUnreadableLibraryKeepsItsReadableScenesAndIsSetAside)
{
    CountingPreferences preferences;
    const QString stored =
        QStringLiteral(R"([{"id":"good","name":"Good","slots":[]},7,{"id":"bad","name":5},{"id":"","name":"No id"}])");
    preferences.setString(LocalCameraStore::kSavedPresets, stored);
    CameraFixture fixture(&preferences);
    fixture.createLoaded();
    EXPECT_EQ(sceneNames(fixture.state()), (std::vector<std::string>{"Good"}));
    EXPECT_EQ(preferences.getString(LocalCameraStore::kSavedPresets + LocalCameraStore::kUnreadableSuffix), stored);
    fixture.viewModel->renamePreset("good", "Better");
    ASSERT_TRUE(waitUntil([&]() { return savedScenes(preferences).size() == 1; }));
    EXPECT_EQ(savedScenes(preferences)[0]["name"], "Better");
    EXPECT_EQ(preferences.getString(LocalCameraStore::kSavedPresets + LocalCameraStore::kUnreadableSuffix), stored);
}

TEST(LocalCameraScenes, OperationsBeforeTheLoadRunAfterItInOrder)
{
    CountingPreferences preferences;
    CameraFixture fixture(&preferences);
    // create() does not wait for the load, so the changes below are queued and must be applied in
    // order after it.
    fixture.create();
    fixture.viewModel->addLowerThird(caption("a"));
    fixture.viewModel->setProgramLayoutMode(CameraPresetLayoutMode::grid);
    ASSERT_FALSE(fixture.viewModel->isLoaded());
    ASSERT_TRUE(waitUntil([&]() { return fixture.viewModel->isLoaded(); }));
    EXPECT_EQ(fixture.state().programLayoutMode, CameraPresetLayoutMode::grid);
    ASSERT_EQ(fixture.state().programFx.lowerThirds.size(), 1u);
    EXPECT_EQ(fixture.state().programFx.lowerThirds.front().id, "a");
}

// The scene is bound to later look changes after an update; a save leaves it alone.
TEST(LocalCameraScenes, LookChangesReachTheActiveSceneOnlyWhileBound)
{
    // An update binds the scene, so look changes flow into it after a delay; a save alone does not
    // bind it.
    for (const bool isBound : {true, false}) {
        SCOPED_TRACE(isBound ? "after an update" : "after a save");
        SceneMain fixture;
        fixture.viewModel->addLowerThird(caption("a"));
        const std::string id = fixture.saveScene("Opening");
        if (isBound) {
            ASSERT_TRUE(fixture.viewModel->updatePreset(id));
        }
        ASSERT_TRUE(waitUntil([&]() { return !savedScenes(fixture.preferences).empty(); }));

        QElapsedTimer clock;
        clock.start();
        fixture.viewModel->setProgramFx(fixture.state().programFx.copyWith({.filter = ProgramFilter::vivid}));
        const auto sceneFilter = [&]() { return fixture.state().savedPresets.front().fx->filter; };
        const auto savedFilter = [&]() { return savedScenes(fixture.preferences)[0]["fx"]["filter"].get<std::string>(); };
        if (isBound) {
            // The in-memory scene takes the change no sooner than the 400 ms autosave delay.
            ASSERT_TRUE(waitUntil([&]() { return sceneFilter() == ProgramFilter::vivid; }, 5000));
            EXPECT_GE(clock.elapsed(), 400);
            ASSERT_TRUE(waitUntil([&]() { return savedFilter() == "vivid"; }, 5000));
            // The 400 ms autosave, then the 300 ms save, whose coarse timer may fire 5 % early.
            EXPECT_GE(clock.elapsed(), 685);
        } else {
            // Unbound, neither the scene nor its stored copy changes within 900 ms, though the
            // live fx under kProgramFx is written.
            pumpEvents(900);
            EXPECT_EQ(sceneFilter(), ProgramFilter::none);
            EXPECT_EQ(savedFilter(), "none");
            // The live look itself is saved.
            EXPECT_NE(fixture.preferences.getString(LocalCameraStore::kProgramFx).indexOf("\"vivid\""), -1);
        }
    }
}

// The autosave takes the transition and layout mode, but keeps the scene's aspect, video-out and
// capture target as they were at the update.
TEST(LocalCameraScenes, TheAutosaveKeepsTheScenesOutputSettings)
{
    SceneMain fixture;
    fixture.viewModel->setProgramFx(ProgramFx{}.copyWith({.logoEnabled = true, .aspect = ProgramAspect::square1x1}));
    const std::string id = fixture.saveScene("Square");
    ASSERT_TRUE(fixture.viewModel->updatePreset(id));
    fixture.viewModel->setProgramFx(fixture.state().programFx.copyWith(
        {.transition = ProgramTransition::wipe, .videoOutEnabled = true, .aspect = ProgramAspect::portrait9x16}));
    fixture.viewModel->setCaptureTarget(ProgramCaptureTarget::deviceScreen);
    fixture.viewModel->setProgramLayoutMode(CameraPresetLayoutMode::triple);
    ASSERT_TRUE(waitUntil([&]() { return fixture.state().savedPresets.front().fx->transition == ProgramTransition::wipe; }));
    const CameraPreset& scene = fixture.state().savedPresets.front();
    EXPECT_EQ(scene.fx->aspect, ProgramAspect::square1x1);
    EXPECT_FALSE(scene.fx->videoOutEnabled);
    EXPECT_EQ(scene.fx->captureTarget, ProgramCaptureTarget::production);
    EXPECT_EQ(scene.layoutMode, CameraPresetLayoutMode::triple);
}

TEST(LocalCameraScenes, APendingLookChangeLandsInTheSceneThatWasActive)
{
    SceneMain fixture;
    fixture.viewModel->addLowerThird(caption("a"));
    const std::string first = fixture.saveScene("First");
    ASSERT_TRUE(fixture.viewModel->updatePreset(first));
    fixture.viewModel->setProgramFx(fixture.state().programFx.copyWith({.filter = ProgramFilter::cool}));
    // Saving another scene flushes the pending change into the first one at once.
    fixture.saveScene("Second");
    EXPECT_EQ(sceneNamed(fixture.state(), "First")->fx->filter, ProgramFilter::cool);
    fixture.viewModel->setProgramFx(fixture.state().programFx.copyWith({.filter = ProgramFilter::noir}));
    // Second was only saved, not bound, so the noir change does not reach it within 600 ms.
    pumpEvents(600);
    EXPECT_EQ(sceneNamed(fixture.state(), "Second")->fx->filter, ProgramFilter::cool);

    // Deleting the bound scene drops its pending autosave.
    ASSERT_TRUE(fixture.viewModel->updatePreset(first));
    fixture.viewModel->setProgramFx(fixture.state().programFx.copyWith({.filter = ProgramFilter::sepia}));
    // Deleting the bound scene cancels its pending sepia write, so Second keeps cool.
    fixture.viewModel->deletePreset(first);
    pumpEvents(600);
    EXPECT_EQ(sceneNamed(fixture.state(), "First"), nullptr);
    EXPECT_EQ(sceneNamed(fixture.state(), "Second")->fx->filter, ProgramFilter::cool);
}

// dispose() writes the pending look change at once, so preferences hold it after the fixture is
// gone, with no waiting.
TEST(LocalCameraScenes, DisposeWritesAPendingLookChangeIntoItsScene)
{
    CountingPreferences preferences;
    {
        CameraFixture fixture(&preferences);
        fixture.createLoaded();
        fixture.viewModel->addLowerThird(caption("a"));
        ASSERT_TRUE(fixture.viewModel->savePreset("Opening"));
        ASSERT_TRUE(fixture.viewModel->updatePreset(fixture.state().savedPresets.front().id));
        fixture.viewModel->setProgramFx(fixture.state().programFx.copyWith({.filter = ProgramFilter::vintage}));
        fixture.viewModel->dispose();
    }
    EXPECT_EQ(savedScenes(preferences)[0]["fx"]["filter"], "vintage");
}

}  // namespace
}  // namespace vlm::app::test

/*
 * Tests how the local camera view model handles the program look: effects, image overlays, lower
 * thirds, layout cells, emoji bursts, and swapping the program camera with the first layout cell.
 * Each test builds its own SceneMain fixture, drives the view model through its public setters,
 * and reads the result back from the published state, the preference write counters, or the scene
 * bound with updatePreset. Publications counts change notifications, so a test can prove that a
 * call published nothing. Helpers such as pair, saveScene, ownId and commandTrail come from the
 * shared fixture header.
 */
#include "program_scene_fixture.h"

#include <cmath>
#include <limits>

namespace vlm::app::test {
namespace {

using vlm::test::finish;
using vlm::test::pumpEvents;
using vlm::test::waitUntil;

// Counts the view model's publications.
struct Publications {
    // The count starts at zero when the helper is built, so only notifications sent after
    // construction are counted.
    explicit Publications(LocalCameraViewModel& viewModel)
    {
        // The connection uses context as its receiver, so it is removed when this helper is
        // destroyed and the lambda's captured this never dangles.
        QObject::connect(&viewModel, &StateNotifierBase::changed, &context, [this]() { ++count; });
    }
    // Exists only to own the lifetime of the connection made in the constructor.
    QObject context;
    int count = 0;
};

// Rounds each overlay offset to one decimal so that accumulated floating steps compare exactly.
// For example, -0.39999 becomes round(-3.9999) / 10 = -0.4. The pairs keep the order of the
// overlay list.
std::vector<std::pair<double, double>> overlayPlaces(const LocalCameraVmState& state)
{
    std::vector<std::pair<double, double>> places;
    for (const ProgramImageOverlay& overlay : state.programFx.imageOverlays)
        places.push_back({std::round(overlay.offsetX * 10) / 10, std::round(overlay.offsetY * 10) / 10});
    return places;
}

// Every case starts from a bound scene whose look has the logo and sepia filter. A call that
// leaves every value as it was must publish nothing, write no preference, and leave the bound
// scene's saved look untouched.
TEST(LocalCameraProgramLook, ValueEqualChangesPublishAndWriteNothing)
{
    const struct {
        const char* name;
        std::function<void(LocalCameraViewModel&, const LocalCameraVmState&)> change;
    } cases[] = {
        {"an equal look built anew", [](LocalCameraViewModel& vm, const LocalCameraVmState& s) {
             // The JSON round trip yields a separate object with equal fields, so this case checks
             // that the look is compared by value and not by identity.
             vm.setProgramFx(ProgramFx::fromJson(s.programFx.toJson()).value());
         }},
        {"the same filter", [](LocalCameraViewModel& vm, const LocalCameraVmState& s) {
             vm.setProgramFx(s.programFx.copyWith({.filter = s.programFx.filter}));
         }},
        {"the same capture target",
         [](LocalCameraViewModel& vm, const LocalCameraVmState& s) { vm.setCaptureTarget(s.programFx.captureTarget); }},
        {"the same layout mode",
         [](LocalCameraViewModel& vm, const LocalCameraVmState& s) { vm.setProgramLayoutMode(s.programLayoutMode); }},
        {"clearing an empty program picture", [](LocalCameraViewModel& vm, const LocalCameraVmState&) { vm.clearProgramImage(); }},
        {"clearing an empty cell", [](LocalCameraViewModel& vm, const LocalCameraVmState&) { vm.clearProgramLayoutSlot(1); }},
        {"a cell index past the cells",
         [](LocalCameraViewModel& vm, const LocalCameraVmState&) { vm.setProgramLayoutSlot(3, "node", "cam"); }},
        {"a blank picture path", [](LocalCameraViewModel& vm, const LocalCameraVmState&) {
             // Paths that are empty or only spaces are expected to be ignored by all three picture
             // setters.
             vm.setProgramImage("  ");
             vm.setProgramLayoutImage(0, " ");
             vm.addImageOverlay("");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneMain fixture;
        fixture.viewModel->setProgramFx(ProgramFx{}.copyWith({.logoEnabled = true, .filter = ProgramFilter::sepia}));
        const std::string id = fixture.saveScene("Bound");
        ASSERT_TRUE(fixture.viewModel->updatePreset(id));
        // Let every pending save and autosave land first.
        pumpEvents(500);
        // The counters are copied after the pump, so the later comparison sees only writes caused
        // by the change.
        const auto writes = fixture.preferences.writes;
        const LocalCameraVmState before = fixture.state();
        // Built after setup, so publications from binding the scene are not counted.
        Publications publications(*fixture.viewModel);
        c.change(*fixture.viewModel, fixture.state());
        EXPECT_EQ(publications.count, 0);
        // A second wait gives any delayed save time to happen before the counters are compared.
        pumpEvents(500);
        EXPECT_EQ(fixture.preferences.writes, writes);
        EXPECT_EQ(fixture.state().savedPresets.front().fx, before.savedPresets.front().fx);
    }
}

// New overlays start at (-0.4, -0.4) and step 0.2 down the diagonal. After the first overlay is
// removed, the list holds -0.2 and 0.0. The next add, d, takes the free -0.4. Then e takes 0.2 and
// f takes 0.4. With no place left, g also lands on 0.4. The list keeps insertion order: b, c, d,
// e, f, g.
TEST(LocalCameraProgramLook, OverlaysStepDownTheDiagonalAndReuseAFreedPlace)
{
    SceneMain fixture;
    // The spaces around the first path are expected to be trimmed away, as checked below.
    for (const char* path : {" /pictures/a.png ", "/pictures/b.png", "/pictures/c.png"})
        fixture.viewModel->addImageOverlay(path);
    EXPECT_EQ(overlayPlaces(fixture.state()),
              (std::vector<std::pair<double, double>>{{-0.4, -0.4}, {-0.2, -0.2}, {0.0, 0.0}}));
    const ProgramImageOverlay& first = fixture.state().programFx.imageOverlays.front();
    EXPECT_EQ(first.path, "/pictures/a.png");
    // Scale 0.3, shown, and a version 4 UUID id are the defaults a new overlay is expected to get.
    EXPECT_DOUBLE_EQ(first.scale, 0.3);
    EXPECT_TRUE(first.shown);
    EXPECT_TRUE(isUuidV4(first.id));

    fixture.viewModel->removeImageOverlay(first.id);
    fixture.viewModel->addImageOverlay("/pictures/d.png");
    fixture.viewModel->addImageOverlay("/pictures/e.png");
    fixture.viewModel->addImageOverlay("/pictures/f.png");
    fixture.viewModel->addImageOverlay("/pictures/g.png");
    EXPECT_EQ(overlayPlaces(fixture.state()),
              (std::vector<std::pair<double, double>>{
                  {-0.2, -0.2}, {0.0, 0.0}, {-0.4, -0.4}, {0.2, 0.2}, {0.4, 0.4}, {0.4, 0.4}}));
}

// Finite scales are clamped to the range 0.1 to 0.95. NaN and infinity instead leave the scale at
// 0.3, the value a new overlay starts with. For example, 2.0 is stored as 0.95 and -3.0 as 0.1.
TEST(LocalCameraProgramLook, OverlayScaleIsClamped)
{
    const struct {
        double asked;
        double stored;
    } cases[] = {{2.0, 0.95}, {0.01, 0.1}, {0.5, 0.5}, {-3.0, 0.1}, {std::nan(""), 0.3},
                 {std::numeric_limits<double>::infinity(), 0.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        SceneMain fixture;
        fixture.viewModel->addImageOverlay("/pictures/a.png");
        const std::string id = fixture.state().programFx.imageOverlays.front().id;
        fixture.viewModel->setImageOverlayScale(id, c.asked);
        EXPECT_DOUBLE_EQ(fixture.state().programFx.imageOverlays.front().scale, c.stored);
        // The shown flag is changed through the same id on the same overlay, checking that lookup
        // by id also works for visibility.
        fixture.viewModel->setImageOverlayShown(id, false);
        EXPECT_FALSE(fixture.state().programFx.imageOverlays.front().shown);
    }
}

// Adding the same id twice keeps both entries, so the list has three items. updateLowerThird("a",
// false) hides every entry with that id, here index 0 and index 2.
TEST(LocalCameraProgramLook, LowerThirdsByIdAreSavedEvenWhenNoneMatches)
{
    SceneMain fixture;
    ProgramLowerThird a{.id = "a", .title = "Host"};
    ProgramLowerThird b{.id = "b", .title = "Guest"};
    fixture.viewModel->addLowerThird(a);
    fixture.viewModel->addLowerThird(b);
    fixture.viewModel->addLowerThird(a);
    fixture.viewModel->updateLowerThird("a", false);
    const auto& list = fixture.state().programFx.lowerThirds;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(list[0].shown);
    EXPECT_TRUE(list[1].shown);
    EXPECT_FALSE(list[2].shown);

    // Replacement finds the entry by id and keeps its position, so b stays at index 1.
    fixture.viewModel->replaceLowerThird(ProgramLowerThird{.id = "b", .title = "Expert"});
    EXPECT_EQ(fixture.state().programFx.lowerThirds[1].title, "Expert");

    // Pending saves land first, so the baseline read next counts only later writes to the look
    // key.
    pumpEvents(400);
    const int writes = fixture.preferences.writes[LocalCameraStore::kProgramFx];
    Publications publications(*fixture.viewModel);
    const auto unchanged = fixture.state().programFx.lowerThirds;
    // Neither the replace nor the remove matches id z. The list stays equal, yet the count of 2
    // shows that each call still publishes.
    fixture.viewModel->replaceLowerThird(ProgramLowerThird{.id = "z", .title = "Nobody"});
    fixture.viewModel->removeLowerThird("z");
    EXPECT_EQ(fixture.state().programFx.lowerThirds, unchanged);
    EXPECT_EQ(publications.count, 2);
    // Both entries with id a are removed, leaving only b.
    fixture.viewModel->removeLowerThird("a");
    ASSERT_EQ(fixture.state().programFx.lowerThirds.size(), 1u);
    EXPECT_EQ(fixture.state().programFx.lowerThirds.front().id, "b");
    EXPECT_TRUE(waitUntil([&]() { return fixture.preferences.writes[LocalCameraStore::kProgramFx] > writes; }));
}

// Cells are given as node, camera, and picture path. layoutSlotNode and layoutSlotCamera resolve
// the stored ids against known nodes and cameras. A picture cell or an unknown node resolves to
// nothing, and indices outside the cells read as empty.
TEST(LocalCameraProgramLook, LayoutCellsAndTheirReadouts)
{
    SceneMain fixture;
    // node-p must be paired so that cell 0 can resolve to a real node and camera.
    fixture.pair("node-p", "10.77.0.2");
    fixture.viewModel->setProgramLayoutSlot(0, "node-p", "node-p-cam");
    fixture.viewModel->setProgramLayoutSlot(1, fixture.ownId(), fixture.ownCameraId);
    fixture.viewModel->setProgramLayoutImage(2, "  /pictures/card.png ");
    const LocalCameraVmState& state = fixture.state();
    EXPECT_EQ(state.programLayoutSlot(2), (ProgramLayoutSlot{"", "", "/pictures/card.png"}));
    EXPECT_EQ(state.layoutSlotNode(0)->id, "node-p");
    EXPECT_EQ(state.layoutSlotCamera(0)->id, "node-p-cam");
    EXPECT_EQ(state.layoutSlotNode(1)->id, fixture.ownId());
    EXPECT_EQ(state.layoutSlotCamera(1)->id, fixture.ownCameraId);
    EXPECT_FALSE(state.layoutSlotNode(2).has_value());
    EXPECT_FALSE(state.programLayoutSlot(3).has_value());
    EXPECT_FALSE(state.programLayoutSlot(-1).has_value());
    // The unknown node is stored without complaint, but neither of its readouts resolves.
    fixture.viewModel->setProgramLayoutSlot(0, "node-gone", "cam");
    EXPECT_FALSE(fixture.state().layoutSlotNode(0).has_value());
    EXPECT_FALSE(fixture.state().layoutSlotCamera(0).has_value());
    fixture.viewModel->clearProgramLayoutSlot(0);
    EXPECT_FALSE(fixture.state().programLayoutSlot(0).has_value());
    fixture.viewModel->setProgramLayoutMode(CameraPresetLayoutMode::dualPip);
    // The test expects the dualPip mode to use two extra cells.
    EXPECT_EQ(fixture.state().programLayoutExtraSlots(), 2);
}

// After updatePreset binds the scene, a layout cell change is expected to be copied into the
// scene's saved layoutSlots, while a lower third added later is not.
TEST(LocalCameraProgramLook, LayoutChangesReachTheBoundScene)
{
    SceneMain fixture;
    fixture.viewModel->addLowerThird(ProgramLowerThird{.id = "a"});
    const std::string id = fixture.saveScene("Bound");
    ASSERT_TRUE(fixture.viewModel->updatePreset(id));
    fixture.viewModel->setProgramLayoutSlot(2, "node-x", "cam-x");
    // The scene save does not happen at once, so the test polls until cell 2 appears in the saved,
    // optional list of optional cells.
    ASSERT_TRUE(waitUntil([&]() {
        const auto& cells = fixture.state().savedPresets.front().layoutSlots;
        return cells && (*cells)[2].has_value();
    }));
    // Graphics lists are saved with the live look but do not flow into the scene.
    fixture.viewModel->addLowerThird(ProgramLowerThird{.id = "b"});
    // The wait is long enough for any pending save. The scene keeps only the one lower third it
    // had when it was saved.
    pumpEvents(600);
    EXPECT_EQ(fixture.state().savedPresets.front().fx->lowerThirds.size(), 1u);
}

// Bursts are not stored. One sent before subscribing is lost. Blank text is dropped, other text is
// trimmed, and nothing is delivered after dispose.
TEST(LocalCameraProgramLook, EmojiBurstsGoOnlyToCurrentListeners)
{
    SceneMain fixture;
    fixture.viewModel->triggerEmojiBurst("🎉");
    std::vector<std::string> received;
    // The returned subscription is kept in a variable for the rest of the test, so the listener
    // stays attached until dispose.
    auto listening = fixture.viewModel->emojiBursts().subscribe([&](const std::string& burst) { received.push_back(burst); });
    fixture.viewModel->triggerEmojiBurst("  ");
    fixture.viewModel->triggerEmojiBurst(" 👏 ");
    EXPECT_EQ(received, (std::vector<std::string>{"👏"}));
    fixture.viewModel->dispose();
    fixture.viewModel->triggerEmojiBurst("🔥");
    EXPECT_EQ(received.size(), 1u);
}

// The own camera is live on program, and cell 0 holds node-p's camera. The swap selects and puts
// node-p live, then writes the own node and camera into cell 0 with no picture.
TEST(LocalCameraProgramLook, SwappingPutsTheFormerProgramCameraIntoTheFirstCell)
{
    SceneMain fixture;
    fixture.pair("node-p", "10.77.0.2");
    finish(fixture.viewModel->setRemoteLive(fixture.ownId(), true));
    fixture.viewModel->setProgramLayoutSlot(0, "node-p", "node-p-cam");
    // Pairing and going live leave commands behind; clearing them keeps the trail to the swap's
    // own commands.
    fixture.transport.commands.clear();
    finish(fixture.viewModel->swapProgramWithLayoutSlot());
    EXPECT_EQ(commandTrail(fixture.transport.commands),
              (std::vector<std::string>{"node-p select node-p-cam", "node-p live on"}));
    EXPECT_EQ(fixture.state().programNodeId, "node-p");
    EXPECT_EQ(fixture.state().programLayoutSlot(0), (ProgramLayoutSlot{fixture.ownId(), fixture.ownCameraId, ""}));

    // Swapping back: the own camera returns to program, P to the cell.
    fixture.transport.commands.clear();
    finish(fixture.viewModel->swapProgramWithLayoutSlot());
    EXPECT_EQ(fixture.state().programNodeId, fixture.ownId());
    EXPECT_EQ(fixture.state().programLayoutSlot(0), (ProgramLayoutSlot{"node-p", "node-p-cam", ""}));
}

// For each kind of cell that cannot go on program, a swap must leave the program node, the program
// camera, and the cells exactly as they were.
TEST(LocalCameraProgramLook, SwapDoesNothingForCellsItCannotPutOnProgram)
{
    const struct {
        const char* name;
        std::function<void(SceneMain&)> setUp;
    } cases[] = {
        {"a picture", [](SceneMain& f) { f.viewModel->setProgramLayoutImage(0, "/pictures/a.png"); }},
        {"an unknown node", [](SceneMain& f) { f.viewModel->setProgramLayoutSlot(0, "node-z", "cam"); }},
        {"the camera already on program",
         [](SceneMain& f) { f.viewModel->setProgramLayoutSlot(0, f.ownId(), f.ownCameraId); }},
        {"a network camera without an address", [](SceneMain& f) {
             // A stream address of only a space counts as no address.
             f.viewModel->addOrUpdateLocalCamera(
                 {.name = "Door", .kind = LocalCameraSourceKind::externalStream, .streamUrl = " ", .id = "door"});
             f.viewModel->setProgramLayoutSlot(0, f.ownId(), "door");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneMain fixture;
        finish(fixture.viewModel->setRemoteLive(fixture.ownId(), true));
        c.setUp(fixture);
        const LocalCameraVmState before = fixture.state();
        finish(fixture.viewModel->swapProgramWithLayoutSlot());
        EXPECT_EQ(fixture.state().programNodeId, before.programNodeId);
        EXPECT_EQ(fixture.state().programCameraId, before.programCameraId);
        EXPECT_EQ(fixture.state().programLayoutSlots, before.programLayoutSlots);
    }
}

// changeProgramFx applies only the fields it names, and applies them to the look as it is when
// called, not to an older copy. So the fade and slate set meanwhile survive, and every other field
// still equals the opened look.
TEST(LocalCameraProgramLook, AChangeReplacesOnlyItsFieldsOfTheLookAsItIsThen)
{
    SceneMain fixture;
    // A dialog opened on this look; the fade goes on elsewhere while it is open.
    const ProgramFx opened = fixture.state().programFx;
    // This stands for a change made elsewhere after the dialog took its copy.
    fixture.viewModel->setProgramFx(opened.copyWith({.fadeToBlack = true, .slate = ProgramSlate::thanks}));
    fixture.viewModel->changeProgramFx({.scoreboardEnabled = true, .teamAScore = 3});
    const ProgramFx& now = fixture.state().programFx;
    EXPECT_TRUE(now.fadeToBlack);
    EXPECT_EQ(now.slate, ProgramSlate::thanks);
    EXPECT_TRUE(now.scoreboardEnabled);
    EXPECT_EQ(now.teamAScore, 3);
    EXPECT_EQ(now, opened.copyWith({.fadeToBlack = true,
                                    .slate = ProgramSlate::thanks,
                                    .scoreboardEnabled = true,
                                    .teamAScore = 3}));
}

}  // namespace
}  // namespace vlm::app::test

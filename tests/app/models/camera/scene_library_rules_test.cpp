/*
 * Tests the pure rules behind the scene library. These are choosing an unused copy name, turning a
 * drag list's old and new indices into a target position, counting the extra layout cells each
 * layout mode needs, placing a new picture overlay, and what copyWith keeps on a scene preset.
 * Each rule is a free function or a preset method called directly with hand-built input, with no
 * shared state.
 */
#include "models/camera/scene_library_rules.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

// Builds one preset per name with the id "id-" plus the name, so presets differ by id as well as
// by name.
std::vector<CameraPreset> named(std::initializer_list<const char*> names)
{
    std::vector<CameraPreset> presets;
    for (const char* name : names) {
        CameraPreset preset;
        preset.id = std::string("id-") + name;
        preset.name = name;
        presets.push_back(preset);
    }
    return presets;
}

TEST(SceneLibraryRules, UniqueNamesCountFromTwo)
{
    // crowded takes "Show copy" and every suffix from 2 to 99, leaving no numbered name free. In
    // that case the expected result is the bare base name.
    std::vector<CameraPreset> crowded = named({"Show copy"});
    for (int suffix = 2; suffix <= 99; ++suffix)
        crowded.push_back(named({"x"}).front().copyWith({.name = "Show copy " + std::to_string(suffix)}));
    const struct {
        const char* name;
        std::vector<CameraPreset> presets;
        std::string expected;
    } cases[] = {
        {"free", named({"Show"}), "Show copy"},
        {"taken once", named({"Show", "Show copy"}), "Show copy 2"},
        {"gap", named({"Show copy", "Show copy 3"}), "Show copy 2"},
        {"two taken", named({"Show copy", "Show copy 2"}), "Show copy 3"},
        {"all taken", crowded, "Show copy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uniquePresetName(c.presets, "Show copy"), c.expected);
    }
}

TEST(SceneLibraryRules, ReorderFollowsTheDragListIndexConvention)
{
    // With 4 items, a move downward lands one below newIndex because the item leaves its old place
    // first, so 0 to 3 gives 2 and 0 to 4 gives 3. Upward moves keep newIndex. newIndex is
    // clamped, so 100 gives 3 and -5 gives 0. Dropping onto itself or just below itself, and an
    // oldIndex outside 0 to 3, give no target.
    const struct {
        int oldIndex;
        int newIndex;
        std::optional<std::size_t> target;
    } cases[] = {
        {0, 3, 2}, {3, 0, 0}, {0, 4, 3}, {1, 0, 0}, {0, 100, 3}, {2, -5, 0},
        {1, 2, std::nullopt}, {1, 1, std::nullopt}, {4, 0, std::nullopt}, {-1, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldIndex) + " -> " + std::to_string(c.newIndex));
        EXPECT_EQ(reorderTarget(c.oldIndex, c.newIndex, 4), c.target);
    }
    // An empty list never has a target.
    EXPECT_EQ(reorderTarget(0, 0, 0), std::nullopt);
}

TEST(SceneLibraryRules, ExtraLayoutCellsPerMode)
{
    const std::pair<CameraPresetLayoutMode, int> cases[] = {
        {CameraPresetLayoutMode::single, 0},         {CameraPresetLayoutMode::pictureInPicture, 1},
        {CameraPresetLayoutMode::sideBySide, 1},     {CameraPresetLayoutMode::splitVertical, 1},
        {CameraPresetLayoutMode::triple, 2},         {CameraPresetLayoutMode::tripleVertical, 2},
        {CameraPresetLayoutMode::dualPip, 2},        {CameraPresetLayoutMode::grid, 3},
        {CameraPresetLayoutMode::mosaic, 3},
    };
    for (const auto& [mode, cells] : cases) {
        SCOPED_TRACE(std::string(valueName(mode)));
        EXPECT_EQ(programLayoutExtraSlots(mode), cells);
    }
}

TEST(SceneLibraryRules, NewPicturesStepDownTheDiagonalAndFillTheFirstGap)
{
    std::vector<ProgramImageOverlay> overlays;
    // Each call places a picture at the suggested offset on both axes and returns that offset.
    const auto add = [&overlays]() {
        const double offset = nextImageOverlayOffset(overlays);
        overlays.push_back({"o" + std::to_string(overlays.size()), "/p.png", offset, offset, 0.3, true});
        return offset;
    };
    // Places run along the diagonal from -0.4 to 0.4 in steps of 0.2: -0.4, -0.2, 0.0, 0.2, 0.4.
    // Sums of 0.2 drift in floating point, hence EXPECT_NEAR away from the first steps.
    EXPECT_DOUBLE_EQ(add(), -0.4);
    EXPECT_DOUBLE_EQ(add(), -0.2);
    EXPECT_NEAR(add(), 0.0, 1e-12);
    // Removing the picture at -0.4 frees the first place, so the next picture fills it before 0.2
    // is used.
    overlays.erase(overlays.begin());
    EXPECT_DOUBLE_EQ(add(), -0.4);
    EXPECT_NEAR(add(), 0.2, 1e-12);
    EXPECT_NEAR(add(), 0.4, 1e-12);
    // All five places taken: the next stacks on the last one.
    EXPECT_NEAR(add(), 0.4, 1e-12);
    // A place counts as taken only when both offsets are within 0.01 of it.
    const std::vector<ProgramImageOverlay> moved{{"a", "/p.png", -0.4, 0.5, 0.3, true},
                                                 {"b", "/p.png", -0.405, -0.395, 0.3, true}};
    // "a" matches -0.4 on x only, so it does not take that place, while "b" is within 0.005 on
    // both axes and does, leaving -0.2 as the first free place.
    EXPECT_NEAR(nextImageOverlayOffset(moved), -0.2, 1e-12);
    EXPECT_DOUBLE_EQ(nextImageOverlayOffset({{"a", "/p.png", -0.4, 0.5, 0.3, true}}), -0.4);
}

TEST(SceneLibraryRules, ASceneCopyKeepsItsIdentityAndCameras)
{
    CameraPreset preset;
    preset.id = "scene-1";
    preset.name = "Opening";
    preset.sceneSlots = {CameraPresetSlot{"node-p", "cam"}, CameraPresetSlot{}};
    preset.programSource = CameraPresetSlot{"node-p", "cam"};
    // copyWith changes only the named fields: the id, scene slots and program source carry over,
    // and an unset fx stays unset.
    const CameraPreset renamed = preset.copyWith({.name = "Finale", .cameraOff = true});
    EXPECT_EQ(renamed.id, "scene-1");
    EXPECT_EQ(renamed.name, "Finale");
    EXPECT_TRUE(renamed.cameraOff);
    EXPECT_EQ(renamed.sceneSlots.size(), 2u);
    ASSERT_TRUE(renamed.programSource.has_value());
    EXPECT_EQ(renamed.programSource->nodeId, "node-p");
    EXPECT_FALSE(renamed.fx.has_value());
    EXPECT_TRUE(preset.hasAnyConfigured());
    // A slot with a node id of one space or with an empty camera id does not count as configured,
    // so this preset has none.
    EXPECT_FALSE((CameraPreset{.sceneSlots = {CameraPresetSlot{" ", "cam"}, CameraPresetSlot{"node", {}}}}).hasAnyConfigured());
}

}  // namespace
}  // namespace vlm::app

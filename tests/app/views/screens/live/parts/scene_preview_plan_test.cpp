/*
 * Checks scenePreviewPlan, which turns a saved scene and the current camera state into a
 * miniature: a list of cells, each with a box inside the frame, a compact flag, a kind and a
 * label, plus a list of graphic marks. The tests cover the cell count and geometry of every layout
 * mode, where the insets sit, how a cell's source resolves to a camera name or a picture, how
 * stored layout slots fill the extra cells, and which graphics mark the miniature and in what
 * order. Every plan is built against the same 160 by 90 frame and the same camera state from
 * mainState.
 */
#include "views/screens/live/parts/scenes/scene_preview_plan.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using Mode = CameraPresetLayoutMode;

// All expected boxes below are derived from this size, for instance the dualPip inset of 51.2 by
// 36.
const QSizeF kFrame(160, 90);

// Own node "own" carries camera "desk" named "Desk"; remote node "node-a" named "Stage" carries
// camera "front" named "Front". The expected labels in the source tests come from these names.
LocalCameraVmState mainState()
{
    LocalCameraVmState state;
    state.role = LocalCameraRole::main;
    state.localNodeId = "own";
    LocalCameraSource desk;
    desk.id = "desk";
    desk.name = "Desk";
    state.localCameras = {desk};
    LocalCameraNode node;
    node.id = "node-a";
    node.name = "Stage";
    LocalCameraSource front;
    front.id = "front";
    front.name = "Front";
    node.cameras = {front};
    state.remoteNodes.upsert(node);
    return state;
}

CameraPresetSlot slotOf(const char* nodeId, const char* cameraId)
{
    return {std::string(nodeId), std::string(cameraId)};
}

TEST(ScenePreviewPlanTest, EachLayoutModeDrawsItsCells)
{
    const QRectF frame(QPointF(0, 0), kFrame);
    // Each row gives a mode, its expected cell count, the first index whose cell is compact, and a
    // shape that picks which geometry checks run; pictureInPicture, for one, has two cells of
    // which only index 1 is compact.
    const struct {
        Mode mode;
        std::size_t cells;
        std::size_t compactFrom;
        const char* shape;
    } cases[] = {
        {Mode::single, 1, 1, "full"},       {Mode::pictureInPicture, 2, 1, "inset"},
        {Mode::dualPip, 3, 1, "inset"},     {Mode::sideBySide, 2, 2, "columns"},
        {Mode::splitVertical, 2, 2, "rows"}, {Mode::triple, 3, 3, "columns"},
        {Mode::tripleVertical, 3, 3, "rows"}, {Mode::grid, 4, 4, "grid"},
        {Mode::mosaic, 4, 4, "grid"},
    };
    for (const auto& entry : cases) {
        // Several modes share a shape, so the trace adds the numeric mode to tell them apart.
        SCOPED_TRACE(entry.shape + std::string(" ") + std::to_string(int(entry.mode)));
        CameraPreset scene;
        scene.layoutMode = entry.mode;
        const ScenePreviewPlan plan = scenePreviewPlan(scene, mainState(), kFrame);
        ASSERT_EQ(plan.cells.size(), entry.cells);
        for (std::size_t index = 0; index < plan.cells.size(); ++index) {
            // When compactFrom equals the cell count, as for triple (3 and 3), no cell is compact.
            EXPECT_EQ(plan.cells[index].compact, index >= entry.compactFrom);
            EXPECT_TRUE(frame.contains(plan.cells[index].box));
        }
        const std::string shape = entry.shape;
        // In full and inset layouts the first cell covers the whole frame and any insets lie on
        // top of it.
        if (shape == "full" || shape == "inset") {
            EXPECT_EQ(plan.cells[0].box, frame);
        }
        if (shape == "columns") {
            // Columns are separated by a 2-unit gap and keep the full frame height; the rows case
            // below checks the same vertically.
            EXPECT_DOUBLE_EQ(plan.cells[1].box.left() - plan.cells[0].box.right(), 2.0);
            EXPECT_DOUBLE_EQ(plan.cells[0].box.height(), kFrame.height());
        }
        if (shape == "rows") {
            EXPECT_DOUBLE_EQ(plan.cells[1].box.top() - plan.cells[0].box.bottom(), 2.0);
            EXPECT_DOUBLE_EQ(plan.cells[0].box.width(), kFrame.width());
        }
        if (shape == "grid") {
            // Cell 2 starts 2 units below cell 0, and cells 0 and 3 share a width.
            EXPECT_DOUBLE_EQ(plan.cells[2].box.top() - plan.cells[0].box.bottom(), 2.0);
            EXPECT_DOUBLE_EQ(plan.cells[0].box.width(), plan.cells[3].box.width());
        }
    }
}

TEST(ScenePreviewPlanTest, InsetsSitInTheirCornersAtAThirdOfTheFrame)
{
    CameraPreset scene;
    scene.layoutMode = Mode::dualPip;
    const ScenePreviewPlan plan = scenePreviewPlan(scene, mainState(), kFrame);
    // 32% of 160 by 40% of 90 gives an inset of 51.2 by 36.
    const QSizeF inset(kFrame.width() * 0.32, kFrame.height() * 0.40);
    // Cell 1 sits in the bottom-right corner 3 units in: left 160 - 3 - 51.2 = 105.8, top 90 - 3 -
    // 36 = 51.
    EXPECT_EQ(plan.cells[1].box, QRectF(QPointF(kFrame.width() - 3 - inset.width(), kFrame.height() - 3 - inset.height()), inset));
    // Cell 2 mirrors it in the bottom-left corner, at x = 3 with the same top of 51.
    EXPECT_EQ(plan.cells[2].box, QRectF(QPointF(3, kFrame.height() - 3 - inset.height()), inset));
}

TEST(ScenePreviewPlanTest, CellsShowWhatTheSceneHolds)
{
    ProgramFx pictureFx;
    pictureFx.programImagePath = "/data/fx_images/1_still.png";
    // The rows show how the single cell resolves: a known camera gives its name, a missing camera
    // on a known node falls back to the node name "Stage", an unknown node gives no label, without
    // a program source the first quick slot is used, a program image makes the cell an image with
    // no label even over a camera, and nothing at all leaves it empty.
    const struct {
        const char* name;
        std::optional<CameraPresetSlot> programSource;
        std::vector<CameraPresetSlot> quickSlots;
        std::optional<ProgramFx> fx;
        SceneCellKind kind;
        const char* label;
    } cases[] = {
        {"own camera", slotOf("own", "desk"), {}, std::nullopt, SceneCellKind::camera, "Desk"},
        {"remote camera", slotOf("node-a", "front"), {}, std::nullopt, SceneCellKind::camera, "Front"},
        {"remote camera gone", slotOf("node-a", "back"), {}, std::nullopt, SceneCellKind::camera, "Stage"},
        {"unknown node", slotOf("node-z", "front"), {}, std::nullopt, SceneCellKind::camera, ""},
        {"first quick slot", std::nullopt, {slotOf("own", "desk")}, std::nullopt, SceneCellKind::camera, "Desk"},
        {"picture over a camera", slotOf("own", "desk"), {}, pictureFx, SceneCellKind::image, ""},
        {"nothing", std::nullopt, {}, ProgramFx{}, SceneCellKind::empty, ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        CameraPreset scene;
        scene.layoutMode = Mode::single;
        scene.programSource = entry.programSource;
        scene.sceneSlots = entry.quickSlots;
        scene.fx = entry.fx;
        const ScenePreviewPlan plan = scenePreviewPlan(scene, mainState(), kFrame);
        EXPECT_EQ(plan.cells[0].kind, entry.kind);
        EXPECT_EQ(plan.cells[0].label, QString::fromUtf8(entry.label));
    }
}

TEST(ScenePreviewPlanTest, LayoutCellsReadTheStoredSlots)
{
    CameraPreset scene;
    scene.layoutMode = Mode::grid;
    ProgramLayoutSlot camera;
    camera.nodeId = "node-a";
    camera.cameraId = "front";
    ProgramLayoutSlot picture;
    picture.imagePath = "/data/fx_images/2_logo.png";
    // In grid mode the stored slots fill from cell 1 on: slot 0 (node-a's front camera) shows in
    // cell 1, the empty slot 1 leaves cell 2 empty, and cell 3, with no stored slot, is empty too.
    scene.layoutSlots = std::vector<std::optional<ProgramLayoutSlot>>{camera, std::nullopt};
    ScenePreviewPlan plan = scenePreviewPlan(scene, mainState(), kFrame);
    EXPECT_EQ(plan.cells[1].kind, SceneCellKind::camera);
    EXPECT_EQ(plan.cells[1].label, QStringLiteral("Front"));
    EXPECT_EQ(plan.cells[2].kind, SceneCellKind::empty);
    EXPECT_EQ(plan.cells[3].kind, SceneCellKind::empty);
    // A slot holding only an image path makes its cell an image.
    scene.layoutSlots = std::vector<std::optional<ProgramLayoutSlot>>{picture};
    plan = scenePreviewPlan(scene, mainState(), kFrame);
    EXPECT_EQ(plan.cells[1].kind, SceneCellKind::image);
}

TEST(ScenePreviewPlanTest, GraphicsMarkTheMiniatureOnlyFromTheScenesLook)
{
    using Kind = ScenePreviewMark::Kind;
    CameraPreset scene;
    scene.layoutMode = Mode::single;
    // A scene with no fx draws no marks.
    EXPECT_TRUE(scenePreviewPlan(scene, mainState(), kFrame).marks.empty());

    ProgramFx fx;
    fx.slate = ProgramSlate::startingSoon;
    fx.scoreboardEnabled = true;
    fx.logoEnabled = true;
    fx.logoCorner = OverlayCorner::bottomLeft;
    ProgramLowerThird third;
    third.shown = true;
    fx.lowerThirds = {third};
    fx.tickerEnabled = true;
    scene.fx = fx;
    const ScenePreviewPlan plan = scenePreviewPlan(scene, mainState(), kFrame);
    std::vector<Kind> kinds;
    for (const ScenePreviewMark& mark : plan.marks)
        kinds.push_back(mark.kind);
    // The five enabled graphics come out as marks in this order.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::slateVeil, Kind::scoreboard, Kind::logo, Kind::lowerThird, Kind::ticker}));
    // The bottom-left logo sits 3 units in from the frame's left and bottom edges, at (3, 87).
    EXPECT_EQ(plan.marks[2].box.bottomLeft(), QPointF(3, kFrame.height() - 3));
    // Above the ticker strip, not on it.
    EXPECT_DOUBLE_EQ(plan.marks[3].box.bottom(), kFrame.height() - 7);
}

}  // namespace
}  // namespace vlm::app

#include "views/program/program_snapshot_source.h"

#include "services/mjpeg/mjpeg_frame_source.h"
#include "views/program/program_animation_tracker.h"

#include "app/services/mjpeg/scripted_mjpeg_server.h"
#include "app/viewmodels/camera/program_scene_fixture.h"
#include "support/wait_until.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

namespace vlm::app::test {
namespace {

LocalCameraSource streamCamera(const std::string& id, const QString& url)
{
    LocalCameraSource camera;
    camera.id = id;
    camera.name = id;
    camera.streamUrl = url.toStdString();
    return camera;
}

// A Main whose own node is on program with camera "cam-a" of two MJPEG cameras, in the grid layout.
struct ProgramOnAir {
    explicit ProgramOnAir(const QString& urlA, const QString& urlB)
    {
        LocalCameraVmStateChanges changes;
        changes.localCameras = std::vector<LocalCameraSource>{streamCamera("cam-a", urlA), streamCamera("cam-b", urlB)};
        changes.localActiveCameraId = std::optional<std::string>("cam-a");
        changes.programNodeId = std::optional<std::string>(main.ownId());
        changes.programCameraId = std::optional<std::string>("cam-a");
        changes.programLayoutMode = CameraPresetLayoutMode::grid;
        apply(changes);
    }

    void apply(const LocalCameraVmStateChanges& changes) { main.viewModel->setState(main.state().copyWith(changes)); }

    SceneMain main;
};

// The next snapshot the source publishes after the call.
std::shared_ptr<const ProgramSnapshot> snapshotAfter(ProgramSnapshotSource& source, const std::function<void()>& change)
{
    const std::shared_ptr<const ProgramSnapshot> before = source.current();
    change();
    EXPECT_TRUE(vlm::test::waitUntil([&]() { return source.current() != before; }));
    return source.current();
}

struct TrackingCase {
    const char* name;
    std::function<void(LocalCameraVmStateChanges&, const LocalCameraVmState&)> change;
    bool playsTransition;
    bool startsFade;
};

TEST(ProgramSnapshotSourceTest, OnlySwitchesOfProgramOrLayoutPlayATransitionAndFadeRecordsItsStart)
{
    const auto withFx = [](LocalCameraVmStateChanges& changes, const LocalCameraVmState& state,
                           const std::function<void(ProgramFx&)>& edit) {
        ProgramFx fx = state.programFx;
        edit(fx);
        changes.programFx = fx;
    };
    const std::vector<TrackingCase> cases{
        {"program camera", [](auto& c, auto&) { c.programCameraId = std::optional<std::string>("cam-b"); }, true, false},
        {"program node gone", [](auto& c, auto&) { c.programNodeId = std::optional<std::string>(); }, true, false},
        {"grid to mosaic", [](auto& c, auto&) { c.programLayoutMode = CameraPresetLayoutMode::mosaic; }, true, false},
        {"layout slot",
         [](auto& c, const LocalCameraVmState& s) {
             ProgramLayoutSlot::Cells cells{};
             cells[0] = ProgramLayoutSlot{s.localNodeId, "cam-b", ""};
             c.programLayoutSlots = cells;
         },
         false, false},
        {"program picture",
         [&](auto& c, const LocalCameraVmState& s) { withFx(c, s, [](ProgramFx& fx) { fx.programImagePath = "/nowhere/still.png"; }); },
         false, false},
        {"graphic",
         [&](auto& c, const LocalCameraVmState& s) { withFx(c, s, [](ProgramFx& fx) { fx.vignetteEnabled = true; }); }, false,
         false},
        {"camera switch with cut",
         [&](auto& c, const LocalCameraVmState& s) {
             withFx(c, s, [](ProgramFx& fx) { fx.transition = ProgramTransition::cut; });
             c.programCameraId = std::optional<std::string>("cam-b");
         },
         false, false},
        {"fade to black",
         [&](auto& c, const LocalCameraVmState& s) { withFx(c, s, [](ProgramFx& fx) { fx.fadeToBlack = true; }); }, false,
         true},
    };
    for (const TrackingCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ProgramOnAir onAir(QStringLiteral("http://127.0.0.1:9/a.mjpeg"), QStringLiteral("http://127.0.0.1:9/b.mjpeg"));
        ProgramSnapshotSource source(*onAir.main.viewModel);
        ASSERT_TRUE(source.current());
        const std::int64_t beforeMs = QDateTime::currentMSecsSinceEpoch();
        const auto snapshot = snapshotAfter(source, [&]() {
            LocalCameraVmStateChanges changes;
            testCase.change(changes, onAir.main.state());
            onAir.apply(changes);
        });
        const std::int64_t afterMs = QDateTime::currentMSecsSinceEpoch();
        const ProgramAnimation& animation = snapshot->animation;
        EXPECT_EQ(bool(animation.outgoing), testCase.playsTransition);
        if (testCase.playsTransition) {
            EXPECT_EQ(animation.outgoing->state.programCameraId, std::optional<std::string>("cam-a"));
            EXPECT_EQ(animation.outgoing->state.programLayoutMode, CameraPresetLayoutMode::grid);
            EXPECT_FALSE(animation.outgoing->animation.outgoing);
            EXPECT_GE(animation.transitionStartMs, beforeMs);
            EXPECT_LE(animation.transitionStartMs, afterMs);
            // The outgoing side is dropped once the transition is over, and not before.
            ASSERT_TRUE(vlm::test::waitUntil([&]() { return !source.current()->animation.outgoing; }, 2000));
            EXPECT_GE(QDateTime::currentMSecsSinceEpoch(), animation.transitionStartMs + ProgramAnimationTracker::kTransitionMs);
        }
        if (testCase.startsFade) {
            EXPECT_GE(animation.fadeChangedMs, beforeMs);
            EXPECT_LE(animation.fadeChangedMs, afterMs);
            EXPECT_EQ(animation.fadeFromOpacity, 0.0);
        } else {
            EXPECT_EQ(animation.fadeChangedMs, 0);
        }
    }
}

TEST(ProgramSnapshotSourceTest, TheSnapshotHoldsWhatItDrawsAndLetsACellsCameraGoWhenItIsNoLongerDrawn)
{
    const QString urlA = QStringLiteral("http://127.0.0.1:9/held-a.mjpeg");
    const QString urlB = QStringLiteral("http://127.0.0.1:9/held-b.mjpeg");
    ProgramOnAir onAir(urlA, urlB);
    ProgramLayoutSlot::Cells cells{};
    cells[0] = ProgramLayoutSlot{onAir.main.ownId(), "cam-b", ""};
    cells[1] = ProgramLayoutSlot{"", "", "/nowhere/cell.png"};
    LocalCameraVmStateChanges layout;
    layout.programLayoutSlots = cells;
    onAir.apply(layout);
    ProgramSnapshotSource source(*onAir.main.viewModel);
    const auto grid = source.current();
    EXPECT_EQ(QSet<QString>(grid->sources.keyBegin(), grid->sources.keyEnd()), (QSet<QString>{urlA, urlB}));
    EXPECT_EQ(QSet<QString>(grid->pictures.keyBegin(), grid->pictures.keyEnd()), QSet<QString>{"/nowhere/cell.png"});
    EXPECT_TRUE(grid->pictures.value("/nowhere/cell.png").isNull());
    EXPECT_TRUE(grid->isMain);
    EXPECT_TRUE(grid->programIsLocal);

    std::weak_ptr<MjpegFrameSource> cellSource = MjpegFrameSources::acquire(urlB);
    ASSERT_FALSE(cellSource.expired());
    LocalCameraVmStateChanges toSingle;
    toSingle.programLayoutMode = CameraPresetLayoutMode::single;
    const auto single = snapshotAfter(source, [&]() { onAir.apply(toSingle); });
    EXPECT_EQ(QSet<QString>(single->sources.keyBegin(), single->sources.keyEnd()), QSet<QString>{urlA});
    EXPECT_TRUE(single->pictures.isEmpty());
    // The outgoing grid still draws the cell's camera until the transition is over.
    ASSERT_TRUE(single->animation.outgoing);
    EXPECT_TRUE(single->animation.outgoing->sources.contains(urlB));
    EXPECT_FALSE(cellSource.expired());
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return !source.current()->animation.outgoing; }, 2000));
    EXPECT_TRUE(cellSource.expired());
}

TEST(ProgramSnapshotSourceTest, AFadeReversedMidWayStartsFromWhereItWas)
{
    ProgramOnAir onAir(QStringLiteral("http://127.0.0.1:9/a.mjpeg"), QStringLiteral("http://127.0.0.1:9/b.mjpeg"));
    ProgramSnapshotSource source(*onAir.main.viewModel);
    const auto setFade = [&](bool on) {
        ProgramFx fx = onAir.main.state().programFx;
        fx.fadeToBlack = on;
        LocalCameraVmStateChanges changes;
        changes.programFx = fx;
        return snapshotAfter(source, [&]() { onAir.apply(changes); });
    };
    const std::int64_t onMs = setFade(true)->animation.fadeChangedMs;
    vlm::test::pumpEvents(100);
    const ProgramAnimation off = setFade(false)->animation;
    const double reached = double(off.fadeChangedMs - onMs) / ProgramAnimationTracker::kFadeMs;
    ASSERT_LT(reached, 1.0) << "the machine was too slow to reverse the fade mid-way";
    EXPECT_NEAR(off.fadeFromOpacity, reached, 1e-9);
    EXPECT_GT(off.fadeFromOpacity, 0.0);
}

TEST(ProgramSnapshotSourceTest, ASwitchBetweenSharedMjpegCamerasOpensNothingAndTheOutgoingSideKeepsMoving)
{
    vlm::test::ScriptedServer server;
    ASSERT_TRUE(server.start(QStringLiteral("stream"), 6));
    const QString urlA = server.url("/a.mjpeg");
    const QString urlB = server.url("/b.mjpeg");
    // The multiview already shows both cameras.
    const std::shared_ptr<MjpegFrameSource> tileA = MjpegFrameSources::acquire(urlA);
    const std::shared_ptr<MjpegFrameSource> tileB = MjpegFrameSources::acquire(urlB);
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return !tileA->picture().isNull() && !tileB->picture().isNull(); }, 10000));

    ProgramOnAir onAir(urlA, urlB);
    ProgramSnapshotSource source(*onAir.main.viewModel);
    ASSERT_TRUE(vlm::test::waitUntil(
        [&]() { return source.current()->sources.value(urlA).status == SourceFrame::Status::picture; }, 5000));
    const std::size_t requestsBefore = server.requestTimes().size();
    ASSERT_EQ(requestsBefore, 2u);

    LocalCameraVmStateChanges toB;
    toB.programCameraId = std::optional<std::string>("cam-b");
    const auto switched = snapshotAfter(source, [&]() { onAir.apply(toB); });
    ASSERT_TRUE(switched->animation.outgoing);
    EXPECT_EQ(switched->sources.value(urlB).status, SourceFrame::Status::picture) << "the incoming side is on air at once";
    const qint64 outgoingPicture = switched->animation.outgoing->sources.value(urlA).picture.cacheKey();
    EXPECT_NE(outgoingPicture, 0);
    EXPECT_TRUE(vlm::test::waitUntil(
        [&]() {
            const auto& outgoing = source.current()->animation.outgoing;
            return outgoing && outgoing->sources.value(urlA).picture.cacheKey() != outgoingPicture;
        },
        1000));
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return !source.current()->animation.outgoing; }, 2000));
    EXPECT_EQ(server.requestTimes().size(), requestsBefore);
}

}  // namespace
}  // namespace vlm::app::test

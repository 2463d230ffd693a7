/*
 * Integration tests for ProgramSnapshotSource driven by a SceneMain view model: each test sets up
 * a Main on program, changes its state through copyWith and setState, and spins the event loop
 * until current() returns a new snapshot. They check which changes play a transition or a fade and
 * when these end, which sources and pictures a snapshot holds and keeps alive, emoji burst
 * numbering, that a switch between shared MJPEG sources opens no connection, silence reporting and
 * logging, an mp4 cell served over HTTP, and lower-third lines taken from an audio queue. Several
 * tests run local scripted servers or ffmpeg and wait with timeouts.
 */
#include "views/program/program_snapshot_source.h"

#include "services/mjpeg/mjpeg_frame_source.h"
#include "views/program/program_animation_tracker.h"
#include "views/program/program_renderer.h"

#include "views/program/graphics/draggable_lower_thirds.h"

#include "app/playlists/queue_test_support.h"
#include "app/services/mjpeg/scripted_mjpeg_server.h"
#include "app/services/video/video_http_server.h"
#include "app/viewmodels/camera/program_scene_fixture.h"
#include "support/wait_until.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace vlm::app::test {
namespace {

// The id is also used as the camera's name.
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
        // The program node is the Main's own id, so the program is local.
        changes.programNodeId = std::optional<std::string>(main.ownId());
        changes.programCameraId = std::optional<std::string>("cam-a");
        changes.programLayoutMode = CameraPresetLayoutMode::grid;
        apply(changes);
    }

    // copyWith keeps every field the changes leave unset, so each apply edits only what it names.
    void apply(const LocalCameraVmStateChanges& changes) { main.viewModel->setState(main.state().copyWith(changes)); }

    SceneMain main;
};

// The next snapshot the source publishes after the call.
std::shared_ptr<const ProgramSnapshot> snapshotAfter(ProgramSnapshotSource& source, const std::function<void()>& change)
{
    const std::shared_ptr<const ProgramSnapshot> before = source.current();
    change();
    // Snapshots are told apart by pointer, so the change must make the source publish; if none
    // comes within the default wait the failure is recorded and the old snapshot is returned.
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
    // The changes carry a whole ProgramFx, so the current one is copied and only one field is
    // edited.
    const auto withFx = [](LocalCameraVmStateChanges& changes, const LocalCameraVmState& state,
                           const std::function<void(ProgramFx&)>& edit) {
        ProgramFx fx = state.programFx;
        edit(fx);
        changes.programFx = fx;
    };
    // Only a change of program camera, program node or layout mode plays a transition; a cut
    // transition cancels it even on a camera switch, and fade to black records its start without
    // an outgoing side.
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
        // A fresh Main and source per case, so no earlier transition or fade is still running.
        ProgramOnAir onAir(QStringLiteral("http://127.0.0.1:9/a.mjpeg"), QStringLiteral("http://127.0.0.1:9/b.mjpeg"));
        ProgramSnapshotSource source(*onAir.main.viewModel);
        ASSERT_TRUE(source.current());
        // The two clock readings bracket the change, so any timestamp the source records must fall
        // between them.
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
            // The outgoing side is the previous snapshot with its own outgoing cleared, so
            // transitions never nest.
            EXPECT_FALSE(animation.outgoing->animation.outgoing);
            EXPECT_GE(animation.transitionStartMs, beforeMs);
            EXPECT_LE(animation.transitionStartMs, afterMs);
            // The outgoing side is dropped once the transition is over, and not before.
            ASSERT_TRUE(vlm::test::waitUntil([&]() { return !source.current()->animation.outgoing; }, 2000));
            // Checks the outgoing side was dropped no earlier than kTransitionMs after the
            // transition started.
            EXPECT_GE(QDateTime::currentMSecsSinceEpoch(), animation.transitionStartMs + ProgramAnimationTracker::kTransitionMs);
        }
        if (testCase.startsFade) {
            EXPECT_GE(animation.fadeChangedMs, beforeMs);
            EXPECT_LE(animation.fadeChangedMs, afterMs);
            // A fade started from no fade begins at opacity 0.
            EXPECT_EQ(animation.fadeFromOpacity, 0.0);
        } else {
            // Without a fade change the timestamp stays 0.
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
    // Cell 1 holds a picture path and no camera; the path does not exist, so its entry in pictures
    // is a null image.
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

    // acquire's result is a temporary, so this weak_ptr stays alive only while something else,
    // here the snapshot source, still holds the stream.
    std::weak_ptr<MjpegFrameSource> cellSource = MjpegFrameSources::acquire(urlB);
    ASSERT_FALSE(cellSource.expired());
    LocalCameraVmStateChanges toSingle;
    toSingle.programLayoutMode = CameraPresetLayoutMode::single;
    const auto single = snapshotAfter(source, [&]() { onAir.apply(toSingle); });
    EXPECT_EQ(QSet<QString>(single->sources.keyBegin(), single->sources.keyEnd()), QSet<QString>{urlA});
    // In the single layout the cell is not drawn, so its camera and picture leave the new
    // snapshot.
    EXPECT_TRUE(single->pictures.isEmpty());
    // The outgoing grid still draws the cell's camera until the transition is over.
    ASSERT_TRUE(single->animation.outgoing);
    EXPECT_TRUE(single->animation.outgoing->sources.contains(urlB));
    EXPECT_FALSE(cellSource.expired());
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return !source.current()->animation.outgoing; }, 2000));
    // Once the outgoing grid is dropped nothing holds the cell's stream any more.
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
    // Lets the fade run part of the way before reversing it.
    vlm::test::pumpEvents(100);
    const ProgramAnimation off = setFade(false)->animation;
    // The fraction of the fade that had passed: if the reverse came 100 ms after the start of a
    // 400 ms fade, reached is 0.25 and the fade out starts from opacity 0.25.
    const double reached = double(off.fadeChangedMs - onMs) / ProgramAnimationTracker::kFadeMs;
    // If the fade had already finished, a mid-way reversal cannot be checked.
    ASSERT_LT(reached, 1.0) << "the machine was too slow to reverse the fade mid-way";
    EXPECT_NEAR(off.fadeFromOpacity, reached, 1e-9);
    EXPECT_GT(off.fadeFromOpacity, 0.0);
}

TEST(ProgramSnapshotSourceTest, EmojiBurstsAreNumberedFromTheirStartAndDroppedWhenOver)
{
    ProgramOnAir onAir(QStringLiteral("http://127.0.0.1:9/a.mjpeg"), QStringLiteral("http://127.0.0.1:9/b.mjpeg"));
    ProgramSnapshotSource source(*onAir.main.viewModel);
    const std::int64_t beforeMs = QDateTime::currentMSecsSinceEpoch();
    // The emoji is stored without the spaces around it.
    const auto first = snapshotAfter(source, [&]() { onAir.main.viewModel->triggerEmojiBurst(" 🎉 "); });
    ASSERT_EQ(first->animation.bursts.size(), 1u);
    EXPECT_EQ(first->animation.bursts[0].number, 0);
    EXPECT_EQ(first->animation.bursts[0].emoji, QStringLiteral("🎉"));
    EXPECT_GE(first->animation.bursts[0].startMs, beforeMs);
    const auto second = snapshotAfter(source, [&]() { onAir.main.viewModel->triggerEmojiBurst("👏"); });
    ASSERT_EQ(second->animation.bursts.size(), 2u);
    EXPECT_EQ(second->animation.bursts[1].number, 1);
    // Adding a burst leaves the earlier one's number and start untouched.
    EXPECT_EQ(second->animation.bursts[0].startMs, first->animation.bursts[0].startMs);

    const std::int64_t overMs = second->animation.bursts[1].startMs + ProgramAnimationTracker::kBurstMs;
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return QDateTime::currentMSecsSinceEpoch() > overMs; }, 4000));
    // setBroadcastActive makes the source publish again after both bursts are over, and the
    // snapshot it publishes has dropped them.
    const auto later = snapshotAfter(source, [&]() { source.setBroadcastActive(true); });
    EXPECT_TRUE(later->animation.bursts.empty());
    EXPECT_TRUE(later->broadcastActive);
}

TEST(ProgramSnapshotSourceTest, ASwitchBetweenSharedMjpegCamerasOpensNothingAndTheOutgoingSideKeepsMoving)
{
    // Forty pictures a second, so that a loaded machine still decodes some within the short transition.
    vlm::test::ScriptedServer server;
    // A local MJPEG server that logs each request; urlA and urlB are two streams on it.
    ASSERT_TRUE(server.start(QStringLiteral("fast-stream"), 6));
    const QString urlA = server.url("/a.mjpeg");
    const QString urlB = server.url("/b.mjpeg");
    // The multiview already shows both cameras.
    const std::shared_ptr<MjpegFrameSource> tileA = MjpegFrameSources::acquire(urlA);
    const std::shared_ptr<MjpegFrameSource> tileB = MjpegFrameSources::acquire(urlB);
    // Both tiles hold their streams for the whole test and wait until each has decoded a picture,
    // so the program finds them already open.
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return !tileA->picture().isNull() && !tileB->picture().isNull(); }, 10000));

    ProgramOnAir onAir(urlA, urlB);
    ProgramSnapshotSource source(*onAir.main.viewModel);
    ASSERT_TRUE(vlm::test::waitUntil(
        [&]() { return source.current()->sources.value(urlA).status == SourceFrame::Status::picture; }, 5000));
    // The server logs a request a moment after answering it.
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return server.requestTimes().size() >= 2; }, 5000));
    const std::size_t requestsBefore = server.requestTimes().size();
    // Exactly one request per camera: the program used the tiles' streams instead of opening its
    // own.
    ASSERT_EQ(requestsBefore, 2u);

    LocalCameraVmStateChanges toB;
    toB.programCameraId = std::optional<std::string>("cam-b");
    const auto switched = snapshotAfter(source, [&]() { onAir.apply(toB); });
    ASSERT_TRUE(switched->animation.outgoing);
    // The shared stream already has a picture, so the incoming side needs no loading state.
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
    // No new connection was opened by the switch either.
    EXPECT_EQ(server.requestTimes().size(), requestsBefore);
}

TEST(ProgramSnapshotSourceTest, AProgramCameraThatFallsSilentIsLoggedOnceAndAgainWhenItsPicturesReturn)
{
    // One picture, then silence until the source reconnects and the pictures flow again.
    vlm::test::ScriptedServer server;
    ASSERT_TRUE(server.start(QStringLiteral("stall"), 2));
    ProgramOnAir onAir(server.url("/a.mjpeg"), server.url("/b.mjpeg"));
    const std::string name = onAir.main.state().localNodeName;
    // The node name, not the camera name, appears in both log texts.
    const std::string silent = "No picture from " + name + " for 3 s.";
    const std::string back = "Pictures from " + name + " again.";
    ProgramSnapshotSource source(*onAir.main.viewModel);
    const auto count = [&](const std::string& line) {
        long times = 0;
        for (const CameraLogLine& logged : onAir.main.state().logs)
            times += logged.text == line ? logged.count : 0;
        return times;
    };

    ASSERT_TRUE(vlm::test::waitUntil([&]() { return count(silent) > 0; }, 15000));
    EXPECT_EQ(count(back), 0);
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return count(back) > 0; }, 15000));
    // The return did not log the silence a second time.
    EXPECT_EQ(count(silent), 1);
    const auto& logs = onAir.main.state().logs;
    // Compares the first occurrence of each text: the silence was logged before the return.
    EXPECT_LT(std::find(logs.begin(), logs.end(), silent), std::find(logs.begin(), logs.end(), back));
}

TEST(ProgramSnapshotSourceTest, ALayoutCellCameraThatFallsSilentIsToldOnceByTheSourceThatReports)
{
    // Runs once with reporting on and once off.
    for (const bool reports : {true, false}) {
        SCOPED_TRACE(reports ? "reporting" : "quiet");
        // The program keeps sending; the cell sends one picture and then nothing until it reconnects.
        vlm::test::ScriptedServer program;
        ASSERT_TRUE(program.start(QStringLiteral("stream"), 2));
        vlm::test::ScriptedServer cell;
        ASSERT_TRUE(cell.start(QStringLiteral("stall"), 2));
        ProgramOnAir onAir(program.url("/a.mjpeg"), cell.url("/b.mjpeg"));
        ProgramLayoutSlot::Cells cells{};
        cells[0] = ProgramLayoutSlot{onAir.main.ownId(), "cam-b", ""};
        LocalCameraVmStateChanges layout;
        layout.programLayoutSlots = cells;
        // Side by side draws cell 0, so the cell's camera is watched.
        layout.programLayoutMode = CameraPresetLayoutMode::sideBySide;
        onAir.apply(layout);
        ProgramSnapshotSource source(*onAir.main.viewModel);
        source.setReportsPictures(reports);
        std::vector<std::pair<QString, bool>> told;
        QObject::connect(&source, &ProgramSnapshotSource::picturesReported, [&](const QString& name, bool back) {
            told.emplace_back(name, back);
        });
        const QString name = QString::fromStdString(onAir.main.state().localNodeName);
        const QString cellKey = cell.url("/b.mjpeg");

        // The cell goes silent first; the program's camera keeps sending and is never flagged.
        ASSERT_TRUE(vlm::test::waitUntil([&]() { return source.current()->sources.value(cellKey).isSilent; }, 8000));
        EXPECT_FALSE(source.current()->sources.value(program.url("/a.mjpeg")).isSilent);
        ASSERT_TRUE(vlm::test::waitUntil([&]() { return !source.current()->sources.value(cellKey).isSilent; }, 10000));
        // Lets queued signals and log lines arrive before the lists are compared.
        vlm::test::pumpEvents(100);
        const std::vector<std::pair<QString, bool>> expected = {{name, false}, {name, true}};
        // false tells the silence and true the return; a quiet source emits nothing at all.
        EXPECT_EQ(told, (reports ? expected : std::vector<std::pair<QString, bool>>{}));
        const auto& logs = onAir.main.state().logs;
        // Only the reporting source writes the silence to the log.
        EXPECT_EQ(std::count(logs.begin(), logs.end(), "No picture from " + name.toStdString() + " for 3 s."), reports ? 1 : 0);
    }
}

TEST(ProgramSnapshotSourceTest, AnMp4OverHttpLoopsInALayoutCell)
{
    QTemporaryDir root;
    QProcess ffmpeg;
    // Makes a one-second solid-colour 96x54 clip at ten pictures a second in a temporary
    // directory; ffmpeg must be on the PATH.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("color=c=0x0000ff:size=96x54:rate=10:duration=1"), QStringLiteral("-pix_fmt"),
                  QStringLiteral("yuv420p"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                  QStringLiteral("2"), QStringLiteral("-movflags"), QStringLiteral("+faststart"), root.filePath(QStringLiteral("cell.mp4"))});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    vlm::test::VideoHttpServer server;
    ASSERT_TRUE(server.start(root.path()));
    const QString clip = server.url(QStringLiteral("/cell.mp4"));

    ProgramOnAir onAir(QStringLiteral("http://127.0.0.1:9/program.mjpeg"), clip);
    ProgramLayoutSlot::Cells cells{};
    cells[0] = ProgramLayoutSlot{onAir.main.ownId(), "cam-b", ""};
    LocalCameraVmStateChanges layout;
    layout.programLayoutSlots = cells;
    layout.programLayoutMode = CameraPresetLayoutMode::sideBySide;
    onAir.apply(layout);
    ProgramSnapshotSource source(*onAir.main.viewModel);
    // Right after creation the clip is still loading and has no picture yet.
    EXPECT_EQ(source.current()->sources.value(clip).status, SourceFrame::Status::streamLoading);

    // The clip lasts one second at ten pictures a second: twenty-five pictures went round it twice.
    QSet<qint64> pictures;
    // Distinct pictures are told apart by their cacheKey at each published snapshot.
    QObject::connect(&source, &ProgramSnapshotSource::changed, [&]() {
        const SourceFrame frame = source.current()->sources.value(clip);
        if (frame.status == SourceFrame::Status::picture)
            pictures.insert(frame.picture.cacheKey());
    });
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return pictures.size() >= 25; }, 15000)) << pictures.size();
    EXPECT_EQ(source.current()->sources.value(clip).status, SourceFrame::Status::picture);

    const QImage frame = ProgramRenderer::renderFrame(*source.current(), QSize(1280, 720), QDateTime::currentMSecsSinceEpoch());
    QDir().mkpath(QStringLiteral(VELMORANT_BUILD_DIR "/screenshots"));
    frame.save(QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/program_video_cell.png"));
    // The middle of the right half of the frame, where the cell is expected in the side-by-side
    // layout, must show the clip's blue.
    const QColor cell = frame.pixel(960, 360);
    EXPECT_LT(cell.red(), 24);
    EXPECT_LT(cell.green(), 24);
    EXPECT_GT(cell.blue(), 230);
}


// Lower thirds that follow the music take their second line from the real queue (on a scripted
// host): the current track, and the entry after it, never wrapping round to the start.
TEST(ProgramSnapshotSourceTest, FollowingLowerThirdsTakeTheCurrentAndTheNextTrackOfTheQueue)
{
    vlm::test::QueueRig rig;
    // Three tracks, the playlist repeating, no shuffle and nothing playing.
    rig.seed({"a", "b", "c"}, R"({"loopMode":"playlist","isShuffle":false,"currentTrackId":null})");
    AudioViewModel& audio = rig.create();
    SceneMain main;
    ProgramFx fx = main.state().programFx;
    // One lower third follows the playing track, the other the next one.
    for (const auto& [id, mode] : {std::pair{"now", LowerThirdAuto::nowPlaying}, std::pair{"next", LowerThirdAuto::upNext}}) {
        ProgramLowerThird lowerThird;
        lowerThird.id = id;
        lowerThird.title = id;
        lowerThird.autoText = mode;
        lowerThird.shown = true;
        fx.lowerThirds.push_back(lowerThird);
    }
    LocalCameraVmStateChanges changes;
    changes.programFx = fx;
    main.viewModel->setState(main.state().copyWith(changes));
    ProgramSnapshotSource source(*main.viewModel);
    source.followAudio(audio);

    // An artist of spaces only: the expected line is then just the title, with no separator.
    const AudioTrack blankArtist{QStringLiteral("d"), QStringLiteral("Dawn"), QStringLiteral("  "),
                                 QStringLiteral("/music/d.mp3"), 0.0, 0.0};
    struct Step {
        const char* name;
        std::function<void()> act;
        QString nowPlaying;
        QString upNext;
    };
    // The second line reads "artist — title"; on the last track of a repeating playlist the
    // up-next line stays empty instead of wrapping to the first track.
    const std::vector<Step> steps = {
        {"first track", [&] { vlm::test::finish(audio.playTrack(0)); }, QStringLiteral("Artist — A"), QStringLiteral("Artist — B")},
        {"next track", [&] { vlm::test::finish(audio.nextTrack()); }, QStringLiteral("Artist — B"), QStringLiteral("Artist — C")},
        {"last track of a repeating queue", [&] { vlm::test::finish(audio.playTrack(2)); }, QStringLiteral("Artist — C"), QString()},
        {"new queue, nothing playing",
         [&] { audio.loadPlaylistTracks({blankArtist, vlm::test::makeTrack(QStringLiteral("e"), QStringLiteral("/music/e.mp3"))}); },
         QString(), QStringLiteral("Dawn")},
        {"cleared queue", [&] { audio.clearQueue(); }, QString(), QString()},
    };
    const auto secondLines = [&]() {
        std::map<QString, QString> lines;
        for (const DraggableLowerThirds::Item& item : DraggableLowerThirds::itemsOf(*source.current(), QSizeF(624, 351)))
            lines[item.id] = item.secondLine;
        return lines;
    };
    for (const Step& step : steps) {
        step.act();
        const std::map<QString, QString> expected{{QStringLiteral("now"), step.nowPlaying}, {QStringLiteral("next"), step.upNext}};
        // Queue changes reach the snapshot asynchronously, so each step waits for the lines
        // instead of reading them at once.
        EXPECT_TRUE(vlm::test::waitUntil([&] { return secondLines() == expected; }))
            << step.name << ": now \"" << secondLines()[QStringLiteral("now")].toStdString() << "\", next \""
            << secondLines()[QStringLiteral("next")].toStdString() << "\"";
    }
}

}  // namespace
}  // namespace vlm::app::test

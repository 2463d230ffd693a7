/*
 * Checks that the program view's graphics come through the view model and hold up against bad
 * picture files. Emoji bursts triggered on the view model show up in ProgramSnapshotSource
 * snapshots with running numbers and drop out after their duration. A table of bad files
 * (badFiles) is crossed with a table of places a picture path can be set (pictureUses). For each
 * pair, expectEveryUseFallsBack sets the path on the view model, waits for a matching snapshot and
 * checks that the use draws its fallback. Peak resident memory read from /proc limits growth, and
 * a frame tap run checks pacing with a bad file in every use.
 */
#include "views/program/graphics/emoji_burst_overlay.h"
#include "views/program/program_frame_tap.h"
#include "views/program/program_render_capture.h"
#include "views/program/program_renderer.h"
#include "views/program/program_snapshot_source.h"

#include "app/unprivileged_child.h"
#include "app/viewmodels/camera/program_scene_fixture.h"
#include "app/views/program/graphics/graphics_frame.h"
#include "support/wait_until.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace vlm::app::test {
namespace {

// Reads the peak resident set size in kB from the VmHWM line of /proc/self/status. It returns 0
// when the file can't be opened or has no such line, and callers only subtract two readings.
qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // mid(6) drops the six-character "VmHWM:" label: "VmHWM:\t  52340 kB" trims to "52340 kB",
        // and the first space-separated token "52340" is parsed.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// ASSERT_TRUE returns from this helper alone, so a failed open records a fatal failure here while
// the calling test keeps running.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Encodes a picture of the given size, filled with one ARGB colour, as PNG bytes in memory, giving
// a well-formed file to write out as is or to damage.
QByteArray pngOf(QSize size, QRgb colour)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A PNG whose header claims 20000 x 20000 pixels in front of a tiny body.
QByteArray hugeHeaderPng()
{
    // Starts from a valid 4 x 4 PNG so that everything except the header's size fields stays well
    // formed.
    QByteArray bytes = pngOf(QSize(4, 4), 0xFFFF0000);
    // Stores the value big-endian, as PNG stores integers: index 0 gets bits 24 to 31 and index 3
    // gets bits 0 to 7.
    const auto put = [&bytes](int offset, quint32 value) {
        for (int index = 0; index < 4; ++index)
            bytes[offset + index] = char((value >> (24 - 8 * index)) & 0xFF);
    };
    // Offset 16 is the IHDR width and offset 20 its height; the 8-byte signature comes first, then
    // the chunk length at 8 and the type at 12.
    put(16, 20000);
    put(20, 20000);
    // The header's own checksum, so the size is what refuses it.
    quint32 crc = 0xFFFFFFFFu;
    // A PNG chunk's CRC-32 covers its type and data, which here is bytes 12 to 28 (the 4-byte type
    // plus the 13-byte IHDR body). The inverted result goes at offset 29, right after the body.
    for (int index = 12; index < 29; ++index) {
        crc ^= quint8(bytes[index]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return bytes;
}

// Burst numbers keep counting across expiry: the first two bursts get 0 and 1, and the one
// triggered after both have left gets 2, not 0.
TEST(ProgramGraphicsSources, EmojiBurstsReachTheSnapshotNumberedAndLeaveAfterTheirTime)
{
    SceneMain main;
    ProgramSnapshotSource source(*main.viewModel);
    const std::int64_t before = QDateTime::currentMSecsSinceEpoch();
    main.viewModel->triggerEmojiBurst(" 🎉 ");
    main.viewModel->triggerEmojiBurst("❤️");
    ASSERT_TRUE(vlm::test::waitUntil([&] { return source.current()->animation.bursts.size() == 2; }));
    const auto bursts = source.current()->animation.bursts;
    EXPECT_EQ(bursts[0].number, 0);
    EXPECT_EQ(bursts[1].number, 1);
    // The spaces around the first emoji are trimmed away before it reaches the snapshot.
    EXPECT_EQ(bursts[0].emoji, QStringLiteral("🎉"));
    // Start times must fall between the clock reading before the first trigger and the clock
    // reading after the snapshot is read.
    EXPECT_GE(bursts[0].startMs, before);
    EXPECT_LE(bursts[1].startMs, QDateTime::currentMSecsSinceEpoch());
    // Allows the overlay's full duration plus 2 s of slack for both bursts to leave the snapshot.
    ASSERT_TRUE(vlm::test::waitUntil([&] { return source.current()->animation.bursts.empty(); },
                                     int(EmojiBurstOverlay::kDurationMs) + 2000));
    main.viewModel->triggerEmojiBurst("🔥");
    ASSERT_TRUE(vlm::test::waitUntil([&] { return source.current()->animation.bursts.size() == 1; }));
    EXPECT_EQ(source.current()->animation.bursts[0].number, 2);
}

// A bad picture file: its name, and how to make it in a folder.
struct BadFile {
    const char* name;
    // Creates the case under the given folder and returns its path; a maker may create nothing, as
    // the missing case does.
    std::function<QString(const QDir&)> make;
};

// Returns the path it wrote so that a BadFile maker can hand it straight back.
QString written(const QDir& folder, const char* name, const QByteArray& bytes)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    writeFile(path, bytes);
    return path;
}

const std::vector<BadFile>& badFiles()
{
    // Built once and shared by every test, and each maker writes its own file name. The truncated
    // case keeps only the first 60 bytes of a 64 x 64 PNG, the directory case is a folder named
    // like a picture, and the missing case creates nothing.
    static const std::vector<BadFile> files = {
        {"empty", [](const QDir& folder) { return written(folder, "empty.png", {}); }},
        {"truncated", [](const QDir& folder) { return written(folder, "cut.png", pngOf(QSize(64, 64), 0xFF00FF00).left(60)); }},
        {"huge header", [](const QDir& folder) { return written(folder, "huge.png", hugeHeaderPng()); }},
        {"text", [](const QDir& folder) { return written(folder, "text.png", "just some words\n"); }},
        {"directory",
         [](const QDir& folder) {
             QDir().mkpath(folder.filePath(QStringLiteral("dir.png")));
             return folder.filePath(QStringLiteral("dir.png"));
         }},
        {"missing", [](const QDir& folder) { return folder.filePath(QStringLiteral("gone.png")); }},
    };
    return files;
}

// Every place a picture file is drawn: how a path is put there, and the frame of the fallback
// for an undecodable file there (compared with the frame drawn).
struct PictureUse {
    const char* name;
    // Puts a path into the state for this use and switches on whatever the use needs in order to
    // be drawn.
    std::function<void(LocalCameraVmState&, const std::string&)> set;
    // Checks the drawn snapshot against what the use shows without a usable picture; none of the
    // five checks below reads the path argument.
    std::function<void(const ProgramSnapshot& drawn, const std::string& path)> expectFallback;
};

// The snapshot draws the scene that was set.
bool drawsScene(const ProgramSnapshot& snapshot, const LocalCameraVmState& state)
{
    // Compares only fx, layout slots and layout mode, which is enough to tell that the snapshot
    // reflects the state last set rather than an older one.
    return snapshot.state.programFx == state.programFx && snapshot.state.programLayoutSlots == state.programLayoutSlots &&
           snapshot.state.programLayoutMode == state.programLayoutMode;
}

QImage programFrame(const ProgramSnapshot& snapshot)
{
    // Renders at the fixture's frame size and its fixed time kNow, so renders of equal snapshots
    // can be compared pixel for pixel.
    return ProgramRenderer::renderFrame(snapshot, QSize(kFrameWidth, kFrameHeight), kNow);
}

// The graphics drawn as if the use had no picture set.
std::function<void(const ProgramSnapshot&, const std::string&)> graphicsWithout(
    std::function<void(LocalCameraVmState&, const std::string&)> set)
{
    // Copies the snapshot, empties this use's path and expects the graphics layer to render
    // identically, so a bad file must look exactly like no file at all.
    return [set](const ProgramSnapshot& drawn, const std::string&) {
        ProgramSnapshot without = drawn;
        set(without.state, "");
        EXPECT_EQ(renderGraphics(drawn, kNow), renderGraphics(without, kNow));
    };
}

const std::vector<PictureUse>& pictureUses()
{
    // These setters are static, so the check lambdas below can call them without capturing
    // anything.
    static const auto setLogo = [](LocalCameraVmState& state, const std::string& path) {
        // Enables the logo so that its drawing depends on the path alone.
        state.programFx.logoEnabled = true;
        state.programFx.logoCustomPath = path;
    };
    static const auto setOverlay = [](LocalCameraVmState& state, const std::string& path) {
        ProgramImageOverlay overlay;
        overlay.id = "picture";
        overlay.path = path;
        state.programFx.imageOverlays = {overlay};
    };
    static const auto setTeamLogo = [](LocalCameraVmState& state, const std::string& path) {
        // Turns on the scoreboard in the esports style before setting team A's logo path.
        state.programFx.scoreboardEnabled = true;
        state.programFx.scoreboardStyle = ScoreboardStyle::esports;
        state.programFx.teamALogoPath = path;
    };
    static const auto setProgramImage = [](LocalCameraVmState& state, const std::string& path) {
        state.programFx.programImagePath = path;
    };
    static const auto setSlotImage = [](LocalCameraVmState& state, const std::string& path) {
        // The path is the slot's third field, and slot 0 is the one checked as cell 0 below.
        state.programLayoutSlots[0] = ProgramLayoutSlot{"", "", path};
    };
    static const std::vector<PictureUse> uses = {
        {"logo", setLogo, graphicsWithout(setLogo)},
        {"image overlay", setOverlay, graphicsWithout(setOverlay)},
        {"team logo", setTeamLogo, graphicsWithout(setTeamLogo)},
        // The primary area shows its source view instead.
        {"program image", setProgramImage,
         [](const ProgramSnapshot& drawn, const std::string&) {
             ProgramSnapshot without = drawn;
             setProgramImage(without.state, "");
             EXPECT_EQ(programFrame(drawn), programFrame(without));
         }},
        // The cell shows the broken-picture icon on the dark fill, not the empty-slot hint.
        {"slot image", setSlotImage,
         [](const ProgramSnapshot& drawn, const std::string&) {
             const QImage frame = programFrame(drawn);
             // Layout boxes are in canvas units, so cell 0 is scaled by frame width over canvas
             // width and then rounded outward to whole pixels.
             const QSizeF canvas = ProgramRenderer::canvasFor(drawn.state.programFx.aspect);
             const double scale = frame.width() / canvas.width();
             const QRectF cellBox = ProgramRenderer::layout(drawn, canvas).cells.at(0);
             const QRect cell = QRectF(cellBox.topLeft() * scale, cellBox.size() * scale).toAlignedRect();
             ASSERT_FALSE(cell.isEmpty());
             // Six pixels in from the cell's corner clears its edge and lands on the plain fill.
             EXPECT_EQ(frame.pixel(cell.topLeft() + QPoint(6, 6)), 0xFF101216u);
             const QRect middle(cell.center() - QPoint(20, 20), QSize(40, 40));
             // litBounds at threshold 0x40 must find lit pixels in the 40 x 40 box at the cell's
             // centre.
             EXPECT_FALSE(litBounds(frame, middle, 0x40).isEmpty()) << "no icon in the cell";
             ProgramSnapshot empty = drawn;
             setSlotImage(empty.state, "");
             // The cell must differ from the empty-slot rendering, which rules out the empty hint
             // being drawn as the fallback.
             EXPECT_NE(frame.copy(cell), programFrame(empty).copy(cell));
         }},
    };
    return uses;
}

// Through the real picture cache: each use of each file draws its fallback, and nothing is
// decoded at the size a header claims.
void expectEveryUseFallsBack(const std::vector<QString>& paths)
{
    // Each call gets its own folder and view model, so no state carries over from an earlier call.
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("good.png"));
    // A decodable 64 x 64 picture that goes into slot 2 alongside each bad file.
    writeFile(good, pngOf(QSize(64, 64), 0xFF2980B9));
    SceneMain main;
    ProgramSnapshotSource source(*main.viewModel);
    for (const PictureUse& use : pictureUses()) {
        for (const QString& bad : paths) {
            SCOPED_TRACE(std::string(use.name) + " " + bad.toStdString());
            LocalCameraVmState state = main.state();
            state.programLayoutMode = CameraPresetLayoutMode::grid;
            // Fx and slots are reset on each round so that only the use under test carries a path.
            state.programFx = ProgramFx{};
            state.programLayoutSlots = {};
            use.set(state, bad.toStdString());
            // The good picture rides along in the last cell: once it has landed, the bad one
            // has been looked at too.
            state.programLayoutSlots[2] = ProgramLayoutSlot{"", "", good.toStdString()};
            main.viewModel->setState(state);
            // Waits up to 5 s for a snapshot that both reflects this state and holds the good
            // picture decoded; only then does the bad path's null entry show a refusal rather than
            // a pending decode.
            ASSERT_TRUE(vlm::test::waitUntil([&] {
                const auto snapshot = source.current();
                return drawsScene(*snapshot, state) && !snapshot->pictures.value(good).isNull();
            }, 5000));
            const auto snapshot = source.current();
            // A bad file leaves a null picture under its path.
            EXPECT_TRUE(snapshot->pictures.value(bad).isNull());
            use.expectFallback(*snapshot, bad.toStdString());
        }
    }
}

TEST(ProgramGraphicsSources, BadPictureFilesDrawTheFallbackOfEveryUse)
{
    QTemporaryDir folder;
    std::vector<QString> paths;
    // Makes every bad file up front in one folder and passes them all in together.
    for (const BadFile& file : badFiles())
        paths.push_back(file.make(QDir(folder.path())));
    const qint64 peakBefore = peakResidentKb();
    expectEveryUseFallsBack(paths);
    // Peak resident memory must grow by less than 100 MiB (100 × 1024 kB). Decoding 20000 × 20000
    // pixels at 4 bytes each would need 1.6 GB.
    EXPECT_LT(peakResidentKb() - peakBefore, 100 * 1024);
}

TEST(ProgramGraphicsSources, AnUnreadablePictureFileDrawsTheFallbackOfEveryUse)
{
    // Runs the DISABLED_ test below in a child without privileges; the DISABLED_ prefix keeps that
    // test out of normal runs.
    vlm::test::expectUnprivilegedChildPasses(
        QStringLiteral("ProgramGraphicsSources.DISABLED_UnreadablePictureFileWithoutPrivileges"));
}

// Run by the test above without the privilege to read past permissions.
TEST(ProgramGraphicsSources, DISABLED_UnreadablePictureFileWithoutPrivileges)
{
    QTemporaryDir folder;
    const QString path = written(QDir(folder.path()), "locked.png", pngOf(QSize(64, 64), 0xFFFF0000));
    // Clears every permission bit. The next line checks that this run really can't read the file,
    // since a privileged process still could.
    ASSERT_TRUE(QFile::setPermissions(path, {}));
    ASSERT_FALSE(QFile(path).open(QIODevice::ReadOnly)) << "this run may read a file without read permission";
    expectEveryUseFallsBack({path});
}

// With a bad file in every use at once the production capture keeps its deadlines: frames go
// out and most deadlines are met.
TEST(ProgramGraphicsSources, TheTapKeepsItsPaceWithBadPictures)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    SceneMain main;
    ProgramSnapshotSource source(*main.viewModel);
    LocalCameraVmState state = main.state();
    state.programLayoutMode = CameraPresetLayoutMode::grid;
    std::size_t fileIndex = 0;
    // Cycles through badFiles by index: with five uses and six files, the uses get the empty,
    // truncated, huge header, text and directory cases in turn, all made in the one folder.
    for (const PictureUse& use : pictureUses())
        use.set(state, badFiles()[fileIndex++ % badFiles().size()].make(dir).toStdString());
    main.viewModel->setState(state);
    // The tap starts only once the snapshot reflects every bad path.
    ASSERT_TRUE(vlm::test::waitUntil([&] { return drawsScene(*source.current(), state); }));

    // Shared, as a capture under way at the stop still reports its frame after this test.
    auto lastFrame = std::make_shared<QImage>();
    auto delivered = std::make_shared<std::atomic<int>>(0);
    // The capture reads the latest snapshot each time, renders it with
    // ProgramRenderer::renderFrame at the broadcast size and passes frames to a callback that
    // keeps the newest one in lastFrame.
    ProgramFrameTap tap(resilientProgramCapture([&source]() { return source.current(); }, kFrameWidth, kFrameHeight,
                                                &ProgramRenderer::renderFrame,
                                                [lastFrame](const QImage& frame) { *lastFrame = frame; }),
                        [delivered](CapturedProgramFrame, std::int64_t, ProgramFrameDone done) {
                            // Called on the tap's pacing thread.
                            ++*delivered;
                            done(true);
                        });
    const qint64 peakBefore = peakResidentKb();
    tap.start();
    // Waits for 2 × fps deliveries, two seconds' worth at the tap's rate, and allows up to 20 s.
    ASSERT_TRUE(vlm::test::waitUntil([&] { return *delivered >= 2 * ProgramFrameTap::fps; }, 20000))
        << "delivered " << delivered->load() << ", dropped " << tap.droppedFrames();
    tap.stop();
    // Generous for a loaded machine; a render held up by a bad file misses many more.
    EXPECT_LE(tap.droppedFrames(), delivered->load());
    EXPECT_LT(peakResidentKb() - peakBefore, 100 * 1024);
    // Waits for any capture still under way at stop to finish before lastFrame is read.
    EXPECT_TRUE(vlm::test::waitUntil([&] { return !tap.isBusy(); }));
    // The last frame must be full broadcast size, showing that renders finished despite the bad
    // files.
    EXPECT_EQ(lastFrame->size(), QSize(kFrameWidth, kFrameHeight));
}

}  // namespace
}  // namespace vlm::app::test

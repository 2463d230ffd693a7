/*
 * Checks that the program picture stays the same however it is produced: the monitor's 1x canvas
 * render against the broadcast frame scaled down to it, the mapping from logical areas to device
 * pixels at pixel ratios 1 and 2, and frames made on several worker threads against one made on
 * this thread. Scenes come from the ProgramScene fixture, each case editing its snapshot or fx
 * before rendering. Every broadcast frame of the first test is saved as a PNG under the build
 * directory for inspection.
 */
#include "program_scene.h"

#include "views/program/render/device_pixels.h"

#include <QDir>
#include <QPainter>

#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace vlm::app::test {
namespace {

// The build directory comes from a compile definition.
const QString kScreenshots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");

// The monitor's 1x render of the canvas, as the studio monitor would paint it.
QImage monitorPicture(const ProgramSnapshot& snapshot, std::int64_t timeMs)
{
    // The canvas size follows the aspect set in programFx, so portrait and landscape scenes get
    // different monitor images.
    const QSizeF canvas = ProgramRenderer::canvasFor(snapshot.state.programFx.aspect);
    QImage image(canvas.toSize(), QImage::Format_ARGB32_Premultiplied);
    // QImage leaves its pixels uninitialised, so fill first: whatever the renderer does not paint
    // reads as opaque black.
    image.fill(Qt::black);
    QPainter painter(&image);
    ProgramRenderer::render(painter, snapshot, canvas, timeMs);
    return image;
}

// A named edit applied to a fresh default scene.
struct ShownCase {
    const char* name;
    std::function<void(ProgramScene&)> set;
};

// The monitor and the broadcast draw one picture: the broadcast frame, scaled to the
// monitor's canvas, differs from the monitor's own render only where edges are resampled.
TEST(ProgramScale, MonitorAndBroadcastShowTheSamePicture)
{
    // The saves below assert success, so the directory must exist first.
    QDir().mkpath(kScreenshots);
    const std::vector<ShownCase> cases = {
        {"grid-quad", [](ProgramScene& s) { s.snapshot.state.programLayoutMode = CameraPresetLayoutMode::grid; }},
        {"pip-live", [](ProgramScene& s) {
             s.snapshot.state.programLayoutMode = CameraPresetLayoutMode::pictureInPicture;
             s.snapshot.programLive = true;
         }},
        {"left-feature-slate", [](ProgramScene& s) {
             s.snapshot.state.programLayoutMode = CameraPresetLayoutMode::grid;
             s.fx().gridArrangement = GridArrangement::leftFeature;
             s.fx().slate = ProgramSlate::technicalDifficulties;
         }},
        {"empty-hints", [](ProgramScene& s) {
             // With no program node and empty slots the triple layout has nothing to show.
             s.snapshot.state.programNodeId.reset();
             s.snapshot.state.programLayoutSlots = {};
             s.snapshot.state.programLayoutMode = CameraPresetLayoutMode::triple;
         }},
        {"failed-sources-thai", [](ProgramScene& s) {
             s.snapshot.thai = true;
             s.snapshot.state.programLayoutMode = CameraPresetLayoutMode::dualPip;
             s.snapshot.sources[QString::fromStdString(ProgramScene::urlOf(kRed))] =
                 SourceFrame{SourceFrame::Status::failed, {}, {}};
             s.snapshot.sources[QString::fromStdString(ProgramScene::urlOf(kGreen))] =
                 SourceFrame{SourceFrame::Status::connecting, {}, {}};
         }},
        {"portrait-pip-vignette", [](ProgramScene& s) {
             s.fx().aspect = ProgramAspect::portrait9x16;
             s.fx().vignetteEnabled = true;
             s.snapshot.state.programLayoutMode = CameraPresetLayoutMode::pictureInPicture;
         }},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramScene scene;
        c.set(scene);
        const QImage monitor = monitorPicture(scene.snapshot, 1000);
        // The output takes the canvas's shape (square 720x720, landscape 1280x720, portrait
        // 720x1280), so scaling it to the monitor size changes no proportions.
        const QSize output = monitor.width() == monitor.height() ? QSize(720, 720)
                             : monitor.width() > monitor.height() ? QSize(1280, 720)
                                                                  : QSize(720, 1280);
        const QImage broadcast = scene.frame(1000, output);
        ASSERT_TRUE(broadcast.save(kScreenshots + "/program-" + c.name + ".png"));
        // Converted to the monitor's format first so both images are read the same way.
        const QImage scaled = broadcast.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                  .scaled(monitor.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double difference = 0;
        for (int y = 0; y < monitor.height(); ++y)
            for (int x = 0; x < monitor.width(); ++x) {
                const QColor a = monitor.pixelColor(x, y);
                const QColor b = scaled.pixelColor(x, y);
                difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                              std::abs(a.blue() - b.blue());
            }
        // Mean absolute difference per colour channel over all pixels; a limit of 4 out of 255
        // lets resampled edges through but not a misplaced or missing element.
        const double perChannel = difference / (3.0 * monitor.width() * monitor.height());
        EXPECT_LT(perChannel, 4.0);
    }
}

TEST(ProgramScale, LogicalAreasMapToTheDevicePixelsTheyCover)
{
    for (const double pixelRatio : {1.0, 2.0}) {
        SCOPED_TRACE(pixelRatio);
        // The buffer is scaled by the ratio so the logical size stays 400 x 300.
        QImage image(QSize(400, 300) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.translate(5, 7);
        painter.scale(2, 2);
        // Edges round to the nearest device pixel: 225.4 becomes 225, or 450.8 becomes 451.
        const QRect expected = pixelRatio == 1.0 ? QRect(25, 27, 200, 100) : QRect(50, 54, 401, 200);
        // With translate(5, 7) and scale(2) the rect's left edge is 5 + 2 × 10 = 25 and its top is
        // 7 + 2 × 10 = 27; at ratio 2 these double to 50 and 54.
        EXPECT_EQ(deviceRectOf(painter, QRectF(10, 10, 100.2, 50)), expected);
        {
            // Inside the scope the painter draws in raw device pixels, so the red fill lands on
            // image pixel (3, 4) at either ratio.
            const DevicePixelScope scope(painter);
            painter.fillRect(QRect(3, 4, 1, 1), Qt::red);
        }
        // Outside the scope the translation and scale apply again, so logical (0, 0) lands at
        // device (5, 7) times the ratio.
        painter.fillRect(QRectF(0, 0, 1, 1), Qt::green);
        // Ends painting before any pixel is read.
        painter.end();
        EXPECT_EQ(image.pixel(3, 4), 0xFFFF0000u);
        EXPECT_EQ(image.pixel(QPoint(5, 7) * pixelRatio), 0xFF00FF00u);
    }
}

// Workers render the broadcast while the UI thread paints the monitor: frames made at the same
// time on several threads at once, sharing the scaled-picture and gradient caches, are the
// frame the UI thread makes alone.
TEST(ProgramScale, FramesFromWorkerThreadsMatchTheOneFromThisThread)
{
    ProgramScene scene(kGrey);
    scene.snapshot.state.programLayoutMode = CameraPresetLayoutMode::mosaic;
    scene.fx().filter = ProgramFilter::warm;
    scene.fx().vignetteEnabled = true;
    scene.fx().slate = ProgramSlate::startingSoon;
    ProgramScene before(kBlue);
    before.snapshot.state.programLayoutMode = CameraPresetLayoutMode::grid;
    // The outgoing grid snapshot and a start at 900 put the 1000 ms frame mid-transition, so two
    // layouts are drawn in one frame.
    scene.snapshot.animation.outgoing = std::make_shared<const ProgramSnapshot>(before.snapshot);
    scene.snapshot.animation.transitionStartMs = 900;
    // The reference is made on this thread before any worker starts.
    const QImage expected = scene.frame(1000);
    std::vector<QImage> frames(4);
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < frames.size(); ++i)
        workers.emplace_back([&scene, &frames, i] {
            // Each worker keeps only its last frame, but five rounds make the renders overlap;
            // each writes only its own element of frames.
            for (int round = 0; round < 5; ++round)
                frames[i] = scene.frame(1000);
        });
    for (std::thread& worker : workers)
        worker.join();
    for (const QImage& frame : frames)
        EXPECT_EQ(frame, expected);
}

// Cards and captions lay out text: workers drawing them while this thread draws the same text
// must neither crash nor differ.
TEST(ProgramScale, CardsAndCaptionsFromWorkerThreadsMatchTheOneFromThisThread)
{
    ProgramScene scene(kRed);
    scene.snapshot.state.programLayoutMode = CameraPresetLayoutMode::mosaic;
    const SourceFrame::Status cards[] = {SourceFrame::Status::failed, SourceFrame::Status::streamUnavailable,
                                         SourceFrame::Status::connecting, SourceFrame::Status::streamLoading};
    const QRgb colours[] = {kRed, kGreen, kBlue, kYellow};
    for (std::size_t i = 0; i < 4; ++i)
        scene.snapshot.sources[QString::fromStdString(ProgramScene::urlOf(colours[i]))] = {cards[i], {}, {}};
    ProgramLowerThird caption;
    caption.id = "lt";
    caption.title = "Somchai Jaidee · ผู้ดำเนินรายการ";
    caption.subtitle = "A long subtitle that has to be cut with an ellipsis somewhere";
    scene.fx().lowerThirds = {caption};
    scene.fx().tickerEnabled = true;
    scene.fx().tickerText = "Breaking: the ticker runs while the workers draw";
    const QImage expected = scene.frame(1000);
    std::vector<QImage> frames(4);
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < frames.size(); ++i)
        workers.emplace_back([&scene, &frames, i] {
            for (int round = 0; round < 20; ++round)
                frames[i] = scene.frame(1000);
        });
    // This thread renders while the workers run, before joining, so its text layout really
    // overlaps theirs.
    for (int round = 0; round < 20; ++round)
        EXPECT_EQ(scene.frame(1000), expected);
    for (std::thread& worker : workers)
        worker.join();
    for (const QImage& frame : frames)
        EXPECT_EQ(frame, expected);
}

}  // namespace
}  // namespace vlm::app::test

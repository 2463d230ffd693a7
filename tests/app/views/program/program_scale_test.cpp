#include "program_scene.h"

#include <QDir>
#include <QPainter>

#include <cmath>
#include <functional>
#include <vector>

namespace vlm::app::test {
namespace {

const QString kScreenshots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");

// The monitor's 1x render of the canvas, as the studio monitor would paint it.
QImage monitorPicture(const ProgramSnapshot& snapshot, std::int64_t timeMs)
{
    const QSizeF canvas = ProgramRenderer::canvasFor(snapshot.state.programFx.aspect);
    QImage image(canvas.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    ProgramRenderer::render(painter, snapshot, canvas, timeMs);
    return image;
}

struct ShownCase {
    const char* name;
    std::function<void(ProgramScene&)> set;
};

// The monitor and the broadcast draw one picture: the broadcast frame, scaled to the
// monitor's canvas, differs from the monitor's own render only where edges are resampled.
TEST(ProgramScale, MonitorAndBroadcastShowTheSamePicture)
{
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
        const QSize output = monitor.width() == monitor.height() ? QSize(720, 720)
                             : monitor.width() > monitor.height() ? QSize(1280, 720)
                                                                  : QSize(720, 1280);
        const QImage broadcast = scene.frame(1000, output);
        ASSERT_TRUE(broadcast.save(kScreenshots + "/program-" + c.name + ".png"));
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
        const double perChannel = difference / (3.0 * monitor.width() * monitor.height());
        EXPECT_LT(perChannel, 4.0);
    }
}

}  // namespace
}  // namespace vlm::app::test

#include "program_scene.h"

#include "views/program/graphics/sprite_cache.h"
#include "views/widgets/glyph_icon.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QThread>
#include <QWidget>

#include <thread>
#include <vector>

namespace vlm::app::test {
namespace {

// A busy show: placeholder cards of failing sources, text cards, pictures, the default logo,
// captions, scoreboard, clock, ticker, the social overlay and a burst, over a vignette.
ProgramScene busyScene()
{
    ProgramScene scene(kRed);
    scene.snapshot.state.programLayoutMode = CameraPresetLayoutMode::grid;
    using Status = SourceFrame::Status;
    scene.snapshot.sources[QString::fromStdString(ProgramScene::urlOf(kRed))] = SourceFrame{Status::failed, {}, {}};
    scene.snapshot.sources[QString::fromStdString(ProgramScene::urlOf(kGreen))] = SourceFrame{Status::undecodable, {}, {}};
    scene.snapshot.sources[QString::fromStdString(ProgramScene::urlOf(kBlue))] =
        SourceFrame{Status::deviceFailed, {}, QStringLiteral("Camera is busy")};
    ProgramFx& fx = scene.fx();
    fx.vignetteEnabled = true;
    fx.logoEnabled = true;
    ProgramLowerThird caption;
    caption.id = "host";
    caption.title = "Host name";
    caption.subtitle = "On air";
    caption.style = LowerThirdStyle::gradient;
    fx.lowerThirds = {caption};
    fx.scoreboardEnabled = true;
    fx.scoreboardStyle = ScoreboardStyle::esports;
    fx.clockMode = ProgramClockMode::clock;
    fx.tiktokEnabled = true;
    fx.tickerEnabled = true;
    fx.tickerText = "Breaking news from the studio";
    scene.snapshot.animation.tickerStartMs = 1000;
    scene.snapshot.animation.bursts = {{1, QStringLiteral("🎉"), 900}};
    return scene;
}

// The frame tap and the monitor render the same snapshots on workers while the UI thread
// draws too, every one of them filling and reading the shared caches (sprites, logos, text
// cards, covers): each frame must come out as one thread alone makes it.
TEST(ProgramRenderThreads, ConcurrentRendersOfBusyShowsMatchASingleOne)
{
    const ProgramScene scene = busyScene();
    ProgramScene thai = busyScene();
    thai.snapshot.thai = true;
    const std::vector<const ProgramSnapshot*> snapshots = {&scene.snapshot, &thai.snapshot};
    const std::vector<QSize> sizes = {QSize(1280, 720), QSize(640, 360)};

    constexpr int kWorkers = 4;
    constexpr int kFrames = 4;
    struct Rendered {
        std::size_t snapshot;
        std::size_t size;
        std::int64_t timeMs;
        QImage frame;
    };
    std::vector<std::vector<Rendered>> rendered(kWorkers + 1);
    // The UI's own painting meanwhile: text and icons of widgets, through pixmaps.
    QWidget card;
    auto* layout = new QHBoxLayout(&card);
    auto* icon = new QLabel(&card);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::brokenImage, Qt::white, 48));
    layout->addWidget(icon);
    layout->addWidget(new QLabel(QStringLiteral("Host name — ข่าวด่วน"), &card));
    SpriteCache::clear();
    const auto renderSeries = [&](int thread) {
        for (int frame = 0; frame < kFrames; ++frame) {
            if (thread == kWorkers) {
                EXPECT_FALSE(card.grab().isNull());
            }
            const std::size_t snapshot = std::size_t(thread + frame) % snapshots.size();
            const std::size_t size = std::size_t(frame) % sizes.size();
            const std::int64_t timeMs = 1000 + frame * 41;
            rendered[std::size_t(thread)].push_back(
                {snapshot, size, timeMs, ProgramRenderer::renderFrame(*snapshots[snapshot], sizes[size], timeMs)});
        }
    };
    std::vector<std::thread> workers;
    for (int thread = 0; thread < kWorkers; ++thread)
        workers.emplace_back(renderSeries, thread);
    ASSERT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    renderSeries(kWorkers);
    for (std::thread& worker : workers)
        worker.join();

    for (const auto& series : rendered) {
        for (const Rendered& one : series) {
            const QImage alone = ProgramRenderer::renderFrame(*snapshots[one.snapshot], sizes[one.size], one.timeMs);
            EXPECT_EQ(one.frame, alone) << "snapshot " << one.snapshot << " size " << one.size << " at " << one.timeMs;
        }
    }
}

}  // namespace
}  // namespace vlm::app::test

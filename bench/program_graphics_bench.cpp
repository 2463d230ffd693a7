// Every program graphic at once over a black 1280 x 720 frame, as the frame tap renders it:
// two lower thirds, the scoreboard, the countdown, the logo, two pictures, the social overlay,
// the ticker, the standby card, two emoji bursts and grain. The render time moves on by one
// tap period per frame, so the animated layers change every time.
#include "views/program/graphics/program_graphics.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

using namespace vlm::app;

constexpr std::int64_t kStart = 1'800'000'000'000;

ProgramSnapshot everyGraphic()
{
    ProgramSnapshot snapshot;
    ProgramFx& fx = snapshot.state.programFx;
    for (int index = 0; index < 2; ++index) {
        ProgramLowerThird caption;
        caption.id = std::to_string(index);
        caption.title = "Host name";
        caption.subtitle = "On air";
        caption.style = index == 0 ? LowerThirdStyle::bar : LowerThirdStyle::gradient;
        caption.offsetY = index == 0 ? 1 : 0.4;
        fx.lowerThirds.push_back(caption);
        ProgramImageOverlay picture;
        picture.id = std::to_string(index);
        picture.path = "/pictures/" + picture.id + ".png";
        picture.offsetX = picture.offsetY = -0.4 + 0.2 * index;
        fx.imageOverlays.push_back(picture);
        QImage decoded(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        decoded.fill(index == 0 ? 0xFFC0392B : 0xFF2980B9);
        snapshot.pictures.insert(QString::fromStdString(picture.path), decoded);
    }
    fx.scoreboardEnabled = true;
    fx.scoreboardStyle = ScoreboardStyle::boxScore;
    fx.scoreboardTitle = "Game 1";
    fx.clockMode = ProgramClockMode::countdown;
    fx.countdownEndMs = kStart + 600'000;
    fx.logoEnabled = true;
    fx.tiktokEnabled = true;
    fx.tiktokHandle = "studio";
    fx.tiktokCaption = "Live all night long";
    fx.tickerEnabled = true;
    fx.tickerText = "Breaking: the concert goes live tonight at eight, on every channel";
    fx.standbyEnabled = true;
    fx.standbyCountdownEndMs = kStart + 300'000;
    fx.grainEnabled = true;
    snapshot.animation.tickerStartMs = kStart;
    snapshot.animation.bursts = {{1, QStringLiteral("🎉"), kStart}, {2, QStringLiteral("❤️"), kStart + 700}};
    return snapshot;
}

// The full set with all but one graphic switched off, to see where the time goes.
ProgramSnapshot onlyGraphic(int which)
{
    ProgramSnapshot all = everyGraphic();
    ProgramSnapshot one;
    one.pictures = all.pictures;
    one.animation.tickerStartMs = all.animation.tickerStartMs;
    ProgramFx& fx = one.state.programFx;
    const ProgramFx& source = all.state.programFx;
    switch (which) {
    case 0: fx.lowerThirds = source.lowerThirds; break;
    case 1: fx = source; fx.lowerThirds.clear(); fx.imageOverlays.clear(); fx.clockMode = ProgramClockMode::none;
        fx.logoEnabled = fx.tiktokEnabled = fx.tickerEnabled = fx.standbyEnabled = fx.grainEnabled = false; break;
    case 2: fx.clockMode = source.clockMode; fx.countdownEndMs = source.countdownEndMs; break;
    case 3: fx.logoEnabled = true; break;
    case 4: fx.imageOverlays = source.imageOverlays; break;
    case 5: fx.tiktokEnabled = true; fx.tiktokHandle = source.tiktokHandle; fx.tiktokCaption = source.tiktokCaption; break;
    case 6: fx.tickerEnabled = true; fx.tickerText = source.tickerText; break;
    case 7: fx.standbyEnabled = true; fx.standbyCountdownEndMs = source.standbyCountdownEndMs; break;
    case 8: one.animation.bursts = all.animation.bursts; break;
    case 9: fx.grainEnabled = true; break;
    default: break;
    }
    return one;
}

void renderFrames(benchmark::State& state, const ProgramSnapshot& snapshot)
{
    const QSizeF canvas(624, 351);
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    std::int64_t time = kStart;
    for (auto _ : state) {
        frame.fill(Qt::black);
        QPainter painter(&frame);
        painter.scale(1280 / canvas.width(), 720 / canvas.height());
        ProgramGraphics::paintUnderSlate(painter, snapshot, canvas, time);
        ProgramGraphics::paintOverSlate(painter, snapshot, canvas, time);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        // One tap period on, and back to the start before the bursts end, so they always fly.
        time = kStart + (time - kStart + 41) % 2000;
    }
}

void everyGraphicAt1280(benchmark::State& state)
{
    renderFrames(state, everyGraphic());
}

// 0 lower thirds, 1 scoreboard, 2 countdown, 3 logo, 4 pictures, 5 social, 6 ticker, 7 standby,
// 8 bursts, 9 grain, 10 none (the black frame alone).
void oneGraphicAt1280(benchmark::State& state)
{
    renderFrames(state, onlyGraphic(static_cast<int>(state.range(0))));
}
BENCHMARK(oneGraphicAt1280)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(everyGraphicAt1280)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

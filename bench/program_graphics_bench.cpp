// Every program graphic at once over a black 1280 x 720 frame, as the frame tap renders it:
// two lower thirds, the scoreboard, the countdown, the logo, two pictures, the social overlay,
// the ticker, the standby card, two emoji bursts and grain. The render time moves on by one
// tap period per frame, so the animated layers change every time.
#include "program_bench_graphics.h"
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
    vlm::bench::addEveryGraphic(snapshot, kStart, QSize(1920, 1080));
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

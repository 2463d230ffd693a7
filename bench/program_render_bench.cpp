// The program renderer's frame at the broadcast's 1280 x 720, down to the RGBA bytes the host
// takes: the worst case (a mosaic of four sources half way through a fade, a colour filter,
// the vignette, a slate and a half-done fade to black) and a bare one-source frame. Every
// frame brings new source pictures, as live cameras do. Target: the worst median, with and
// without every graphic, at most 5 ms on one core (taskset -c N); the figures are printed
// beside it, never checked.
#include "program_bench_graphics.h"
#include "views/program/program_renderer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vlm::app;

constexpr QRgb kColours[] = {0xFFE04040, 0xFF40C060, 0xFF4060E0, 0xFFE0C040};
constexpr std::int64_t kNowMs = 100000;

std::string urlOf(int index)
{
    return "http://127.0.0.1:9/cam" + std::to_string(index) + ".mjpeg";
}

ProgramSnapshot sceneOf(int sources, CameraPresetLayoutMode mode, int programIndex)
{
    ProgramSnapshot snapshot;
    snapshot.isMain = true;
    snapshot.programLive = true;
    auto& state = snapshot.state;
    state.role = LocalCameraRole::main;
    state.localNodeId = "main";
    for (int i = 0; i < sources; ++i) {
        LocalCameraSource camera;
        camera.id = "cam" + std::to_string(i);
        camera.streamUrl = urlOf(i);
        state.localCameras.push_back(camera);
    }
    state.programNodeId = "main";
    state.programCameraId = "cam" + std::to_string(programIndex);
    for (int i = 1; i < sources; ++i)
        state.programLayoutSlots[i - 1] = ProgramLayoutSlot{"main", "cam" + std::to_string((programIndex + i) % sources), ""};
    state.programLayoutMode = mode;
    return snapshot;
}

// New pictures for every source, each at the size its cell needs.
void refreshSources(ProgramSnapshot& snapshot, int sources, QSize size, int frameNumber)
{
    for (int i = 0; i < sources; ++i) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor::fromRgba(kColours[i]).lighter(100 + frameNumber % 7));
        snapshot.sources.insert(QString::fromStdString(urlOf(i)), SourceFrame{SourceFrame::Status::picture, picture, {}});
    }
}

struct Figures {
    double median = 0;
    double p99 = 0;
};

std::map<std::string, Figures> figures;

void runFrames(benchmark::State& state, const std::string& name, ProgramSnapshot snapshot, int sources, QSize sourceSize)
{
    std::vector<double> durations;
    std::vector<std::uint8_t> bytes;
    int frameNumber = 0;
    for (auto _ : state) {
        state.PauseTiming();
        refreshSources(snapshot, sources, sourceSize, ++frameNumber);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const QImage frame = ProgramRenderer::renderFrame(snapshot, QSize(1280, 720), kNowMs);
        bytes.resize(std::size_t(frame.sizeInBytes()));
        std::memcpy(bytes.data(), frame.constBits(), bytes.size());
        durations.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(bytes.data());
    }
    std::sort(durations.begin(), durations.end());
    const double median = durations[durations.size() / 2];
    const double p99 = durations[std::min(durations.size() - 1, durations.size() * 99 / 100)];
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    figures[name] = {median, p99};
}

// Four sources in a mosaic, mid-fade from another mosaic, under a filter, the vignette, a
// slate and half of a fade to black.
ProgramSnapshot worstScene()
{
    ProgramSnapshot outgoing = sceneOf(4, CameraPresetLayoutMode::mosaic, 1);
    ProgramSnapshot snapshot = sceneOf(4, CameraPresetLayoutMode::mosaic, 0);
    auto& fx = snapshot.state.programFx;
    fx.transition = ProgramTransition::fade;
    fx.filter = ProgramFilter::sepia;
    fx.vignetteEnabled = true;
    fx.slate = ProgramSlate::beRightBack;
    fx.fadeToBlack = true;
    refreshSources(outgoing, 4, QSize(640, 360), 0);
    snapshot.animation.outgoing = std::make_shared<const ProgramSnapshot>(outgoing);
    snapshot.animation.transitionStartMs = kNowMs - 140;
    snapshot.animation.fadeChangedMs = kNowMs - 125;
    return snapshot;
}

void worstFrame(benchmark::State& state)
{
    ProgramSnapshot snapshot = worstScene();
    runFrames(state, "worst", snapshot, 4, QSize(640, 360));
}

// The worst case with every graphic on as well.
void worstFrameWithGraphics(benchmark::State& state)
{
    ProgramSnapshot snapshot = worstScene();
    vlm::bench::addEveryGraphic(snapshot, kNowMs, QSize(384, 216));
    runFrames(state, "worst with graphics", snapshot, 4, QSize(640, 360));
}

void bareFrame(benchmark::State& state)
{
    runFrames(state, "bare", sceneOf(1, CameraPresetLayoutMode::single, 0), 1, QSize(1280, 720));
}

}  // namespace

BENCHMARK(worstFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(worstFrameWithGraphics)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(bareFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Text layout needs the application's fonts.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const auto print = [](const char* name, bool hasTarget) {
        if (!figures.count(name))
            return;
        std::printf("%-20s median %.2f ms, p99 %.2f ms%s\n", name, figures[name].median, figures[name].p99,
                    hasTarget ? " (target: median <= 5 ms on one core)" : "");
    };
    print("worst", true);
    print("worst with graphics", true);
    print("bare", false);
    const auto ratio = [](const char* over, const char* under) {
        if (figures.count(over) && figures.count(under) && figures[under].median > 0)
            std::printf("%s / %s median: %.2f\n", over, under, figures[over].median / figures[under].median);
    };
    ratio("worst with graphics", "worst");
    ratio("worst", "bare");
    benchmark::Shutdown();
    return 0;
}

// One render block of 480 frames with every source busy for the whole run: the main player
// through EQ, reverb and delay, both decks at a speed other than 1 with pitch and filter, all
// sixteen pads looping, the microphone on (the null capture device looping a voice-like tone)
// with sidechain ducking, and eight taps. Long clips are sought back to their start before
// they can end. Each block is timed alone; the figures are the median and the 99th
// percentile as a share of the block's own 10 ms, in the render thread's own CPU time (what
// the engine costs) and in wall time (which on a shared machine also holds preemption).
//
// "paced" renders one block every 10 ms as the render device does, so caches cool between
// blocks as they do in the studio; "back_to_back" renders as fast as it can, with hot caches.
// Without a render device of its own the engine reads the null microphone in each block, so
// the microphone sounds in both; the share of blocks whose program bus differs from the device
// output (the microphone in it, the music ducked) is printed to show it.
#include "audio/engine/audio_engine.h"
#include "recorder/wav_writer.h"
#include "support/every_source_scene.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

namespace {

constexpr std::uint32_t kBlockFrames = 480;
constexpr double kBlockMicroseconds = 10000.0;
constexpr double kMedianTargetPercent = 0.5;
constexpr double kTailTargetPercent = 1.0;
// Sought back well before the fastest deck (1.3 x 2^(3/12)) runs off a 20-second clip.
constexpr int kBlocksBetweenSeeks = 1000;

// A stereo two-tone WAV of `seconds` at 48 kHz, written into folder; empty on failure.
std::string toneFile(const QTemporaryDir& folder, const QString& name, double left, double right, double seconds,
                     std::uint32_t channels = 2)
{
    const std::string path = folder.filePath(name).toStdString();
    const auto frames = static_cast<std::uint32_t>(seconds * 48000.0);
    std::vector<std::int16_t> samples;
    samples.reserve(std::size_t{frames} * channels);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double time = i / 48000.0;
        samples.push_back(static_cast<std::int16_t>(9000.0 * std::sin(2.0 * std::numbers::pi * left * time)));
        if (channels == 2)
            samples.push_back(static_cast<std::int16_t>(9000.0 * std::sin(2.0 * std::numbers::pi * right * time)));
    }
    vlm::WavWriter writer;
    if (!writer.open(QString::fromStdString(path), 48000, static_cast<std::uint16_t>(channels))
        || !writer.write(samples.data(), samples.size()) || !writer.finalize())
        return {};
    return path;
}

struct BlockTimes {
    double median = 0.0;
    double tail = 0.0;
};

double threadMicroseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct RunTimes {
    BlockTimes processor;
    BlockTimes wall;
    double microphonePercent = 0.0;
};

BlockTimes percentOfBlock(std::vector<double> microseconds)
{
    if (microseconds.empty())
        return {};
    std::sort(microseconds.begin(), microseconds.end());
    const auto at = [&microseconds](double share) {
        const auto index = static_cast<std::size_t>(share * static_cast<double>(microseconds.size() - 1));
        return microseconds[index] / kBlockMicroseconds * 100.0;
    };
    return {at(0.5), at(0.99)};
}

std::map<std::string, RunTimes>& results()
{
    static std::map<std::string, RunTimes> figures;
    return figures;
}

void renderEverythingOn(benchmark::State& state, bool isPaced)
{
    const QTemporaryDir folder;
    const std::string track = toneFile(folder, "track.wav", 440.0, 554.0, 20.0);
    const std::string deck = toneFile(folder, "deck.wav", 330.0, 392.0, 20.0);
    const std::string pad = toneFile(folder, "pad.wav", 880.0, 660.0, 0.37);
    const std::string voice = toneFile(folder, "voice.wav", 210.0, 0.0, 3.0, 1);
    if (track.empty() || deck.empty() || pad.empty() || voice.empty()) {
        state.SkipWithError("cannot write the clips");
        return;
    }
    // The capture device is the null one, looping the voice at the device's pace.
    setenv("VELMORANT_AUDIO", "null", 1);
    setenv("VELMORANT_NULL_MIC", voice.c_str(), 1);
    vlm::AudioEngine engine;
    vlm::test::playEverySource(engine, track, deck, pad);
    if (!engine.micEnable(true)) {
        state.SkipWithError("the null capture device did not start");
        return;
    }
    engine.setSidechain(true, 0.5);
    std::vector<std::vector<std::int16_t>> copies(8, std::vector<std::int16_t>(kBlockFrames * 2));
    for (auto& copy : copies) {
        engine.addPcmTap([&copy](const std::int16_t* samples, std::uint32_t frames, std::uint32_t, std::uint32_t) {
            std::copy(samples, samples + std::size_t{frames} * 2, copy.begin());
        });
    }

    std::vector<std::int16_t> output(kBlockFrames * 2);
    std::vector<double> microseconds;
    std::vector<double> processorMicroseconds;
    microseconds.reserve(static_cast<std::size_t>(state.max_iterations));
    processorMicroseconds.reserve(static_cast<std::size_t>(state.max_iterations));
    auto nextBlock = std::chrono::steady_clock::now();
    int blocks = 0;
    int blocksWithMicrophone = 0;
    for (auto _ : state) {
        if (++blocks % kBlocksBetweenSeeks == 0) {
            engine.seek(0.0);
            engine.deckSeek(0, 0.0);
            engine.deckSeek(1, 0.0);
        }
        if (isPaced) {
            nextBlock += std::chrono::microseconds(static_cast<int>(kBlockMicroseconds));
            std::this_thread::sleep_until(nextBlock);
        }
        const double processorStart = threadMicroseconds();
        const auto start = std::chrono::steady_clock::now();
        engine.renderBlock(output.data(), kBlockFrames);
        const auto end = std::chrono::steady_clock::now();
        processorMicroseconds.push_back(threadMicroseconds() - processorStart);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
        if (!std::equal(output.begin(), output.end(), copies.front().begin()))
            ++blocksWithMicrophone;
        const double elapsed = std::chrono::duration<double, std::micro>(end - start).count();
        microseconds.push_back(elapsed);
        state.SetIterationTime(elapsed / 1e6);
    }
    engine.micEnable(false);
    const RunTimes times{percentOfBlock(processorMicroseconds), percentOfBlock(microseconds),
                         blocks > 0 ? 100.0 * blocksWithMicrophone / blocks : 0.0};
    state.counters["cpu_median_pct"] = times.processor.median;
    state.counters["cpu_p99_pct"] = times.processor.tail;
    state.counters["wall_median_pct"] = times.wall.median;
    state.counters["wall_p99_pct"] = times.wall.tail;
    results()[isPaced ? "paced" : "back_to_back"] = times;
}

void BM_RenderBlockPaced(benchmark::State& state)
{
    renderEverythingOn(state, true);
}
// 30 seconds of real time.
BENCHMARK(BM_RenderBlockPaced)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RenderBlockBackToBack(benchmark::State& state)
{
    renderEverythingOn(state, false);
}
BENCHMARK(BM_RenderBlockBackToBack)->Iterations(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [name, times] : results()) {
        std::printf("%s, render thread CPU: block median %.3f %% of 10 ms (target <= %.1f, ratio to target %.2f), "
                    "99th percentile %.3f %% (target <= %.1f, ratio to target %.2f); wall time: median %.3f %%, "
                    "99th percentile %.3f %%; microphone in the program bus in %.1f %% of blocks\n",
                    name.c_str(), times.processor.median, kMedianTargetPercent,
                    times.processor.median / kMedianTargetPercent, times.processor.tail, kTailTargetPercent,
                    times.processor.tail / kTailTargetPercent, times.wall.median, times.wall.tail,
                    times.microphonePercent);
    }
    benchmark::Shutdown();
    return 0;
}

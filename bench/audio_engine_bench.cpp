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
//
// For the paced run the blocks over the tail's target are sorted by what else happened on the
// core: the thread switched out or faulted, an interrupt inside the block, a wake-up well later
// than the run's usual one (the core was busy with other work when the block fell due, so it
// starts colder), or none of these (the render's own cost).
#include "audio/engine/audio_engine.h"
#include "recorder/wav_writer.h"
#include "support/every_source_scene.h"

#include "block_disturbances.h"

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

// A wake-up this much later than the run's median one means the core was busy elsewhere.
constexpr double kLateWakeMicroseconds = 200.0;

struct TailCauses {
    bool isCounted = false;
    bool hasInterrupts = false;
    double slowPercent = 0.0;
    std::size_t slowBlocks = 0;
    double switchedOrFaultedPercent = 0.0;
    double interruptedPercent = 0.0;
    double lateWakePercent = 0.0;
    double nonePercent = 0.0;
    double tickPercent = 0.0;
};

struct RunTimes {
    BlockTimes processor;
    BlockTimes wall;
    double microphonePercent = 0.0;
    TailCauses tail;
};

struct BlockRecord {
    double processorMicroseconds = 0.0;
    double lateMicroseconds = 0.0;
    vlm::bench::Disturbances disturbances;
};

TailCauses tailCauses(const std::vector<BlockRecord>& blocks, bool hasInterrupts)
{
    TailCauses causes;
    if (blocks.empty())
        return causes;
    std::vector<double> lateness;
    lateness.reserve(blocks.size());
    for (const BlockRecord& block : blocks)
        lateness.push_back(block.lateMicroseconds);
    std::nth_element(lateness.begin(), lateness.begin() + static_cast<std::ptrdiff_t>(lateness.size() / 2),
                     lateness.end());
    const double lateWake = lateness[lateness.size() / 2] + kLateWakeMicroseconds;
    std::size_t switchedOrFaulted = 0;
    std::size_t interrupted = 0;
    std::size_t late = 0;
    std::size_t ticked = 0;
    for (const BlockRecord& block : blocks) {
        const vlm::bench::Disturbances& seen = block.disturbances;
        if (seen.timerInterrupts > 0)
            ++ticked;
        if (block.processorMicroseconds <= kTailTargetPercent / 100.0 * kBlockMicroseconds)
            continue;
        ++causes.slowBlocks;
        if (seen.switches > 0 || seen.faults > 0)
            ++switchedOrFaulted;
        else if (seen.timerInterrupts > 0 || seen.otherInterrupts > 0)
            ++interrupted;
        else if (block.lateMicroseconds > lateWake)
            ++late;
    }
    const auto percentOf = [](std::size_t part, std::size_t whole) {
        return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
    };
    causes.isCounted = true;
    causes.hasInterrupts = hasInterrupts;
    causes.slowPercent = percentOf(causes.slowBlocks, blocks.size());
    causes.switchedOrFaultedPercent = percentOf(switchedOrFaulted, causes.slowBlocks);
    causes.interruptedPercent = percentOf(interrupted, causes.slowBlocks);
    causes.lateWakePercent = percentOf(late, causes.slowBlocks);
    causes.nonePercent = percentOf(causes.slowBlocks - switchedOrFaulted - interrupted - late, causes.slowBlocks);
    causes.tickPercent = percentOf(ticked, blocks.size());
    return causes;
}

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
    const vlm::bench::BlockDisturbances disturbances;
    std::vector<BlockRecord> records;
    if (isPaced)
        records.reserve(static_cast<std::size_t>(state.max_iterations));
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
        // Read before the clocks start, so that its own cost stays out of the block's.
        const vlm::bench::Disturbances before = isPaced ? disturbances.now() : vlm::bench::Disturbances{};
        const double processorStart = threadMicroseconds();
        const auto start = std::chrono::steady_clock::now();
        engine.renderBlock(output.data(), kBlockFrames);
        const auto end = std::chrono::steady_clock::now();
        processorMicroseconds.push_back(threadMicroseconds() - processorStart);
        if (isPaced) {
            records.push_back({processorMicroseconds.back(),
                               std::chrono::duration<double, std::micro>(start - nextBlock).count(),
                               disturbances.now().since(before)});
        }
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
                         blocks > 0 ? 100.0 * blocksWithMicrophone / blocks : 0.0,
                         tailCauses(records, disturbances.canCountInterrupts())};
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
        const TailCauses& tail = times.tail;
        if (!tail.isCounted)
            continue;
        std::printf("%s, blocks over %.1f %% of 10 ms: %.2f %% (%zu); of them switched out or faulted %.1f %%, ",
                    name.c_str(), kTailTargetPercent, tail.slowPercent, tail.slowBlocks, tail.switchedOrFaultedPercent);
        if (tail.hasInterrupts)
            std::printf("interrupted %.1f %%, ", tail.interruptedPercent);
        else
            std::printf("interrupted not counted (no right to trace), ");
        std::printf("woken over %.0f us later than the median wake-up %.1f %%, none of these %.1f %%", kLateWakeMicroseconds,
                    tail.lateWakePercent, tail.nonePercent);
        if (tail.hasInterrupts)
            std::printf("; the tick inside %.2f %% of all blocks", tail.tickPercent);
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}

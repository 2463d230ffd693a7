#include "audio/engine/audio_engine.h"
#include "recorder/wav_writer.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kBlockFrames = 480;
constexpr double kBlockSeconds = kBlockFrames / 48000.0;

// A two-second stereo tone for the clips, written into folder.
std::string toneFile(const QTemporaryDir& folder, double frequency)
{
    const std::string path =
        folder.filePath(QStringLiteral("tone-%1.wav").arg(static_cast<int>(frequency))).toStdString();
    const std::uint32_t frames = 96000;
    std::vector<std::int16_t> samples;
    samples.reserve(std::size_t{frames} * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto sample = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * std::numbers::pi * frequency * i / 48000.0));
        samples.push_back(sample);
        samples.push_back(sample);
    }
    vlm::WavWriter writer;
    if (!writer.open(QString::fromStdString(path), 48000, 2) || !writer.write(samples.data(), samples.size())
        || !writer.finalize())
        return {};
    return path;
}

// Everything running at once: main player through EQ, reverb and delay, both decks with
// speed, pitch and filter, all sixteen pads looping, the microphone chain feeding the
// program bus with ducking, and eight taps.
void BM_RenderBlockEverythingOn(benchmark::State& state)
{
    // Made before the engine so that the clip's file outlives it.
    const QTemporaryDir folder;
    vlm::AudioEngine engine;
    const std::string tone = toneFile(folder, 440.0);
    if (tone.empty()) {
        state.SkipWithError("cannot write the tone file");
        return;
    }
    engine.loadTrack(tone);
    engine.setEqBass(0.4);
    engine.setEqMid(-0.3);
    engine.setEqTreble(0.2);
    engine.setReverbMix(0.4);
    engine.setDelayTime(250.0);
    engine.setDelayFeedback(0.5);
    engine.setDelayMix(0.3);
    engine.play();
    for (int deck = 0; deck < 2; ++deck) {
        engine.deckLoad(deck, tone);
        engine.deckSetSpeed(deck, 1.1 + 0.2 * deck);
        engine.deckSetPitch(deck, 3.0 - 5.0 * deck);
        engine.deckSetFilter(deck, deck == 0 ? 0.3 : 0.7);
        engine.deckPlay(deck);
    }
    for (int pad = 0; pad < 16; ++pad) {
        engine.padLoad(pad, tone);
        engine.padSetLooping(pad, true);
        engine.padSetVolume(pad, 0.2);
        engine.padTrigger(pad);
    }
    engine.setSidechain(true, 0.5);
    std::vector<std::vector<std::int16_t>> copies(8, std::vector<std::int16_t>(kBlockFrames * 2));
    for (auto& copy : copies) {
        engine.addPcmTap([&copy](const std::int16_t* samples, std::uint32_t frames, std::uint32_t, std::uint32_t) {
            std::copy(samples, samples + std::size_t{frames} * 2, copy.begin());
        });
    }
    std::vector<std::int16_t> microphone(kBlockFrames);
    for (std::uint32_t i = 0; i < kBlockFrames; ++i)
        microphone[i] = static_cast<std::int16_t>(6000.0 * std::sin(2.0 * std::numbers::pi * 1000.0 * i / 48000.0));
    std::vector<std::int16_t> output(kBlockFrames * 2);
    for (auto _ : state) {
        engine.processMicBlock(microphone.data(), kBlockFrames);
        engine.renderBlock(output.data(), kBlockFrames);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.counters["percent_of_10ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlockSeconds * 0.01, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderBlockEverythingOn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

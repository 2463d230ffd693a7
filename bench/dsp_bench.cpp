// Cost of each effect block for one 480-frame stereo block (10 ms at 48 kHz), the way the
// render and capture threads run them: frame by frame, with denormals flushed.
#include "audio/dsp/deck_filter.h"
#include "audio/dsp/microphone_filter.h"
#include "audio/dsp/reverb.h"
#include "audio/dsp/scoped_denormal_flush.h"
#include "audio/dsp/soft_clip.h"
#include "audio/dsp/stereo_delay.h"
#include "audio/dsp/three_band_eq.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace {

constexpr int kFrames = 480;

struct StereoBlock {
    std::array<float, kFrames> left{};
    std::array<float, kFrames> right{};
};

// Music-like input: two tones and a little deterministic noise, below full scale.
StereoBlock programBlock()
{
    StereoBlock block;
    unsigned int noise = 12345u;
    for (int frame = 0; frame < kFrames; ++frame) {
        noise = noise * 1664525u + 1013904223u;
        const float hiss = static_cast<float>(noise >> 9) / 8388608.0f - 1.0f;
        block.left[frame] = 0.4f * std::sin(0.0575f * frame) + 0.05f * hiss;
        block.right[frame] = 0.4f * std::sin(0.0131f * frame) - 0.05f * hiss;
    }
    return block;
}

template <typename Process>
void runStereo(benchmark::State& state, Process&& process)
{
    const vlm::ScopedDenormalFlush flush;
    const StereoBlock input = programBlock();
    StereoBlock output;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            float left = input.left[frame];
            float right = input.right[frame];
            process(left, right);
            output.left[frame] = left;
            output.right[frame] = right;
        }
        benchmark::DoNotOptimize(output);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void threeBandEq(benchmark::State& state)
{
    vlm::ThreeBandEq eq;
    eq.set(0.5f, -0.25f, 0.75f);
    runStereo(state, [&eq](float& left, float& right) { eq.process(left, right); });
}

void deckFilter(benchmark::State& state)
{
    vlm::DeckFilter filter;
    filter.set(0.2f);
    runStereo(state, [&filter](float& left, float& right) { filter.process(left, right); });
}

void stereoDelay(benchmark::State& state)
{
    vlm::StereoDelay delay;
    delay.set(500.0f, 0.5f, 0.5f);
    runStereo(state, [&delay](float& left, float& right) { delay.process(left, right); });
}

void reverb(benchmark::State& state)
{
    vlm::Reverb reverb;
    reverb.wet = 0.5f;
    runStereo(state, [&reverb](float& left, float& right) { reverb.process(left, right); });
}

void softClip(benchmark::State& state)
{
    // Louder than full scale so that most samples take the knee.
    runStereo(state, [](float& left, float& right) {
        left = vlm::softClip(left * 2.5f);
        right = vlm::softClip(right * 2.5f);
    });
}

void microphoneFilter(benchmark::State& state)
{
    // The microphone is mono: one section chain per frame.
    vlm::MicrophoneFilter filter;
    runStereo(state, [&filter](float& left, float&) { left = filter.process(left); });
}

}  // namespace

BENCHMARK(threeBandEq);
BENCHMARK(deckFilter);
BENCHMARK(stereoDelay);
BENCHMARK(reverb);
BENCHMARK(softClip);
BENCHMARK(microphoneFilter);

BENCHMARK_MAIN();

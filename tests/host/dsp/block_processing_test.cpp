#include "tone_meter.h"

#include "audio/dsp/deck_filter.h"
#include "audio/dsp/reverb.h"
#include "audio/dsp/stereo_delay.h"
#include "audio/dsp/three_band_eq.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vlm {
namespace {

// A stereo processor behind one interface: `process` runs a block in place.
struct Processor {
    std::function<void(float* left, float* right, std::uint32_t frames)> process;
};

struct Maker {
    std::string name;
    std::function<Processor()> make;
};

template <typename Effect>
Processor wrap(std::shared_ptr<Effect> effect)
{
    return {[effect](float* left, float* right, std::uint32_t frames) { effect->process(left, right, frames); }};
}

std::vector<Maker> makers()
{
    return {
        {"equaliser",
         [] {
             auto eq = std::make_shared<ThreeBandEq>();
             eq->set(0.8f, -0.6f, 0.4f);
             return wrap(eq);
         }},
        {"reverb",
         [] {
             auto reverb = std::make_shared<Reverb>();
             reverb->wet = 0.5f;
             return wrap(reverb);
         }},
        {"delay",
         [] {
             auto delay = std::make_shared<StereoDelay>();
             delay->set(7.0f, 0.7f, 0.4f);
             return wrap(delay);
         }},
        {"deck filter",
         [] {
             auto filter = std::make_shared<DeckFilter>();
             filter->set(0.2f);
             return wrap(filter);
         }},
    };
}

// Uneven blocks (single frames, odd sizes, a whole second) must give exactly what one frame at
// a time gives: each block hands its states and positions on to the next.
TEST(BlockProcessing, AnySplitIntoBlocksGivesTheFrameByFrameSamples)
{
    constexpr int kFrames = 60000;
    std::vector<float> left = test::sineWave(440.0, 0.8, kFrames);
    std::vector<float> right = test::sineWave(3100.0, 0.5, kFrames);
    // A click, and a value every processor must take as silence.
    left[5000] = 1.0f;
    right[7001] = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::uint32_t> sizes = {1, 7, 480, 1023, 48000, 256, 2};
    for (const Maker& maker : makers()) {
        Processor single = maker.make();
        std::vector<float> expectedLeft = left;
        std::vector<float> expectedRight = right;
        for (int frame = 0; frame < kFrames; ++frame)
            single.process(&expectedLeft[frame], &expectedRight[frame], 1);

        Processor blocks = maker.make();
        std::vector<float> actualLeft = left;
        std::vector<float> actualRight = right;
        std::size_t done = 0;
        for (std::size_t block = 0; done < kFrames; ++block) {
            const auto frames = static_cast<std::uint32_t>(std::min<std::size_t>(sizes[block % sizes.size()], kFrames - done));
            blocks.process(actualLeft.data() + done, actualRight.data() + done, frames);
            done += frames;
        }
        ASSERT_EQ(0, std::memcmp(expectedLeft.data(), actualLeft.data(), kFrames * sizeof(float))) << maker.name;
        ASSERT_EQ(0, std::memcmp(expectedRight.data(), actualRight.data(), kFrames * sizeof(float))) << maker.name;
        // The processors did change the signal, so equal outputs mean something.
        ASSERT_NE(0, std::memcmp(left.data(), actualLeft.data(), kFrames * sizeof(float))) << maker.name;
    }
}

}  // namespace
}  // namespace vlm

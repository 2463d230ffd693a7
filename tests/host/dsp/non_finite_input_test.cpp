/*
 * Feeds each stateful DSP block a sine with one bad sample on the left. The bad sample is NaN, an
 * infinity or a huge finite value. Each output is compared exactly with a twin run that had 0 at
 * that frame. Both runs come from the same factory, so they start with the same settings and an
 * untouched state. 96000 frames, two seconds at 48 kHz, leave time for the sample to go through
 * every filter state and feedback path.
 */
#include "tone_meter.h"

#include "audio/dsp/deck_filter.h"
#include "audio/dsp/microphone_filter.h"
#include "audio/dsp/reverb.h"
#include "audio/dsp/stereo_delay.h"
#include "audio/dsp/three_band_eq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace vlm {
namespace {

using StereoProcess = std::function<void(float&, float&)>;

// Pairs a trace name with a factory that returns a fresh, independent processor each time it is
// called.
struct BlockCase {
    std::string name;
    std::function<StereoProcess()> make;
};

std::vector<BlockCase> statefulBlocks()
{
    return {
        {"microphone filter",
         [] {
             // The shared_ptr lets the copyable std::function own the filter. The filter is mono,
             // so only left is processed and right takes a copy of the result.
             auto filter = std::make_shared<MicrophoneFilter>();
             return StereoProcess([filter](float& left, float& right) {
                 left = filter->process(left);
                 right = left;
             });
         }},
        {"equaliser",
         [] {
             auto eq = std::make_shared<ThreeBandEq>();
             eq->set(1.0f, -0.5f, 0.5f);
             return StereoProcess([eq](float& left, float& right) { eq->process(left, right); });
         }},
        {"deck low-pass",
         [] {
             auto filter = std::make_shared<DeckFilter>();
             // Knobs 0.2 and 0.8 lie on either side of the bypass band, giving a low-pass case and
             // a high-pass case.
             filter->set(0.2f);
             return StereoProcess([filter](float& left, float& right) { filter->process(left, right); });
         }},
        {"deck high-pass",
         [] {
             auto filter = std::make_shared<DeckFilter>();
             filter->set(0.8f);
             return StereoProcess([filter](float& left, float& right) { filter->process(left, right); });
         }},
        {"delay",
         [] {
             auto delay = std::make_shared<StereoDelay>();
             // A 10 ms delay with 0.95 feedback sends the bad frame round the loop many times
             // within the run.
             delay->set(10.0f, 0.95f, 0.5f);
             return StereoProcess([delay](float& left, float& right) { delay->process(left, right); });
         }},
        {"reverb",
         [] {
             auto reverb = std::make_shared<Reverb>();
             reverb->wet = 1.0f;
             return StereoProcess([reverb](float& left, float& right) { reverb->process(left, right); });
         }},
    };
}

// One bad sample on the left is taken as silence: every output stays finite and matches a run
// that had a zero there, long after the sample went through every feedback path.
TEST(NonFiniteInput, BadSampleNeverPoisonsABlock)
{
    // 1.0e30 and −max are finite, but the test requires the same output as for zero, so they count
    // as bad input too.
    const float badSamples[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), 1.0e30f,
                                -std::numeric_limits<float>::max()};
    constexpr int frames = 96000;
    constexpr int badFrame = 1000;
    const auto signal = test::sineWave(440.0, 0.5, frames);
    for (const BlockCase& block : statefulBlocks()) {
        for (const float bad : badSamples) {
            SCOPED_TRACE(block.name + " with " + std::to_string(bad));
            StereoProcess struck = block.make();
            StereoProcess reference = block.make();
            for (int frame = 0; frame < frames; ++frame) {
                float struckLeft = frame == badFrame ? bad : signal[frame];
                float struckRight = signal[frame];
                float referenceLeft = frame == badFrame ? 0.0f : signal[frame];
                float referenceRight = signal[frame];
                struck(struckLeft, struckRight);
                reference(referenceLeft, referenceRight);
                // Equality alone would also hold if both runs gave matching non-finite values, so
                // finiteness is checked separately.
                ASSERT_TRUE(std::isfinite(struckLeft) && std::isfinite(struckRight)) << "frame " << frame;
                ASSERT_EQ(referenceLeft, struckLeft) << "frame " << frame;
                ASSERT_EQ(referenceRight, struckRight) << "frame " << frame;
            }
        }
    }
}

}  // namespace
}  // namespace vlm

/*
 * Runs a StereoBiquad, which carries left and right in lanes of one section, beside two plain
 * Biquad sections fed the same samples. Each output must match bit for bit. Each case sets one
 * filter, runs 2000 frames, then switches to a second filter without a reset. The stereo
 * coefficients are read out, set by the same helper as the plain sections and written back.
 * Non-finite and very large inputs are mixed in at fixed frames.
 */
#include "audio/dsp/biquad.h"
#include "audio/dsp/stereo_biquad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace vlm {
namespace {

bool isSameBits(float a, float b)
{
    // memcmp rather than == makes NaN outputs compare equal to themselves and keeps +0 and -0
    // apart.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The equaliser and the deck filters run both channels through one StereoBiquad, and what they
// output must not move by a single bit from two separate sections: checked through filters of
// every kind, a coefficient change mid-stream (states kept), and samples that must be silenced.
TEST(StereoBiquad, EqualsTwoSeparateSectionsBitForBit)
{
    const auto lowPass = [](Biquad& section) { setLowPass(section, 48000.0f, 400.0f, 1.0f); };
    const auto highPass = [](Biquad& section) { setHighPass(section, 48000.0f, 3000.0f, 1.0f); };
    const auto lowShelf = [](Biquad& section) { setLowShelf(section, 48000.0f, 100.0f, 9.0f); };
    const auto peak = [](Biquad& section) { setPeaking(section, 48000.0f, 1000.0f, -7.5f, 0.9f); };
    const auto highShelf = [](Biquad& section) { setHighShelf(section, 48000.0f, 10000.0f, 12.0f); };
    const auto passThrough = [](Biquad& section) { section.setPassThrough(); };
    const struct {
        const char* name;
        void (*first)(Biquad&);
        void (*second)(Biquad&);
    } cases[] = {{"low-pass, then high-pass", lowPass, highPass},
                 {"low shelf, then peak", lowShelf, peak},
                 {"high shelf, then pass-through", highShelf, passThrough},
                 {"pass-through, then low-pass", passThrough, lowPass}};
    // The fixed seed makes every run draw the same samples, so a failure repeats at the same
    // frame.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> sample(-1.2f, 1.2f);
    const float unusable[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 3.0e9f};
    for (const auto& c : cases) {
        Biquad left;
        Biquad right;
        StereoBiquad stereo;
        for (int stage = 0; stage < 2; ++stage) {
            Biquad section = stereo.coefficients();
            (stage == 0 ? c.first : c.second)(section);
            stereo.setCoefficients(section);
            (stage == 0 ? c.first : c.second)(left);
            (stage == 0 ? c.first : c.second)(right);
            for (int frame = 0; frame < 2000; ++frame) {
                float inLeft = sample(random);
                float inRight = sample(random);
                // Left and right get unusable values on different frames (every 97th from 5, every
                // 89th from 7), so anything crossing lanes would show on the clean channel.
                if (frame % 97 == 5)
                    inLeft = unusable[frame % 4];
                if (frame % 89 == 7)
                    inRight = unusable[(frame + 1) % 4];
                // The two spare lanes are fed zero and their outputs are not checked.
                const StereoBiquad::Lanes out = stereo.process(StereoBiquad::Lanes{inLeft, inRight, 0.0f, 0.0f});
                const float expectedLeft = left.process(inLeft);
                const float expectedRight = right.process(inRight);
                ASSERT_TRUE(isSameBits(out[0], expectedLeft)) << c.name << ", stage " << stage << ", frame " << frame;
                ASSERT_TRUE(isSameBits(out[1], expectedRight)) << c.name << ", stage " << stage << ", frame " << frame;
            }
        }
    }
}

}  // namespace
}  // namespace vlm

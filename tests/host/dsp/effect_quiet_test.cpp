#include "audio/dsp/reverb.h"
#include "audio/dsp/scoped_denormal_flush.h"
#include "audio/dsp/stereo_delay.h"
#include "audio/dsp/three_band_eq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vlm {
namespace {

// One effect behind a common face: run a sample through, ask whether it is quiet, turn it fully
// up so that any state left inside would come out, and what is left once it is quiet.
struct QuietCase {
    const char* name;
    std::function<void(float&, float&)> process;
    std::function<bool()> isQuiet;
    std::function<void()> turnFullyUp;
    // Zero: its tail reaches exact zeros by itself. Above: the most that may still come out.
    float leftover;
    std::function<void()> clearTail;
};

// After a loud burst each effect rings, says so, and once it calls itself quiet nothing that
// a 16-bit output could show is left inside: turned fully up, three seconds of silence in give
// exact 0.0f out (the reverb and the delay), or far less than one step until the tail is
// cleared (the equaliser). The render thread flushes denormals, as here.
TEST(EffectQuiet, TailsReachExactZeroAndQuietMeansNothingIsLeftInside)
{
    Reverb reverb;
    StereoDelay delay;
    ThreeBandEq eq;
    const QuietCase cases[] = {
        {"reverb", [&](float& l, float& r) { reverb.process(l, r); }, [&] { return reverb.isQuiet(); },
         [&] { reverb.wet = 1.0f; }, 0.0f, [] {}},
        {"delay", [&](float& l, float& r) { delay.process(l, r); }, [&] { return delay.isQuiet(); },
         [&] { delay.set(1000.0f, 0.95f, 1.0f); }, 0.0f, [] {}},
        {"eq", [&](float& l, float& r) { eq.process(l, r); }, [&] { return eq.isQuiet(); },
         [&] { eq.set(1.0f, 1.0f, 1.0f); }, 1e-12f, [&] { eq.clearTail(); }},
    };
    reverb.wet = 0.8f;
    delay.set(300.0f, 0.5f, 0.5f);
    eq.set(1.0f, -1.0f, 1.0f);
    const ScopedDenormalFlush flush;
    for (const QuietCase& effect : cases) {
        SCOPED_TRACE(effect.name);
        EXPECT_TRUE(effect.isQuiet()) << "a new effect holds nothing";
        for (int i = 0; i < 4800; ++i) {
            float left = (i % 2 == 0) ? 0.9f : -0.9f;
            float right = 0.5f * left;
            effect.process(left, right);
        }
        EXPECT_FALSE(effect.isQuiet());
        int samples = 0;
        // Asked once a block, as the engine does; five minutes of the engine's rate at most.
        while (!effect.isQuiet() && samples < 48000 * 300) {
            for (int i = 0; i < 480; ++i) {
                float left = 0.0f;
                float right = 0.0f;
                effect.process(left, right);
            }
            samples += 480;
        }
        ASSERT_TRUE(effect.isQuiet()) << "the tail never reached exact zero";
        EXPECT_GT(samples, 100) << "quiet before the tail had died out";
        effect.turnFullyUp();
        const auto expectSilence = [&](float largest) {
            for (int i = 0; i < 48000 * 3; ++i) {
                float left = 0.0f;
                float right = 0.0f;
                effect.process(left, right);
                ASSERT_LE(std::fabs(left), largest) << "sample " << i;
                ASSERT_LE(std::fabs(right), largest) << "sample " << i;
            }
        };
        expectSilence(effect.leftover);
        EXPECT_TRUE(effect.isQuiet());
        effect.clearTail();
        expectSilence(0.0f);
    }
}

TEST(EffectQuiet, AnEffectThatIsOffCountsAsQuietWhateverItHolds)
{
    Reverb reverb;
    reverb.wet = 0.5f;
    StereoDelay delay;
    delay.set(100.0f, 0.5f, 0.5f);
    float left = 1.0f;
    float right = 1.0f;
    reverb.process(left, right);
    delay.process(left, right);
    ASSERT_FALSE(reverb.isQuiet());
    ASSERT_FALSE(delay.isQuiet());
    // Off, they neither read nor write their state, so it cannot sound until they are on again.
    reverb.wet = 0.0f;
    delay.set(0.0f, 0.5f, 0.5f);
    EXPECT_TRUE(reverb.isQuiet());
    EXPECT_TRUE(delay.isQuiet());
    delay.set(100.0f, 0.5f, 0.0f);
    EXPECT_TRUE(delay.isQuiet());
    reverb.wet = 0.5f;
    delay.set(100.0f, 0.5f, 0.5f);
    EXPECT_FALSE(reverb.isQuiet());
    EXPECT_FALSE(delay.isQuiet());
}

}  // namespace
}  // namespace vlm

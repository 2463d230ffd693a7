/*
 * Tests Reverb against its structure. The structure has four combs and two all-passes with fixed
 * lengths at 48 kHz, a mono sum feeding the wet path, and a wet threshold below which the input
 * passes unchanged. The tests also cover a tail that decays, state that is held while wet is zero,
 * and a settled gain that matches the network's transfer functions. clickResponse drives an
 * impulse into the reverb, and rms measures the level of a window.
 */
#include "tone_meter.h"

#include "audio/dsp/reverb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vlm {
namespace {

// Left output for a click (given left and right levels) followed by silence.
std::vector<float> clickResponse(Reverb& reverb, float clickLeft, float clickRight, int frames,
                                 std::vector<float>* rightOutput = nullptr)
{
    // Sends an impulse at frame 0 and zeros after it, and returns the left outputs. Right outputs
    // are appended to rightOutput, which is not cleared first.
    std::vector<float> left(frames, 0.0f);
    for (int frame = 0; frame < frames; ++frame) {
        float sampleLeft = frame == 0 ? clickLeft : 0.0f;
        float sampleRight = frame == 0 ? clickRight : 0.0f;
        reverb.process(sampleLeft, sampleRight);
        left[frame] = sampleLeft;
        if (rightOutput)
            rightOutput->push_back(sampleRight);
    }
    return left;
}

// Root mean square over [first, first + count). at() throws if the window runs past the end of the
// signal.
double rms(const std::vector<float>& signal, int first, int count)
{
    double sum = 0.0;
    for (int index = first; index < first + count; ++index)
        sum += static_cast<double>(signal.at(index)) * signal.at(index);
    return std::sqrt(sum / count);
}

TEST(Reverb, BuffersFollowTheTuningsScaledTo48k)
{
    const Reverb reverb;
    const int combs[] = {1214, 1293, 1389, 1475};
    for (int comb = 0; comb < Reverb::combCount; ++comb)
        EXPECT_EQ(combs[comb], reverb.combLength(comb)) << "comb " << comb;
    EXPECT_EQ(605, reverb.allPassLength(0));
    EXPECT_EQ(480, reverb.allPassLength(1));
}

TEST(Reverb, AtOrBelowTheWetThresholdTheSignalPassesUnchanged)
{
    // 0.0001, a negative level and NaN must all behave like 0, so they all count as at or below
    // the threshold.
    const float levels[] = {0.0f, 0.0001f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
    const auto signal = test::sineWave(220.0, 0.9, 6000);
    for (const float level : levels) {
        Reverb reverb;
        reverb.wet = level;
        for (const float sample : signal) {
            float left = sample;
            float right = -sample;
            reverb.process(left, right);
            ASSERT_EQ(sample, left) << "wet " << level;
            ASSERT_EQ(-sample, right) << "wet " << level;
        }
    }
}

TEST(Reverb, FirstReflectionArrivesAfterTheShortestCombOnBothChannels)
{
    struct Case {
        float clickLeft;
        float clickRight;
        float wet;
        float reflection;
    };
    // Mono input (L + R) * 0.3; the shortest comb returns it unchanged through both all-passes.
    const Case cases[] = {{1.0f, 1.0f, 1.0f, 0.6f}, {1.0f, 0.0f, 1.0f, 0.3f}, {1.0f, 1.0f, 0.5f, 0.3f}};
    for (const Case& click : cases) {
        Reverb reverb;
        reverb.wet = click.wet;
        std::vector<float> right;
        // 1215 frames reach index 1214, which is the length of the shortest comb.
        const auto left = clickResponse(reverb, click.clickLeft, click.clickRight, 1215, &right);
        // At frame 0 the wet path is still silent, so the output is just the dry click.
        EXPECT_EQ(click.clickLeft, left[0]);
        EXPECT_EQ(click.clickRight, right[0]);
        for (int frame = 1; frame < 1214; ++frame) {
            ASSERT_EQ(0.0f, left[frame]) << frame;
            ASSERT_EQ(0.0f, right[frame]) << frame;
        }
        EXPECT_FLOAT_EQ(click.reflection, left[1214]);
        EXPECT_FLOAT_EQ(click.reflection, right[1214]);
    }
}

TEST(Reverb, TailDecaysToSilence)
{
    Reverb reverb;
    reverb.wet = 1.0f;
    const auto tail = clickResponse(reverb, 1.0f, 1.0f, 4 * 48000);
    // The windows run from 0.1 to 0.6 s, 1 to 1.5 s and 3 to 3.5 s. "late" must be more than 80 dB
    // below "early".
    const double early = rms(tail, 4800, 24000);
    const double second = rms(tail, 48000, 24000);
    const double late = rms(tail, 3 * 48000, 24000);
    EXPECT_GT(early, 1.0e-2);
    EXPECT_LT(second, early);
    EXPECT_LT(late, early * 1.0e-4);
    for (const float sample : tail)
        ASSERT_TRUE(std::isfinite(sample));
}

TEST(Reverb, SilentWetPausesTheTailWhereItWas)
{
    Reverb paused;
    Reverb running;
    paused.wet = 1.0f;
    running.wet = 1.0f;
    clickResponse(paused, 1.0f, 1.0f, 3000);
    clickResponse(running, 1.0f, 1.0f, 3000);

    // With wet at 0 the output is silent. The later exact match with a reverb that never ran
    // during this time shows the state did not move.
    paused.wet = 0.0f;
    for (int frame = 0; frame < 20000; ++frame) {
        float left = 0.0f;
        float right = 0.0f;
        paused.process(left, right);
        ASSERT_EQ(0.0f, left);
    }

    paused.wet = 1.0f;
    for (int frame = 0; frame < 5000; ++frame) {
        float pausedLeft = 0.0f;
        float pausedRight = 0.0f;
        float runningLeft = 0.0f;
        float runningRight = 0.0f;
        paused.process(pausedLeft, pausedRight);
        running.process(runningLeft, runningRight);
        ASSERT_EQ(runningLeft, pausedLeft) << frame;
        ASSERT_EQ(runningRight, pausedRight) << frame;
    }
}

// Steady-state gain from the mono input to the wet signal for a constant (DC) or an alternating
// (Nyquist) input, from the transfer functions of the structure: each comb is
// z^-L / (1 - feedback * z^-L * (1 - damping) / (1 - damping * z^-1)), each all-pass
// (1.5 z^-N - 1) / (1 - 0.5 z^-N); at DC z = 1, at Nyquist z = -1.
double steadyWetGain(bool alternating)
{
    // The formula needs these values to match the feedback and damping inside Reverb.
    constexpr double feedback = 0.84;
    constexpr double damping = 0.2;
    const double z = alternating ? -1.0 : 1.0;
    // The damping low-pass is 1 at DC and 0.8/1.2 ≈ 0.667 at Nyquist.
    const double lowPass = (1.0 - damping) / (1.0 - damping / z);
    double combs = 0.0;
    for (const int length : {1214, 1293, 1389, 1475}) {
        // At z = −1 the parity of the length gives the sign: 1214 gives +1, 1293 gives −1.
        const double delay = std::pow(z, -length);
        // At DC each comb is 1/(1 − 0.84) = 6.25 and the all-passes are (1.5 − 1)/(1 − 0.5) = 1,
        // so the gain is 25. The expected level is then 0.01·0.6·25 = 0.15.
        combs += delay / (1.0 - feedback * delay * lowPass);
    }
    double gain = combs;
    for (const int length : {605, 480}) {
        const double delay = std::pow(z, -length);
        gain *= (1.5 * delay - 1.0) / (1.0 - 0.5 * delay);
    }
    return gain;
}

TEST(Reverb, SettledWetLevelMatchesTheCombAndAllPassNetwork)
{
    for (const bool alternating : {false, true}) {
        SCOPED_TRACE(alternating ? "alternating input" : "constant input");
        Reverb reverb;
        reverb.wet = 1.0f;
        constexpr float level = 0.01f;
        double sum = 0.0;
        constexpr int settle = 2 * 48000;
        constexpr int window = 4800;
        for (int frame = 0; frame < settle + window; ++frame) {
            // Odd frames are negated for the alternating input. Multiplying the wet part by the
            // same sign turns it back into a steady value that can be averaged.
            const float sign = alternating && frame % 2 == 1 ? -1.0f : 1.0f;
            float left = level * sign;
            float right = left;
            reverb.process(left, right);
            if (frame >= settle)
                sum += (left - level * sign) * sign;
        }
        // Mono input is (L + R) * 0.5 * 0.6.
        const double expected = level * 0.6 * steadyWetGain(alternating);
        // The tolerance is 0.1% of the expected value.
        EXPECT_NEAR(expected, sum / window, std::fabs(expected) * 1.0e-3);
    }
}

}  // namespace
}  // namespace vlm

/*
 * Drives StereoDelay with one click and checks every output frame, so a stray or misplaced echo
 * fails. Delay times in milliseconds land on whole frames at 48000 per second. Feedback and mix
 * are clamped. Bypass passes input through, keeps the line contents and earlier feedback and mix,
 * and leaves pending echoes waiting. Any call with a non-finite value is dropped whole.
 */
#include "audio/dsp/stereo_delay.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vlm {
namespace {

struct Output {
    std::vector<float> left;
    std::vector<float> right;
};

// Feeds one click (left 1, right 0.5) followed by silence.
Output clickThrough(StereoDelay& delay, int frames)
{
    Output output{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
    for (int frame = 0; frame < frames; ++frame) {
        float left = frame == 0 ? 1.0f : 0.0f;
        float right = frame == 0 ? 0.5f : 0.0f;
        // process works in place: left and right come back as the output frame.
        delay.process(left, right);
        output.left[frame] = left;
        output.right[frame] = right;
    }
    return output;
}

// Every frame holds silence except the listed ones.
void expectClicks(const Output& output, const std::vector<std::pair<int, float>>& clicks)
{
    // The expected level is for the left side; the right is checked at half of it, as the click's
    // right side is 0.5.
    std::vector<float> expected(output.left.size(), 0.0f);
    for (const auto& [frame, level] : clicks)
        expected.at(frame) = level;
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        ASSERT_FLOAT_EQ(expected[frame], output.left[frame]) << "left frame " << frame;
        ASSERT_FLOAT_EQ(expected[frame] * 0.5f, output.right[frame]) << "right frame " << frame;
    }
}

TEST(StereoDelay, EchoLandsOnTheExactSample)
{
    struct Case {
        float timeMs;
        int frames;
    };
    // 1 ms gives 48 frames and 1.5 ms gives 72. Times beyond a second, 2500 ms or a huge value,
    // stop at 47999 frames.
    const Case cases[] = {{1.0f, 48},       {1.5f, 72},        {500.0f, 24000},
                          {1000.0f, 48000}, {2500.0f, 47999},  {1.0e30f, 47999}};
    for (const Case& delayCase : cases) {
        SCOPED_TRACE(delayCase.timeMs);
        StereoDelay delay;
        // Zero feedback and full mix give exactly the dry click plus one full-level echo.
        delay.set(delayCase.timeMs, 0.0f, 1.0f);
        EXPECT_EQ(delayCase.frames, delay.delaySamples());
        expectClicks(clickThrough(delay, delayCase.frames + 100), {{0, 1.0f}, {delayCase.frames, 1.0f}});
    }
}

TEST(StereoDelay, FeedbackRepeatsAndIsClampedToItsRange)
{
    struct Case {
        float feedback;
        float applied;
    };
    const Case cases[] = {{0.5f, 0.5f}, {2.0f, 0.95f}, {-1.0f, 0.0f}};
    for (const Case& feedbackCase : cases) {
        SCOPED_TRACE(feedbackCase.feedback);
        StereoDelay delay;
        delay.set(10.0f, feedbackCase.feedback, 0.8f);
        // At 10 ms, echoes fall every 480 frames, each one the previous times the applied
        // feedback; 0.5 gives 0.8, 0.4, 0.2. Feedback 2 is held to 0.95, and -1 to 0, which leaves
        // one echo at 0.8 and zeros after it.
        const float second = 0.8f * feedbackCase.applied;
        const float third = second * feedbackCase.applied;
        expectClicks(clickThrough(delay, 1500), {{0, 1.0f}, {480, 0.8f}, {960, second}, {1440, third}});
    }
}

TEST(StereoDelay, MixIsClampedAndNoMixLeavesTheLinesUntouched)
{
    StereoDelay loud;
    loud.set(1.0f, 0.0f, 2.0f);
    EXPECT_EQ(1.0f, loud.mix());
    // The mix of 2 is held to 1, so the echo at frame 48 is full level.
    expectClicks(clickThrough(loud, 200), {{0, 1.0f}, {48, 1.0f}});

    StereoDelay silent;
    silent.set(10.0f, 0.0f, -0.5f);
    EXPECT_EQ(0.0f, silent.mix());
    expectClicks(clickThrough(silent, 200), {{0, 1.0f}});
    // The click was never written, so restoring the mix before its echo was due brings none.
    silent.set(10.0f, 0.0f, 1.0f);
    for (int frame = 0; frame < 800; ++frame) {
        float left = 0.0f;
        float right = 0.0f;
        silent.process(left, right);
        ASSERT_EQ(0.0f, left) << frame;
    }
}

TEST(StereoDelay, BypassPausesTheLinesAndKeepsTheOtherSettings)
{
    StereoDelay delay;
    EXPECT_TRUE(delay.isBypassed());
    delay.set(500.0f, 0.25f, 1.0f);
    clickThrough(delay, 100);

    // A 0.5 ms time puts the delay in bypass; as the checks below show, the feedback and mix
    // passed with it are not taken.
    delay.set(0.5f, 0.9f, 0.3f);
    EXPECT_TRUE(delay.isBypassed());
    EXPECT_EQ(0.25f, delay.feedback());
    EXPECT_EQ(1.0f, delay.mix());
    // Running 30000 frames, more than the 24000-frame delay, shows that bypass neither delays the
    // input nor releases the stored click.
    for (int frame = 0; frame < 30000; ++frame) {
        float left = 0.125f;
        float right = -0.125f;
        delay.process(left, right);
        ASSERT_EQ(0.125f, left);
        ASSERT_EQ(-0.125f, right);
    }

    // The click went in 100 frames before the pause; its echo comes 24000 processed frames later.
    delay.set(500.0f, 0.25f, 1.0f);
    Output resumed{std::vector<float>(24000, 0.0f), std::vector<float>(24000, 0.0f)};
    for (int frame = 0; frame < 24000; ++frame) {
        float left = 0.0f;
        float right = 0.0f;
        delay.process(left, right);
        resumed.left[frame] = left;
        resumed.right[frame] = right;
    }
    // The echo lands at 24000 minus the 100 frames already processed before the pause.
    expectClicks(resumed, {{23900, 1.0f}});
}

TEST(StereoDelay, NonFiniteSettingIsIgnored)
{
    StereoDelay delay;
    delay.set(10.0f, 0.5f, 0.5f);
    // NaN time and infinite feedback each drop their whole call, including the finite values
    // beside them, so the 10 ms settings stay.
    delay.set(std::numeric_limits<float>::quiet_NaN(), 0.1f, 0.1f);
    delay.set(20.0f, std::numeric_limits<float>::infinity(), 0.1f);
    EXPECT_EQ(480, delay.delaySamples());
    EXPECT_EQ(0.5f, delay.feedback());
    EXPECT_EQ(0.5f, delay.mix());
    // The delay starts bypassed, and the accepted 10 ms setting took it out of bypass.
    EXPECT_FALSE(delay.isBypassed());
}

}  // namespace
}  // namespace vlm

/*
 * Pins the shape of softClip. It is the identity up to the 0.7 knee and rises within ±1 beyond it.
 * It gives ±1 for infinities and 0 for NaN, and has no corner at the knee.
 */
#include "audio/dsp/soft_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vlm {
namespace {

TEST(SoftClip, KnownPoints)
{
    struct Case {
        float input;
        float expected;
        float tolerance;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {{0.0f, 0.0f, 0.0f},         {0.7f, 0.7f, 0.0f},        {-0.7f, -0.7f, 0.0f},
                          {1.0f, 0.92848f, 1.0e-5f},  {-1.0f, -0.92848f, 1.0e-5f}, {2.0f, 0.99990f, 1.0e-4f},
                          {-5.0f, -1.0f, 1.0e-6f},    {infinity, 1.0f, 0.0f},     {-infinity, -1.0f, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}};
    for (const Case& point : cases)
        EXPECT_NEAR(point.expected, softClip(point.input), point.tolerance) << "input " << point.input;
}

TEST(SoftClip, IdentityUpToTheKnee)
{
    // Adding 1e-6 after each next float keeps the walk to about 1.4 million steps, yet equality
    // must be exact at every one.
    for (float sample = -0.7f; sample <= 0.7f; sample = std::nextafter(sample, 1.0f) + 1.0e-6f)
        ASSERT_EQ(sample, softClip(sample));
}

TEST(SoftClip, MonotonicBoundedAndSmoothAtTheKnee)
{
    float previous = softClip(-1000.0f);
    // The step scales with magnitude, 0.001 near zero and about 1 near ±1000, so the knee is
    // sampled finely and the far tails quickly.
    for (float sample = -1000.0f; sample <= 1000.0f; sample += 0.001f * (1.0f + std::fabs(sample))) {
        const float shaped = softClip(sample);
        ASSERT_LE(std::fabs(shaped), 1.0f) << sample;
        ASSERT_GE(shaped, previous) << sample;
        previous = shaped;
    }
    // Slope 1 on both sides of the knee: no kink to hear.
    const float step = 1.0e-3f;
    // These are one-sided difference quotients over 0.001 just outside each knee, to compare with
    // the exact slope of 1 inside it.
    EXPECT_NEAR(1.0f, (softClip(0.7f + step) - softClip(0.7f)) / step, 1.0e-2f);
    EXPECT_NEAR(1.0f, (softClip(-0.7f) - softClip(-0.7f - step)) / step, 1.0e-2f);
}

}  // namespace
}  // namespace vlm

/*
 * Measures the steady-state gain of ThreeBandEq with the tone_meter helpers. Settings from -1 to 1
 * map to ±12 dB for a bass low shelf at 100 Hz, a mid peak at 1000 Hz with Q 0.9 and a treble high
 * shelf at 10 kHz. Flat settings must pass samples bit for bit. The two channels must not leak
 * into each other, and a non-finite value leaves its band unchanged.
 */
#include "analog_prototype.h"
#include "tone_meter.h"

#include "audio/dsp/three_band_eq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace vlm {
namespace {

using test::stereoGainDb;

TEST(ThreeBandEq, FlatSettingPassesEverySampleBitForBit)
{
    ThreeBandEq eq;
    eq.set(0.0f, 0.0f, 0.0f);
    // 9600 frames are 0.2 s. The low and high tones at different levels cover both ends of the
    // spectrum on separate sides.
    const auto left = test::sineWave(57.0, 0.9, 9600);
    const auto right = test::sineWave(13001.0, 0.4, 9600);
    for (int frame = 0; frame < 9600; ++frame) {
        // A click every few hundred frames exercises the sections with steps as well.
        const float inputLeft = frame % 317 == 0 ? 1.0f : left[frame];
        const float inputRight = frame % 211 == 0 ? -1.0f : right[frame];
        float outputLeft = inputLeft;
        float outputRight = inputRight;
        eq.process(outputLeft, outputRight);
        // memcmp makes even a rounding difference from the flat sections a failure.
        ASSERT_EQ(0, std::memcmp(&inputLeft, &outputLeft, sizeof(float))) << "frame " << frame;
        ASSERT_EQ(0, std::memcmp(&inputRight, &outputRight, sizeof(float))) << "frame " << frame;
    }
}

struct BandCase {
    float bass;
    float mid;
    float treble;
    double frequency;
    double expectedDb;
};

TEST(ThreeBandEq, FullSettingsReachTwelveDecibelsInTheirBands)
{
    const BandCase cases[] = {
        {1.0f, 0.0f, 0.0f, 20.0, 12.0},   {-1.0f, 0.0f, 0.0f, 20.0, -12.0}, {0.0f, 1.0f, 0.0f, 1000.0, 12.0},
        {0.0f, -1.0f, 0.0f, 1000.0, -12.0}, {0.0f, 0.0f, 1.0f, 20000.0, 12.0}, {0.0f, 0.0f, -1.0f, 20000.0, -12.0},
        // Out-of-range values act as the end of the range.
        {3.0f, 0.0f, 0.0f, 20.0, 12.0},   {0.0f, -7.0f, 0.0f, 1000.0, -12.0},
        // A band leaves the far end of the spectrum alone.
        {1.0f, 0.0f, 0.0f, 5000.0, 0.0},  {0.0f, 0.0f, 1.0f, 200.0, 0.0},
        // The shelves are half way at their corners.
        {1.0f, 0.0f, 0.0f, 100.0, 6.0},   {0.0f, 0.0f, 1.0f, 10000.0, 6.0},
    };
    for (const BandCase& band : cases) {
        ThreeBandEq eq;
        eq.set(band.bass, band.mid, band.treble);
        // A 0.5 dB tolerance is enough to tell full boost (12) from half way at a shelf corner (6)
        // and from no effect (0).
        EXPECT_NEAR(band.expectedDb, stereoGainDb(eq, band.frequency), 0.5)
            << "bass " << band.bass << " mid " << band.mid << " treble " << band.treble << " at "
            << band.frequency << " Hz";
    }
}

TEST(ThreeBandEq, ResponseFollowsTheAnalogPrototypesAcrossTheSpectrum)
{
    struct Setting {
        float bass;
        float mid;
        float treble;
    };
    const Setting settings[] = {{1.0f, 0.0f, 0.0f}, {-0.5f, 0.75f, 0.25f}, {0.3f, -1.0f, 1.0f}};
    const double frequencies[] = {30.0, 100.0, 300.0, 1000.0, 3000.0, 10000.0, 18000.0};
    for (const Setting& setting : settings) {
        ThreeBandEq eq;
        eq.set(setting.bass, setting.mid, setting.treble);
        for (const double frequency : frequencies) {
            // The expected response adds the three analog prototypes in decibels, each with the
            // setting times 12 dB, and the measurement must agree within 0.1 dB.
            const double expected = test::lowShelfDb(frequency, 100.0, setting.bass * 12.0)
                + test::peakingDb(frequency, 1000.0, setting.mid * 12.0, 0.9)
                + test::highShelfDb(frequency, 10000.0, setting.treble * 12.0);
            EXPECT_NEAR(expected, stereoGainDb(eq, frequency), 0.1)
                << "bass " << setting.bass << " mid " << setting.mid << " treble " << setting.treble << " at "
                << frequency << " Hz";
        }
    }
}

TEST(ThreeBandEq, ChannelsKeepSeparateStates)
{
    ThreeBandEq eq;
    eq.set(1.0f, -1.0f, 1.0f);
    const auto left = test::sineWave(440.0, 0.8, 4800);
    for (int frame = 0; frame < 4800; ++frame) {
        float outputLeft = left[frame];
        float outputRight = 0.0f;
        eq.process(outputLeft, outputRight);
        // Every band is active and the left side gets a 440 Hz tone, yet the right must stay
        // exactly zero, so no state or output crosses sides.
        ASSERT_EQ(0.0f, outputRight) << "frame " << frame;
    }
}

TEST(ThreeBandEq, NonFiniteValueLeavesItsBandAsItWas)
{
    ThreeBandEq eq;
    eq.set(1.0f, 0.0f, 0.0f);
    eq.set(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.0f);
    // The bass keeps +12 dB from the earlier call, and the mid stays flat at 1000 Hz.
    EXPECT_NEAR(12.0, stereoGainDb(eq, 20.0), 0.5);
    EXPECT_NEAR(0.0, stereoGainDb(eq, 1000.0), 0.5);
}

}  // namespace
}  // namespace vlm

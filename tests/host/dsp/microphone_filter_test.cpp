/*
 * Measures MicrophoneFilter with measuredGainDb, on one channel and with a new filter for each
 * frequency. It checks the result against coarse windows and against the cascade of a 150 Hz
 * high-pass (q 0.707) and a +2.5 dB peak at 3200 Hz (q 0.9). Adding the two dB values is the same
 * as multiplying the two responses. The Biquad tests check that a new section passes the signal
 * through unchanged and that setters keep the last good coefficients.
 */
#include "analog_prototype.h"
#include "tone_meter.h"

#include "audio/dsp/biquad.h"
#include "audio/dsp/microphone_filter.h"

#include <gtest/gtest.h>

#include <limits>

namespace vlm {
namespace {

TEST(MicrophoneFilter, CutsRumbleAndLiftsPresence)
{
    struct Point {
        double frequency;
        double lowestDb;
        double highestDb;
    };
    // Voice band untouched, rumble well down, presence a little up.
    const Point points[] = {{30.0, -100.0, -25.0}, {50.0, -100.0, -17.0}, {150.0, -3.5, -2.5},
                            {3200.0, 2.3, 2.7},    {600.0, -0.5, 0.5}};
    for (const Point& point : points) {
        // A new filter for each point means no state is carried over from the previous frequency.
        MicrophoneFilter filter;
        const double gain = test::measuredGainDb([&filter](float sample) { return filter.process(sample); },
                                                 point.frequency);
        EXPECT_GE(gain, point.lowestDb) << point.frequency << " Hz";
        EXPECT_LE(gain, point.highestDb) << point.frequency << " Hz";
    }
}

TEST(MicrophoneFilter, ResponseIsHighPassThenPresencePeak)
{
    const double frequencies[] = {40.0, 100.0, 150.0, 400.0, 1000.0, 3200.0, 8000.0, 16000.0};
    for (const double frequency : frequencies) {
        MicrophoneFilter filter;
        const double expected = test::highPassDb(frequency, 150.0, 0.707)
            + test::peakingDb(frequency, 3200.0, 2.5, 0.9);
        EXPECT_NEAR(expected,
                    test::measuredGainDb([&filter](float sample) { return filter.process(sample); }, frequency),
                    0.1)
            << frequency << " Hz";
    }
}

TEST(Biquad, NewSectionPassesTheSignalUnchanged)
{
    Biquad section;
    const auto signal = test::sineWave(997.0, 0.7, 2000);
    for (const float sample : signal)
        ASSERT_EQ(sample, section.process(sample));
}

TEST(Biquad, ArgumentsGivingNonFiniteCoefficientsLeaveTheSectionUnchanged)
{
    Biquad section;
    setLowPass(section, 48000.0f, 1000.0f, 1.0f);
    setHighPass(section, 48000.0f, 1000.0f, 0.0f);
    setPeaking(section, 48000.0f, std::numeric_limits<float>::quiet_NaN(), 6.0f, 1.0f);
    setLowShelf(section, 48000.0f, 100.0f, std::numeric_limits<float>::infinity());
    const double frequencies[] = {100.0, 4000.0};
    for (const double frequency : frequencies) {
        // Copying the section gives each frequency the same coefficients and a state that has not
        // run yet.
        Biquad probe = section;
        EXPECT_NEAR(test::lowPassDb(frequency, 1000.0, 1.0),
                    test::measuredGainDb([&probe](float sample) { return probe.process(sample); }, frequency), 0.1)
            << frequency << " Hz";
    }
}

}  // namespace
}  // namespace vlm

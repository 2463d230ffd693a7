/*
 * Checks how DeckFilter maps its knob: a bypass band around the middle, a low-pass below it and a
 * high-pass above it. The cut-offs follow the curves in the case table and are compared with q = 1
 * analog prototypes through stereoGainDb. Further tests check that bypass returns the input
 * exactly after filtering and that a NaN knob keeps the last setting.
 */
#include "analog_prototype.h"
#include "tone_meter.h"

#include "audio/dsp/deck_filter.h"

#include <gtest/gtest.h>

#include <limits>

namespace vlm {
namespace {

using test::stereoGainDb;

TEST(DeckFilter, DeadZoneAroundTheMiddleBypasses)
{
    struct Case {
        float knob;
        bool bypassed;
    };
    const Case cases[] = {{-1.0f, false}, {0.0f, false}, {0.46f, false}, {0.47f, true}, {0.5f, true},
                          {0.53f, true},  {0.54f, false}, {1.0f, false}, {2.0f, false}};
    for (const Case& knobCase : cases) {
        DeckFilter filter;
        // A new filter is already bypassed, so setting 0 first puts it into a filtering state. A
        // bypassed result then comes from the case's own knob.
        filter.set(0.0f);
        filter.set(knobCase.knob);
        EXPECT_EQ(knobCase.bypassed, filter.isBypassed()) << "knob " << knobCase.knob;
    }
}

TEST(DeckFilter, BypassPassesTheSignalUntouchedAfterFiltering)
{
    DeckFilter filter;
    EXPECT_TRUE(filter.isBypassed());
    filter.set(0.1f);
    const auto signal = test::sineWave(3000.0, 0.9, 4800);
    for (const float sample : signal) {
        float left = sample;
        float right = sample;
        filter.process(left, right);
    }
    // The earlier filtering left state inside the filter, and the input now differs between left
    // and right. Exact equality shows that bypass ignores both.
    filter.set(0.5f);
    for (const float sample : signal) {
        float left = sample;
        float right = -sample;
        filter.process(left, right);
        ASSERT_EQ(sample, left);
        ASSERT_EQ(-sample, right);
    }
}

TEST(DeckFilter, KnobSweepsTheCutOff)
{
    enum class Kind { lowPass, highPass };
    struct Case {
        float knob;
        Kind kind;
        double cutOff;
    };
    // Cut-offs of 200 * 90^(2v) below the dead zone and 30 * 200^(2(v - 0.5)) above it.
    const Case cases[] = {{-1.0f, Kind::lowPass, 200.0},      {0.0f, Kind::lowPass, 200.0},
                          {0.25f, Kind::lowPass, 1897.3666},  {0.46f, Kind::lowPass, 12558.365},
                          {0.54f, Kind::highPass, 45.835677}, {0.75f, Kind::highPass, 424.26407},
                          {1.0f, Kind::highPass, 6000.0},     {5.0f, Kind::highPass, 6000.0}};
    for (const Case& knobCase : cases) {
        for (const double ratio : {0.25, 1.0, 1.7}) {
            const double frequency = std::round(knobCase.cutOff * ratio);
            // Probes at or above 23 kHz are skipped, because they lie too near the 24 kHz Nyquist
            // limit of 48 kHz.
            if (frequency >= 23000.0)
                continue;
            DeckFilter filter;
            filter.set(knobCase.knob);
            const double expected = knobCase.kind == Kind::lowPass ? test::lowPassDb(frequency, knobCase.cutOff, 1.0)
                                                                   : test::highPassDb(frequency, knobCase.cutOff, 1.0);
            EXPECT_NEAR(expected, stereoGainDb(filter, frequency), 0.1)
                << "knob " << knobCase.knob << " at " << frequency << " Hz";
        }
    }
}

TEST(DeckFilter, LowestKnobDarkensAndHighestThins)
{
    DeckFilter darkest;
    darkest.set(0.0f);
    // 2000 Hz is ten times the 200 Hz cut-off, where a q = 1 low-pass gives about |1/(1 − 100 +
    // 10j)| ≈ −40 dB. The 600 Hz probe sits the same distance below the 6000 Hz high-pass.
    EXPECT_LT(stereoGainDb(darkest, 2000.0), -35.0);
    DeckFilter thinnest;
    thinnest.set(1.0f);
    EXPECT_LT(stereoGainDb(thinnest, 600.0), -35.0);
}

TEST(DeckFilter, NonFiniteKnobIsIgnored)
{
    DeckFilter filter;
    filter.set(0.0f);
    filter.set(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(filter.isBypassed());
    // The NaN is dropped, so the filter is still the 200 Hz low-pass from knob 0 and 800 Hz must
    // measure as that prototype.
    EXPECT_NEAR(test::lowPassDb(800.0, 200.0, 1.0), stereoGainDb(filter, 800.0), 0.1);
}

}  // namespace
}  // namespace vlm

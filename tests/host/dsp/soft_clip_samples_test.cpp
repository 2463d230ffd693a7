#include "audio/dsp/scoped_denormal_flush.h"
#include "audio/dsp/soft_clip_samples.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace vlm {
namespace {

std::int16_t expectedSample(float value)
{
    return toSample(softClip(value));
}

// Every float from just below the knee to past full scale (about 3.1): the estimates must give
// what tanh gives everywhere, or the render blocks would change. The render thread's mode.
// The level meters take the clip of the loudest sample as the loudest clipped one, which holds
// while the clip never falls as the magnitude rises.
TEST(SoftClipSamples, EveryMagnitudeAroundTheKneeGivesTheTanhSample)
{
    const ScopedDenormalFlush flush;
    const SoftClipSamples clip;
    const std::uint32_t first = std::bit_cast<std::uint32_t>(0.69f);
    const std::uint32_t last = std::bit_cast<std::uint32_t>(4.0f);
    float previous = 0.0f;
    for (std::uint32_t bits = first; bits <= last; ++bits) {
        const float magnitude = std::bit_cast<float>(bits);
        const float shaped = softClip(magnitude);
        ASSERT_GE(shaped, previous) << magnitude;
        previous = shaped;
        ASSERT_EQ(toSample(shaped), clip.sample(magnitude)) << magnitude;
        if (bits % 7 == 0) {
            ASSERT_EQ(expectedSample(-magnitude), clip.sample(-magnitude)) << -magnitude;
        }
    }
}

TEST(SoftClipSamples, SpreadOverAllFloatsAndSpecialValues)
{
    const ScopedDenormalFlush flush;
    const SoftClipSamples clip;
    const std::uint32_t infinityBits = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity());
    for (std::uint32_t bits = 0; bits < infinityBits; bits += 4099) {
        const float magnitude = std::bit_cast<float>(bits);
        ASSERT_EQ(expectedSample(magnitude), clip.sample(magnitude)) << magnitude;
        ASSERT_EQ(expectedSample(-magnitude), clip.sample(-magnitude)) << -magnitude;
    }
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        float input;
        std::int16_t expected;
    } cases[] = {{0.0f, 0},
                 {-0.0f, 0},
                 {kSoftClipKnee, 22936},
                 {-kSoftClipKnee, -22936},
                 {1.0e9f, 32767},
                 {-1.0e9f, -32767},
                 {infinity, 32767},
                 {-infinity, -32767},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {-std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::denorm_min(), 0}};
    for (const auto& point : cases)
        EXPECT_EQ(point.expected, clip.sample(point.input)) << point.input;
}

}  // namespace
}  // namespace vlm

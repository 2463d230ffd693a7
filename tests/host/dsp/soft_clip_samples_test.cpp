#include "audio/dsp/scoped_denormal_flush.h"
#include "audio/dsp/soft_clip_samples.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

namespace vlm {
namespace {

constexpr std::int16_t kUntouched = 12345;

// Converts the values into every other sample and compares each with the tanh path; the samples
// in between must stay as they were.
void expectTanhSamples(const SoftClipSamples& clip, const std::vector<float>& values)
{
    std::vector<std::int16_t> samples(values.size() * 2, kUntouched);
    clip.convert(values.data(), static_cast<std::uint32_t>(values.size()), samples.data(), 2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(toSample(softClip(values[i])), samples[2 * i]) << values[i];
        ASSERT_EQ(kUntouched, samples[2 * i + 1]);
    }
}

// Every float from just below the knee to past full scale (about 3.1), with mixed signs: the
// estimates must give what tanh gives everywhere, or the render blocks would change. In the
// render thread's mode. The level meters take the clip of the loudest sample as the loudest
// clipped one, which holds while the clip never falls as the magnitude rises.
TEST(SoftClipSamples, EveryMagnitudeAroundTheKneeGivesTheTanhSample)
{
    const ScopedDenormalFlush flush;
    const SoftClipSamples clip;
    const std::uint32_t first = std::bit_cast<std::uint32_t>(0.69f);
    const std::uint32_t last = std::bit_cast<std::uint32_t>(4.0f);
    constexpr std::uint32_t kRun = 4096;
    std::vector<float> values;
    float previous = 0.0f;
    for (std::uint32_t start = first; start <= last; start += kRun) {
        values.clear();
        for (std::uint32_t bits = start; bits < start + kRun; ++bits) {
            const float magnitude = std::bit_cast<float>(bits);
            const float shaped = softClip(magnitude);
            ASSERT_GE(shaped, previous) << magnitude;
            previous = shaped;
            values.push_back(bits % 3 == 1 ? -magnitude : magnitude);
        }
        expectTanhSamples(clip, values);
    }
}

TEST(SoftClipSamples, SpreadOverAllFloatsAndSpecialValues)
{
    const ScopedDenormalFlush flush;
    const SoftClipSamples clip;
    const std::uint32_t infinityBits = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity());
    std::vector<float> values;
    for (std::uint32_t bits = 0; bits < infinityBits; bits += 4099) {
        values.push_back(std::bit_cast<float>(bits));
        values.push_back(-std::bit_cast<float>(bits));
        values.push_back(0.25f);
    }
    expectTanhSamples(clip, values);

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
    for (const auto& point : cases) {
        // Four of a kind go through the four-at-a-time path, one alone through the rest.
        for (const std::uint32_t count : {4U, 1U}) {
            const std::vector<float> same(count, point.input);
            std::vector<std::int16_t> samples(count, kUntouched);
            clip.convert(same.data(), count, samples.data(), 1);
            for (const std::int16_t sample : samples)
                EXPECT_EQ(point.expected, sample) << point.input;
        }
    }
}

// The stereo pass interleaves what the one-channel pass gives each side, for every count around
// the four-frame step and for values across the knee, beyond full scale and not finite.
TEST(SoftClipSamples, StereoPassGivesEachChannelsOwnSamplesInterleaved)
{
    const ScopedDenormalFlush flush;
    const SoftClipSamples clip;
    const float infinity = std::numeric_limits<float>::infinity();
    const float special[] = {0.0f, -0.0f, 0.7f, -0.70001f, 0.95f, -1.3f, 3.2f, infinity, -infinity,
                             std::numeric_limits<float>::quiet_NaN(), 0.31f, -0.69f};
    for (const std::uint32_t count : {0U, 1U, 3U, 4U, 5U, 8U, 479U, 480U}) {
        std::vector<float> left(count);
        std::vector<float> right(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            left[i] = special[i % std::size(special)];
            right[i] = special[(i * 5 + 3) % std::size(special)] * 0.9f;
        }
        std::vector<std::int16_t> expected(2 * count + 1, kUntouched);
        clip.convert(left.data(), count, expected.data(), 2);
        clip.convert(right.data(), count, expected.data() + 1, 2);
        std::vector<std::int16_t> samples(2 * count + 1, kUntouched);
        clip.convertStereo(left.data(), right.data(), count, samples.data());
        EXPECT_EQ(samples, expected) << count << " frames";
    }
}

}  // namespace
}  // namespace vlm

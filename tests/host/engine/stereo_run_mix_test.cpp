#include "audio/engine/stereo_run_mix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace vlm {
namespace {

constexpr float kScale = 1.0f / 32768.0f;

// Runs of every length around the four-frame step, from odd places in the buffers, added onto
// sums that are already there: each float must equal the frame-at-a-time sum exactly, since
// pads mixed this way must sound bit for bit as before.
TEST(StereoRunMix, EqualsFrameAtATimeSumsBitForBit)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::uniform_real_distribution<float> earlier(-1.5f, 1.5f);
    const struct {
        std::uint32_t frames;
        std::uint32_t offset;
        float volume;
    } cases[] = {{0, 0, 1.0f}, {1, 1, 0.2f}, {3, 0, 0.7f}, {4, 3, 1.0f}, {5, 2, 0.33f}, {7, 1, 0.0f}, {480, 0, 0.2f},
                 {481, 5, 1.0f}};
    for (const auto& c : cases) {
        std::vector<std::int16_t> source(2 * (c.frames + c.offset) + 2);
        for (auto& value : source)
            value = static_cast<std::int16_t>(sample(random));
        // The extremes of the sample range are in every run that is long enough.
        if (c.frames >= 2) {
            source[2 * c.offset] = -32768;
            source[2 * c.offset + 3] = 32767;
        }
        std::vector<float> left(c.frames + c.offset + 1);
        std::vector<float> right(left.size());
        for (std::size_t index = 0; index < left.size(); ++index) {
            left[index] = earlier(random);
            right[index] = earlier(random);
        }
        std::vector<float> expectedLeft = left;
        std::vector<float> expectedRight = right;
        for (std::uint32_t i = 0; i < c.frames; ++i) {
            const std::size_t frame = c.offset + i;
            expectedLeft[frame] += static_cast<float>(source[2 * frame]) * kScale * c.volume;
            expectedRight[frame] += static_cast<float>(source[2 * frame + 1]) * kScale * c.volume;
        }

        addStereoRun(source.data() + 2 * c.offset, c.frames, kScale, c.volume, left.data() + c.offset,
                     right.data() + c.offset);

        EXPECT_EQ(std::memcmp(left.data(), expectedLeft.data(), left.size() * sizeof(float)), 0)
            << c.frames << " frames from " << c.offset;
        EXPECT_EQ(std::memcmp(right.data(), expectedRight.data(), right.size() * sizeof(float)), 0)
            << c.frames << " frames from " << c.offset;
    }
}

}  // namespace
}  // namespace vlm

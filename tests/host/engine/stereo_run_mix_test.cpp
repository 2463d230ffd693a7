/*
 * Checks the mixing helpers from stereo_run_mix.h against plain loops written inline, one frame or
 * value at a time. The results are compared byte for byte with memcmp, so any rounding difference
 * fails. Each test draws its inputs from a Mersenne Twister with a fixed seed, so every run sees
 * the same data. Run lengths sit just under, on and over multiples of four, and include zero. The
 * interpolation test also checks the frame count the helper returns and the position it advances.
 */
#include "audio/engine/stereo_run_mix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

namespace vlm {
namespace {

// A power of two, so -32768 maps to exactly -1.0 and 32767 to just under 1.0 without rounding.
constexpr float kScale = 1.0f / 32768.0f;

// Runs of every length around the four-frame step, from odd places in the buffers, added onto
// sums that are already there: each float must equal the frame-at-a-time sum exactly, since
// pads mixed this way must sound bit for bit as before.
TEST(StereoRunMix, EqualsFrameAtATimeSumsBitForBit)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    // Earlier sums reach past the unit range, so the run is added onto values the new samples can
    // push further out.
    std::uniform_real_distribution<float> earlier(-1.5f, 1.5f);
    const struct {
        std::uint32_t frames;
        std::uint32_t offset;
        float volume;
    } cases[] = {{0, 0, 1.0f}, {1, 1, 0.2f}, {3, 0, 0.7f}, {4, 3, 1.0f}, {5, 2, 0.33f}, {7, 1, 0.0f}, {480, 0, 0.2f},
                 {481, 5, 1.0f}};
    for (const auto& c : cases) {
        // The source has `offset` frames before the run and one spare frame after it.
        std::vector<std::int16_t> source(2 * (c.frames + c.offset) + 2);
        for (auto& value : source)
            value = static_cast<std::int16_t>(sample(random));
        // The extremes of the sample range are in every run that is long enough.
        if (c.frames >= 2) {
            // Index 2 * offset is the left sample of the run's first frame and index 2 * offset +
            // 3 is the right sample of its second frame. With offset 2, these are indices 4 and 7.
            source[2 * c.offset] = -32768;
            source[2 * c.offset + 3] = 32767;
        }
        // Each buffer has one float past the run, and the floats before `offset` are outside it
        // too. The memcmp covers the whole buffer, so a write outside the run also fails.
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
            // The sample is scaled first and then multiplied by the volume, in float. The helper
            // must round in this same order to match bit for bit.
            expectedLeft[frame] += static_cast<float>(source[2 * frame]) * kScale * c.volume;
            expectedRight[frame] += static_cast<float>(source[2 * frame + 1]) * kScale * c.volume;
        }

        // The pointers are shifted by `offset` frames, so the run starts at an odd place in both
        // the source and the sums.
        addStereoRun(source.data() + 2 * c.offset, c.frames, kScale, c.volume, left.data() + c.offset,
                     right.data() + c.offset);

        EXPECT_EQ(std::memcmp(left.data(), expectedLeft.data(), left.size() * sizeof(float)), 0)
            << c.frames << " frames from " << c.offset;
        EXPECT_EQ(std::memcmp(right.data(), expectedRight.data(), right.size() * sizeof(float)), 0)
            << c.frames << " frames from " << c.offset;
    }
}

// The other block steps against their frame-at-a-time forms, bit for bit, for lengths around
// the four-frame step; the sources hold NaN, infinities and negative zero as well.
TEST(StereoRunMix, BlockStepsEqualTheirOneAtATimeFormsBitForBit)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    const float infinity = std::numeric_limits<float>::infinity();
    const float special[] = {std::numeric_limits<float>::quiet_NaN(), infinity, -infinity, -0.0f, 0.0f};
    // memcmp compares bits, so a NaN matches itself and -0.0 differs from 0.0; operator== would
    // treat both cases the other way.
    const auto sameBits = [](const std::vector<float>& a, const std::vector<float>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
    };
    for (const std::uint32_t count : {0U, 1U, 3U, 4U, 6U, 9U, 480U, 483U}) {
        SCOPED_TRACE(testing::Message() << count << " values");
        std::vector<float> source(count);
        std::vector<float> voice(count);
        std::vector<float> before(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            // Every seventh value, starting at i = 3, is a special one. At i = 3 it is -0.0, at i
            // = 10 it is NaN and at i = 17 it is -infinity.
            source[i] = i % 7 == 3 ? special[i % std::size(special)] : value(random);
            voice[i] = value(random);
            before[i] = value(random);
        }
        std::vector<std::int16_t> frames(2 * std::size_t{count});
        for (auto& sample : frames)
            sample = static_cast<std::int16_t>(std::uniform_int_distribution<int>(-32768, 32767)(random));

        // Both outputs start at 9.0, so copyStereoRun only matches if it overwrites every float
        // rather than adding to it.
        std::vector<float> left(count, 9.0f);
        std::vector<float> right(count, 9.0f);
        copyStereoRun(frames.data(), count, kScale, 0.3f, left.data(), right.data());
        std::vector<float> expectedLeft(count);
        std::vector<float> expectedRight(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            expectedLeft[i] = static_cast<float>(frames[2 * i]) * kScale * 0.3f;
            expectedRight[i] = static_cast<float>(frames[2 * i + 1]) * kScale * 0.3f;
        }
        EXPECT_TRUE(sameBits(left, expectedLeft));
        EXPECT_TRUE(sameBits(right, expectedRight));

        std::vector<float> target = before;
        addScaledRun(source.data(), count, 0.7f, target.data());
        std::vector<float> expected = before;
        for (std::uint32_t i = 0; i < count; ++i)
            expected[i] += 0.7f * source[i];
        EXPECT_TRUE(sameBits(target, expected));

        // Here `expected` is assigned, not added to. So mixRun must replace what addScaledRun left
        // in `target`.
        mixRun(source.data(), 0.45f, voice.data(), 1.5f, count, target.data());
        for (std::uint32_t i = 0; i < count; ++i)
            expected[i] = 0.45f * source[i] + 1.5f * voice[i];
        EXPECT_TRUE(sameBits(target, expected));

        // The running maximum starts at the 0.25 floor that is also passed to largestMagnitude.
        // std::max returns its first argument when the second is NaN, so NaN never becomes the
        // result, while an infinity does. With count 0 the expected result is 0.25.
        float largest = 0.25f;
        for (const float sample : source)
            largest = std::max(largest, std::fabs(sample));
        EXPECT_EQ(largestMagnitude(source.data(), count, 0.25f), largest);
    }
}

// A deck's interpolated run against the frame-at-a-time form, bit for bit: rates below and
// above one, positions between frames, and runs that reach the source's end inside a group of
// four, on its edge or not at all. The written frames, their count and the position must match.
TEST(StereoRunMix, InterpolatedRunEqualsTheFrameAtATimeRunBitForBit)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    // Some runs stop early. From 299 in a 300-frame source, no frame plays. From 290 at rate 1,
    // nine frames play. From 0 in a 2-frame source at rate 0.5, frames play at 0 and 0.5, then it
    // stops at 1.0.
    const struct {
        std::int64_t sourceFrames;
        double position;
        double rate;
        std::uint32_t frames;
    } cases[] = {{2000, 0.0, 1.0, 480},        {2000, 17.25, 1.1f, 480},   {2000, 3.5, 0.7937005f, 481},
                 {2000, 0.0, 1.6817929f, 479}, {300, 100.0, 1.3f, 480},    {300, 290.0, 1.0, 480},
                 {300, 298.0, 0.25, 480},      {300, 299.0, 1.0, 480},     {300, 296.0, 1.0, 3},
                 {2, 0.0, 0.5, 8},             {400000, 123456.789, 1.2599211f, 480}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceFrames << " frames from " << c.position << " at " << c.rate);
        std::vector<std::int16_t> source(2 * static_cast<std::size_t>(c.sourceFrames));
        for (auto& value : source)
            value = static_cast<std::int16_t>(sample(random));
        // The extremes sit at the very first and last samples, so the end of the source is read at
        // full range.
        source.front() = -32768;
        source.back() = 32767;

        // The outputs start at 9.0, so frames past the played count must be left exactly as they
        // were.
        std::vector<float> expectedLeft(c.frames, 9.0f);
        std::vector<float> expectedRight(c.frames, 9.0f);
        double expectedPosition = c.position;
        std::uint32_t expectedPlayed = 0;
        for (; expectedPlayed < c.frames; ++expectedPlayed) {
            const auto index = static_cast<std::int64_t>(expectedPosition);
            // Interpolation reads frame index + 1, so the run stops once the index reaches the
            // last frame.
            if (index >= c.sourceFrames - 1)
                break;
            // The fraction is taken in double and then narrowed to float before the linear step.
            const auto fraction = static_cast<float>(expectedPosition - static_cast<double>(index));
            const auto at = static_cast<std::size_t>(2 * index);
            const float leftFirst = static_cast<float>(source[at]) * kScale;
            const float leftSecond = static_cast<float>(source[at + 2]) * kScale;
            const float rightFirst = static_cast<float>(source[at + 1]) * kScale;
            const float rightSecond = static_cast<float>(source[at + 3]) * kScale;
            expectedLeft[expectedPlayed] = leftFirst + (leftSecond - leftFirst) * fraction;
            expectedRight[expectedPlayed] = rightFirst + (rightSecond - rightFirst) * fraction;
            // Position advances by one `rate` per played frame only. The 290 case therefore ends
            // at 299.0.
            expectedPosition += c.rate;
        }

        std::vector<float> left(c.frames, 9.0f);
        std::vector<float> right(c.frames, 9.0f);
        // The helper receives `position` and is checked against the reference afterwards, so it
        // must advance the variable in place.
        double position = c.position;
        const std::uint32_t played = interpolateStereoRun(source.data(), c.sourceFrames, position, c.rate, c.frames,
                                                          kScale, left.data(), right.data());

        EXPECT_EQ(expectedPlayed, played);
        // Exact equality of the double requires the helper to add `rate` once per frame, as the
        // loop above does.
        EXPECT_EQ(expectedPosition, position);
        EXPECT_EQ(std::memcmp(left.data(), expectedLeft.data(), left.size() * sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(right.data(), expectedRight.data(), right.size() * sizeof(float)), 0);
    }
}

}  // namespace
}  // namespace vlm

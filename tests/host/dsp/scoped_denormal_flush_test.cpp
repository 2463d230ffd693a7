/*
 * Checks that a ScopedDenormalFlush turns denormal results into zero only while it exists, with
 * normal behaviour back once it goes out of scope. It also runs a reverb's decaying tail under the
 * flush and checks that the tail reaches exact zeros without passing through denormals.
 */
#include "audio/dsp/reverb.h"
#include "audio/dsp/scoped_denormal_flush.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace vlm {
namespace {

// Judged by the bits: while denormal inputs count as zero, comparisons and classification
// cannot see a denormal.
bool isDenormal(float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Under IEEE 754 single precision, a denormal has all exponent bits zero and a nonzero
    // fraction, so ±0 is excluded.
    return (bits & 0x7f800000u) == 0 && (bits & 0x007fffffu) != 0;
}

bool isZero(float value)
{
    return (std::bit_cast<std::uint32_t>(value) & 0x7fffffffu) == 0;
}

float halfOfSmallestNormal()
{
    // Volatile keeps the multiply from being folded at compile time, so it runs under whatever
    // floating-point mode is current; half the smallest normal is a denormal.
    volatile float smallest = std::numeric_limits<float>::min();
    volatile float half = 0.5f;
    return smallest * half;
}

TEST(ScopedDenormalFlush, FlushesWhileHeldAndRestoresAfter)
{
    ASSERT_TRUE(isDenormal(halfOfSmallestNormal()));
    {
        const ScopedDenormalFlush flush;
        EXPECT_TRUE(isZero(halfOfSmallestNormal()));
    }
    EXPECT_TRUE(isDenormal(halfOfSmallestNormal()));
}

TEST(ScopedDenormalFlush, ReverbTailEndsInZerosNotDenormals)
{
    const ScopedDenormalFlush flush;
    Reverb reverb;
    reverb.wet = 1.0f;
    float last = 1.0f;
    // 40 seconds at 48000 frames per second gives the tail of the single impulse time to die out
    // completely.
    for (int frame = 0; frame < 40 * 48000; ++frame) {
        float left = frame == 0 ? 1.0f : 0.0f;
        float right = left;
        reverb.process(left, right);
        ASSERT_FALSE(isDenormal(left)) << "frame " << frame;
        last = left;
    }
    EXPECT_TRUE(isZero(last));
}

}  // namespace
}  // namespace vlm

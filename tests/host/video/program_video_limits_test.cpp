/*
 * Table-driven checks of the host's program video limits: which picture sizes and frame rates are
 * allowed, and how many bytes one picture takes. Each size case goes to both the size check and
 * the byte computation, so the two must agree on what is allowed.
 */
#include "broadcast/video/program_video_limits.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace vlm {
namespace {

struct SizeCase {
    int width;
    int height;
    bool isAllowed;
};

TEST(ProgramVideoLimits, SizesOutsideTheRangeOrOddAreRefused)
{
    // In this table, 16 and 3840 are accepted on either side, while 14, 3842 and odd sides are
    // refused; zero, negative and very large sizes such as 2147483646 x 2 cover input whose
    // products could overflow.
    const SizeCase cases[] = {
        {1280, 720, true},  {720, 1280, true},   {720, 720, true},    {16, 16, true},
        {3840, 3840, true}, {3840, 2160, true},  {14, 720, false},    {1280, 3842, false},
        {1281, 720, false}, {1280, 719, false},  {0, 720, false},     {-1280, 720, false},
        {100000, 720, false}, {65536, 65536, false}, {2147483646, 2, false},
    };
    for (const SizeCase& size : cases) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        EXPECT_EQ(isProgramVideoSizeAllowed(size.width, size.height), size.isAllowed);
        // A refused size must yield no byte count at all, not a zero.
        EXPECT_EQ(programVideoFrameBytes(size.width, size.height).has_value(), size.isAllowed);
    }
}

TEST(ProgramVideoLimits, FrameBytesAreComputedWithoutOverflow)
{
    // Four bytes per pixel: 1280 x 720 x 4 = 3686400.
    EXPECT_EQ(programVideoFrameBytes(1280, 720), std::size_t{3686400});
    // 3840 x 3840 x 4 exceeds what a 32-bit signed product could hold halfway.
    EXPECT_EQ(programVideoFrameBytes(3840, 3840), std::size_t{58982400});
}

TEST(ProgramVideoLimits, FrameLengthMustBeExactlyOnePicture)
{
    EXPECT_TRUE(isProgramVideoFrameLengthExact(3686400, 1280, 720));
    // One byte short and one pixel over both fail, so the length must match exactly.
    EXPECT_FALSE(isProgramVideoFrameLengthExact(3686399, 1280, 720));
    EXPECT_FALSE(isProgramVideoFrameLengthExact(3686404, 1280, 720));
    EXPECT_FALSE(isProgramVideoFrameLengthExact(0, 1280, 720));
    // A length that matches a size the host refuses is still refused.
    EXPECT_FALSE(isProgramVideoFrameLengthExact(4 * 15 * 16, 15, 16));
}

TEST(ProgramVideoLimits, FrameRates)
{
    // The ends 1 and 60 are accepted, while 0, -24, 61 and 1001 are refused.
    const std::pair<int, bool> cases[] = {{24, true}, {30, true}, {1, true}, {60, true},
                                          {0, false}, {-24, false}, {61, false}, {1001, false}};
    for (const auto& [fps, isAllowed] : cases) {
        SCOPED_TRACE(fps);
        EXPECT_EQ(isProgramVideoFpsAllowed(fps), isAllowed);
    }
}

}  // namespace
}  // namespace vlm

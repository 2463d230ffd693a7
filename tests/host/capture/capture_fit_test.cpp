/*
 * Checks fitDisplay, which scales a display into a picture keeping its aspect ratio and centres
 * it, giving the drawn area's left, top, width and height.
 */
#include "capture/capture_fit.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

struct FitCase {
    int displayWidth;
    int displayHeight;
    int pictureWidth;
    int pictureHeight;
    CaptureFit expected;
};

TEST(CaptureFit, ScalesToFitKeepsTheAspectAndCentres)
{
    // For example, 1920 x 1080 into 720 x 720 scales by 720/1920 = 0.375 to 720 x 405, with top
    // (720 - 405) / 2 = 157.5 truncated to 157; 1280 x 1024 into 1280 x 720 scales by 720/1024 to
    // 900 wide, at left 190.
    const FitCase cases[] = {
        {1920, 1080, 1280, 720, {0, 0, 1280, 720}},
        {1920, 1080, 720, 1280, {0, 437, 720, 405}},
        {1920, 1080, 720, 720, {0, 157, 720, 405}},
        // The truncation leaves the bottom row black.
        {1366, 768, 1280, 720, {0, 0, 1280, 719}},
        {1280, 1024, 1280, 720, {190, 0, 900, 720}},
        {1280, 1024, 720, 1280, {0, 352, 720, 576}},
        // A display far thinner than the picture still draws at least one column.
        {1, 100000, 16, 16, {7, 0, 1, 16}},
        {1280, 720, 1280, 720, {0, 0, 1280, 720}},
    };
    for (const FitCase& fit : cases) {
        SCOPED_TRACE(testing::Message() << fit.displayWidth << "x" << fit.displayHeight << " into "
                                        << fit.pictureWidth << "x" << fit.pictureHeight);
        const CaptureFit actual = fitDisplay(fit.displayWidth, fit.displayHeight, fit.pictureWidth, fit.pictureHeight);
        EXPECT_EQ(actual.left, fit.expected.left);
        EXPECT_EQ(actual.top, fit.expected.top);
        EXPECT_EQ(actual.width, fit.expected.width);
        EXPECT_EQ(actual.height, fit.expected.height);
    }
}

}  // namespace
}  // namespace vlm

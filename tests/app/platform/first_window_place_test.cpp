#include "platform/desktop/first_window_place.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

struct PlaceCase {
    const char* name;
    QRect available;
    QMargins frame;
    QRect inside;
};

class FirstWindowPlaceFit : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FirstWindowPlaceFit, TheFrameStaysInsideTheAvailableArea)
{
    const PlaceCase& test = GetParam();
    const QRect inside = FirstWindowPlace::fit(test.available, test.frame);
    EXPECT_EQ(inside, test.inside) << test.name;
    EXPECT_TRUE(test.available.contains(inside.marginsAdded(test.frame))) << test.name;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FirstWindowPlaceFit,
    ::testing::Values(
        // Room to spare: the natural size, the frame 10 px in from the corner.
        PlaceCase{"large", QRect(0, 0, 1600, 1000), QMargins(1, 19, 1, 1), QRect(11, 29, 1280, 720)},
        // A screen of the window's own size: the title bar is taken off the height.
        PlaceCase{"exact", QRect(0, 0, 1280, 720), QMargins(0, 19, 0, 0), QRect(0, 19, 1280, 701)},
        // A panel at the top and borders on every side.
        PlaceCase{"panel", QRect(0, 30, 1280, 690), QMargins(2, 24, 2, 2), QRect(2, 54, 1276, 664)},
        // A second screen to the right: the place is on it.
        PlaceCase{"secondScreen", QRect(1920, 0, 1366, 768), QMargins(0, 19, 0, 0), QRect(1930, 29, 1280, 720)},
        // No frame known yet.
        PlaceCase{"unframed", QRect(0, 0, 1280, 720), QMargins(), QRect(0, 0, 1280, 720)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vlm::app

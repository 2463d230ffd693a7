/*
 * Pins down three rules: which node names count as generic, how many of the five mic-meter
 * segments a level lights, and the colour of each segment lit or unlit.
 */
#include "views/screens/camera/node/mic_level_chip.h"
#include "views/screens/camera/node/node_camera_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vlm::app {
namespace {

TEST(NodeCameraRulesTest, GenericNamesAreTheOnesNobodyChose)
{
    const struct {
        const char* name;
        bool isGeneric;
    } cases[] = {
        {"", true},           {"   ", true},          {" Studio Node ", true}, {"iOS camera", true},
        {"ANDROID CAMERA", true}, {"Cam", false},     {"Studio node 2", false}, {"ios cameras", false},
    };
    // Matching trims spaces and ignores case but must cover the whole name. "ANDROID CAMERA" is
    // generic; "ios cameras" and "Studio node 2" are not.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(NodeCameraRules::isGenericNodeName(QString::fromUtf8(entry.name)), entry.isGeneric);
    }
}

TEST(NodeCameraRulesTest, TheMeterLightsAFifthPerStepRoundedUpFromFourPercent)
{
    const struct {
        double level;
        int lit;
    } cases[] = {{0.0, 0},  {0.03, 0}, {0.039, 0}, {0.04, 1}, {0.2, 1}, {0.21, 2}, {0.41, 3},
                 {0.6, 3},  {0.61, 4}, {0.81, 5},  {1.0, 5},  {3.0, 5}, {-1.0, 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    // Below 0.04 nothing lights. From there each 0.2 step lights one more, rounded up: 0.21 / 0.2
    // = 1.05 gives 2, while 0.2 gives exactly 1. Levels above 1 stay at 5; negative levels and NaN
    // give 0.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.level);
        EXPECT_EQ(NodeCameraRules::litMeterSegments(entry.level), entry.lit);
    }
}

TEST(NodeCameraRulesTest, BarsAreGreenThenLightRedThenRedAndDimWhenUnlit)
{
    const QRgb lit[] = {0xFF2ED573, 0xFF2ED573, 0xFF2ED573, 0xFFFF6B6B, 0xFFFF4757};
    // Lit segments 0 to 2 share one colour, and segments 3 and 4 each have their own. Unlit
    // segments are white at alpha 56 whatever the index.
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(MicLevelChip::segmentColor(index, true).rgba(), lit[index]);
        EXPECT_EQ(MicLevelChip::segmentColor(index, false), QColor(255, 255, 255, 56));
    }
}

}  // namespace
}  // namespace vlm::app

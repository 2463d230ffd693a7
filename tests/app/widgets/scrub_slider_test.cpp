/*
 * Tests ScrubSlider, which turns a player's position and length in seconds into a slider range, a
 * handle value and two time texts. Only handle moves made by the user become seekRequested. The
 * first test runs one table through both looks with a single slider per look, so each case also
 * overwrites the state left by the case before. The second test holds the handle down with
 * setSliderDown, to show that positions arriving during a drag change the text but not the handle.
 */
#include "views/widgets/scrub_slider.h"

#include <gtest/gtest.h>

#include <QSlider>

#include <limits>
#include <vector>

namespace vlm::app {
namespace {

TEST(ScrubSlider, RangeHandleAndTimesFollowThePositionAndLength)
{
    struct Case {
        const char* name;
        double position;
        double length;
        bool canSeek;
        bool isEnabled;
        double maximumSeconds;
        double valueSeconds;
        const char* positionText;
        const char* lengthText;
    };
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // A zero length disables the slider, sets the range to 1 second and clamps position 5 to it.
    // Positions past the end, below zero or NaN are clamped to 200 or 0. An unknown length shows
    // as "--".
    const Case cases[] = {
        {"playing", 30.0, 200.0, true, true, 200.0, 30.0, "0:30", "3:20"},
        {"length not known yet", 5.0, 0.0, true, false, 1.0, 1.0, "0:01", "--"},
        {"a player that cannot seek", 30.0, 200.0, false, false, 200.0, 30.0, "0:30", "3:20"},
        {"past the end", 250.0, 200.0, true, true, 200.0, 200.0, "3:20", "3:20"},
        {"before the start", -4.0, 200.0, true, true, 200.0, 0.0, "0:00", "3:20"},
        {"no position", notANumber, 200.0, true, true, 200.0, 0.0, "0:00", "3:20"},
        {"milliseconds kept", 1.234, 2.5, true, true, 2.5, 1.234, "0:01", "0:02"},
    };
    for (const auto look : {ScrubSlider::Look::plain, ScrubSlider::Look::accent}) {
        ScrubSlider scrub(look);
        for (const Case& test : cases) {
            SCOPED_TRACE(test.name);
            scrub.setPosition(test.position, test.length, test.canSeek);
            EXPECT_EQ(scrub.slider()->isEnabled(), test.isEnabled);
            EXPECT_DOUBLE_EQ(scrub.maximumSeconds(), test.maximumSeconds);
            EXPECT_DOUBLE_EQ(scrub.valueSeconds(), test.valueSeconds);
            EXPECT_EQ(scrub.positionText(), QString::fromUtf8(test.positionText));
            EXPECT_EQ(scrub.lengthText(), QString::fromUtf8(test.lengthText));
        }
    }
}

TEST(ScrubSlider, OnlyTheUsersMovesSeekAndPositionsLeaveAHeldHandleAlone)
{
    ScrubSlider scrub(ScrubSlider::Look::accent);
    std::vector<double> seeks;
    QObject::connect(&scrub, &ScrubSlider::seekRequested, [&seeks](double seconds) { seeks.push_back(seconds); });
    scrub.setPosition(10.0, 100.0);
    scrub.setPosition(11.0, 100.0);
    EXPECT_TRUE(seeks.empty());

    scrub.slider()->setSliderDown(true);
    // The slider counts in milliseconds: 42500 on the slider is 42.5 seconds in the seek.
    scrub.slider()->setValue(42500);
    EXPECT_EQ(seeks, (std::vector<double>{42.5}));

    // A late position from the player while the handle is held: the times follow, the handle stays.
    scrub.setPosition(12.0, 100.0);
    EXPECT_DOUBLE_EQ(scrub.valueSeconds(), 42.5);
    EXPECT_EQ(scrub.positionText(), QStringLiteral("0:12"));
    EXPECT_EQ(seeks.size(), 1u);

    scrub.slider()->setSliderDown(false);
    // Once the handle is released, a new position moves it again, still without a seek.
    scrub.setPosition(43.0, 100.0);
    EXPECT_DOUBLE_EQ(scrub.valueSeconds(), 43.0);
    EXPECT_EQ(seeks.size(), 1u);
}

}  // namespace
}  // namespace vlm::app

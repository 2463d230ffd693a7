/*
 * Tests the text record that keeps the window geometry in preferences. parse reads
 * x,y,width,height from a comma-separated string, and format writes them back followed by the
 * state ordinal. isRestorable applies the minimum size, and clampOntoScreens fits a rectangle onto
 * the screen it overlaps most. DesktopPlatform's persist and load helpers go through the
 * "windows_geometry" key, so a value written there loads back unchanged.
 */
#include "platform/desktop/geometry_record.h"
#include "platform/desktop_platform.h"
#include "platform/memory_preferences.h"

#include <gtest/gtest.h>

#include <optional>

namespace vlm::app {
namespace {

struct ParseCase {
    const char* record;
    std::optional<WindowGeometry> expected;
};

TEST(GeometryRecordTest, ReadsRecordsWithFallbacksForWhatIsNotAFiniteNumber)
{
    // Fewer than four fields gives no geometry, and fields past the fourth are ignored. A field
    // that is not a finite number falls back on its own: positions to 0, width to 1024, height to
    // 768. So "nan,inf,900.0,600.0,0" becomes 0,0,900,600, and 1e999 overflows to infinity, so
    // that width falls back to 1024.
    const ParseCase cases[] = {
        {"100.0,80.0,900.0,600.0,0", WindowGeometry{100, 80, 900, 600}},
        {"100.5,-80.0,900.0,600.0", WindowGeometry{100.5, -80, 900, 600}},
        {"1,2,3", std::nullopt},
        {"", std::nullopt},
        {"a,b,c,d", WindowGeometry{0, 0, 1024, 768}},
        {"nan,inf,900.0,600.0,0", WindowGeometry{0, 0, 900, 600}},
        {"10.0,20.0,-inf,nan,1", WindowGeometry{10, 20, 1024, 768}},
        {"10.0,20.0,1e999,600.0,0", WindowGeometry{10, 20, 1024, 600}},
        {"1,2,3,4,5,6,7", WindowGeometry{1, 2, 3, 4}},
    };
    for (const ParseCase& test : cases) {
        EXPECT_EQ(GeometryRecord::parse(QString::fromLatin1(test.record)), test.expected) << test.record;
    }
}

TEST(GeometryRecordTest, WritesShortestNumbersWithTrailingPointZeroAndTheStateOrdinal)
{
    // Whole numbers get a trailing .0, fractions are written in their shortest form such as 0.1,
    // and the state follows as its ordinal: 0 for normal, 1 for closedToTray.
    EXPECT_EQ(GeometryRecord::format(WindowState::normal, {10, 20, 900, 600}), QStringLiteral("10.0,20.0,900.0,600.0,0"));
    EXPECT_EQ(GeometryRecord::format(WindowState::closedToTray, {-3, 0.1, 1280.5, 720}),
              QStringLiteral("-3.0,0.1,1280.5,720.0,1"));
}

TEST(GeometryRecordTest, PersistedGeometryLoadsBackUnchanged)
{
    MemoryPreferences preferences;
    // An empty store holds no record, so load returns nothing rather than a default geometry.
    EXPECT_FALSE(DesktopPlatform::loadGeometry(preferences).has_value());
    ASSERT_TRUE(DesktopPlatform::persistGeometry(preferences, WindowState::normal, 123, 45, 901, 602));
    EXPECT_EQ(preferences.getString(QStringLiteral("windows_geometry")), QStringLiteral("123.0,45.0,901.0,602.0,0"));
    EXPECT_EQ(DesktopPlatform::loadGeometry(preferences), (WindowGeometry{123, 45, 901, 602}));
}

TEST(GeometryRecordTest, OnlyGeometriesOfAtLeast400By300AreRestored)
{
    // Both bounds are inclusive: 400 by 300 is the smallest restorable size, and one pixel less in
    // either dimension fails.
    EXPECT_TRUE(GeometryRecord::isRestorable({0, 0, 400, 300}));
    EXPECT_FALSE(GeometryRecord::isRestorable({0, 0, 399, 600}));
    EXPECT_FALSE(GeometryRecord::isRestorable({0, 0, 900, 299}));
}

struct ClampCase {
    const char* what;
    WindowGeometry wanted;
    QList<QRect> screens;
    QRect expected;
};

TEST(GeometryRecordTest, ClampsOntoTheScreenItOverlapsMostAndShrinksToItsArea)
{
    const QRect single(0, 0, 1600, 1000);
    const QRect left(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    // The rectangle is shrunk to the chosen screen's size and shifted until it lies inside. At
    // 5000,4000, a 900x600 rectangle on a 1600x1000 screen ends at 1600 - 900 = 700 and 1000 - 600
    // = 400. At 1800,100 with two screens, it overlaps the left screen by 120 px and the right by
    // 780 px, so it moves onto the right screen and starts at 1920.
    const ClampCase cases[] = {
        {"fits", {100, 80, 900, 600}, {single}, QRect(100, 80, 900, 600)},
        {"beyond the right and bottom", {5000, 4000, 900, 600}, {single}, QRect(700, 400, 900, 600)},
        {"above and left", {-500, -300, 900, 600}, {single}, QRect(0, 0, 900, 600)},
        {"larger than the screen", {0, 0, 4000, 3000}, {single}, QRect(0, 0, 1600, 1000)},
        {"half off the bottom", {100, 700, 900, 600}, {single}, QRect(100, 400, 900, 600)},
        {"on the second screen", {2000, 100, 900, 600}, {left, right}, QRect(2000, 100, 900, 600)},
        {"mostly on the second screen", {1800, 100, 900, 600}, {left, right}, QRect(1920, 100, 900, 600)},
        {"the second screen was unplugged", {2000, 100, 900, 600}, {left}, QRect(1020, 100, 900, 600)},
        {"an offset work area", {0, 0, 900, 600}, {QRect(0, 30, 1600, 970)}, QRect(0, 30, 900, 600)},
    };
    for (const ClampCase& test : cases) {
        EXPECT_EQ(GeometryRecord::clampOntoScreens(test.wanted, test.screens), test.expected) << test.what;
    }
}

}  // namespace
}  // namespace vlm::app

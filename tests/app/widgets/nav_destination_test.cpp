/*
 * Checks the navigation list against a table: the destinations' order, and for each its id, group,
 * presentation and label in English and Thai. It also checks that DJ Mode has labels in both
 * languages but is not listed, and that each group has its label, with the primary group's label
 * empty.
 */
#include "l10n/app_localizations.h"
#include "views/widgets/nav_destination.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

struct DestinationCase {
    NavId id;
    NavGroup group;
    NavPresentation presentation;
    const char* english;
    const char* thai;
};

TEST(NavDestinations, ListTheDestinationsInOrderWithGroupsPresentationAndLabels)
{
    // Cameras is the only entry presented as an overlay; the others open in the body.
    const std::vector<DestinationCase> expected = {
        {NavId::live, NavGroup::primary, NavPresentation::body, "Live", "ไลฟ์"},
        {NavId::playlist, NavGroup::primary, NavPresentation::body, "Playlist", "เพลย์ลิสต์"},
        {NavId::cameras, NavGroup::primary, NavPresentation::overlay, "Cameras", "กล้อง"},
        {NavId::radio, NavGroup::primary, NavPresentation::body, "Radio", "เรดิโอ"},
        {NavId::effects, NavGroup::audio, NavPresentation::body, "Effects", "เอฟเฟกต์"},
        {NavId::soundPads, NavGroup::audio, NavPresentation::body, "Sound Pads", "แพดเสียง"},
        {NavId::record, NavGroup::capture, NavPresentation::body, "Recordings", "ไฟล์อัดเสียง"},
        {NavId::settings, NavGroup::app, NavPresentation::body, "Settings", "ตั้งค่า"},
    };
    const AppLocalizationsEn english;
    const AppLocalizationsTh thai;
    const auto& destinations = navDestinations();
    // Size is asserted before the loop, so a shorter list stops the test rather than indexing past
    // its end.
    ASSERT_EQ(destinations.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(expected[index].english);
        EXPECT_EQ(destinations[index].id, expected[index].id);
        EXPECT_EQ(destinations[index].group, expected[index].group);
        EXPECT_EQ(destinations[index].presentation, expected[index].presentation);
        // Each destination looks its label up in the localizations it is given, so one entry
        // yields both languages.
        EXPECT_EQ(destinations[index].label(english), QString::fromUtf8(expected[index].english));
        EXPECT_EQ(destinations[index].label(thai), QString::fromUtf8(expected[index].thai));
    }
}

TEST(NavDestinations, DjModeHasALabelButIsNeverListed)
{
    // navLabel works from the id alone, so DJ Mode has labels though no listed destination carries
    // that id.
    EXPECT_EQ(navLabel(AppLocalizationsEn(), NavId::djMode), QStringLiteral("DJ Mode"));
    EXPECT_EQ(navLabel(AppLocalizationsTh(), NavId::djMode), QStringLiteral("โหมดดีเจ"));
    for (const auto& destination : navDestinations())
        EXPECT_NE(destination.id, NavId::djMode);
}

TEST(NavDestinations, GroupLabelsAndNoneForPrimary)
{
    struct Case {
        NavGroup group;
        const char* english;
        const char* thai;
    };
    // Primary is expected to give an empty label in both languages, while audio, capture and app
    // each have one.
    for (const Case& row : {Case{NavGroup::primary, "", ""}, Case{NavGroup::audio, "Audio", "เสียง"},
                            Case{NavGroup::capture, "Capture", "บันทึก"}, Case{NavGroup::app, "App", "แอป"}}) {
        SCOPED_TRACE(row.english);
        EXPECT_EQ(navGroupLabel(AppLocalizationsEn(), row.group), QString::fromUtf8(row.english));
        EXPECT_EQ(navGroupLabel(AppLocalizationsTh(), row.group), QString::fromUtf8(row.thai));
    }
}

}  // namespace
}  // namespace vlm::app

/*
 * Tests the desktop navigation pane and two small widgets it uses: the live pill's text, which
 * items go on air and their tooltips per locale, selection and click reporting, the vertical order
 * of items and where the badge sits, and the animated width change between expanded and compact.
 * The PaneTest fixture builds a new pane on each call to open and records in chosen every
 * destination id the pane reports through its callback. TearDown clears the locale override so one
 * test's language does not carry into the next. The last test checks the app logo's pixel size for
 * a given size and pixel ratio, and the direction of its gradient.
 */
#include "app/widget_input.h"
#include "l10n/app_localizations.h"
#include "support/wait_until.h"
#include "views/shell/desktop_brand.h"
#include "views/shell/desktop_nav_item.h"
#include "views/shell/desktop_navigation_pane.h"
#include "views/shell/live_pill.h"
#include "views/widgets/app_logo.h"
#include "views/widgets/section_header.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>

#include <memory>

namespace vlm::app {
namespace {

class PaneTest : public ::testing::Test {
protected:
    void TearDown() override { AppLocalizations::overrideActiveLocale(std::nullopt); }

    // Assigning a new pane destroys the one from an earlier call, so a reference returned earlier
    // must not be used after open is called again.
    DesktopNavigationPane& open(bool expanded, NavId selected, bool anyLive = false, int liveCount = 0)
    {
        pane = std::make_unique<DesktopNavigationPane>(
            expanded, selected, anyLive, liveCount, [this](const NavDestinationSpec& spec) { chosen.push_back(spec.id); },
            std::function<void()>{});
        // Keeps the pane's own width but fixes its height at 760, so the bottom-anchored badge in
        // the grouping test is measured against a known height.
        pane->resize(pane->width(), 760);
        pane->show();
        // Lets show and layout settle before the caller reads geometry or visibility.
        vlm::test::pumpEvents(20);
        return *pane;
    }

    std::unique_ptr<DesktopNavigationPane> pane;
    std::vector<NavId> chosen;
};

// A count of 0 or 1 both read plain LIVE; the number is appended only from 2 up.
TEST(LivePill, ReadsLiveAndTheCountFromTwoOn)
{
    struct Case {
        int count;
        const char* text;
    };
    for (const Case& row : {Case{0, "LIVE"}, Case{1, "LIVE"}, Case{2, "LIVE 2"}, Case{3, "LIVE 3"}})
        EXPECT_EQ(LivePill{row.count}.text(), QString::fromLatin1(row.text));
}

TEST_F(PaneTest, OnlyRadioGoesOnAirAndItsTooltipSaysSo)
{
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
    DesktopNavigationPane& shown = open(true, NavId::live, true, 3);
    // The live count of 3 reaches the pane, yet radio is the only destination marked on air.
    for (const auto& destination : navDestinations())
        EXPECT_EQ(shown.item(destination.id)->isOnAir(), destination.id == NavId::radio);
    EXPECT_EQ(shown.item(NavId::radio)->toolTip(), QStringLiteral("Radio · ON AIR"));
    // Turning live off clears the on-air mark and drops the suffix from the tooltip.
    shown.setLive(false, 0);
    EXPECT_FALSE(shown.item(NavId::radio)->isOnAir());
    EXPECT_EQ(shown.item(NavId::radio)->toolTip(), QStringLiteral("Radio"));

    // The locale is set before open because the tooltip is read from the newly built pane.
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::Thai));
    DesktopNavigationPane& thai = open(true, NavId::live, true, 1);
    EXPECT_EQ(thai.item(NavId::radio)->toolTip(), QStringLiteral("เรดิโอ · ออกอากาศ"));
}

TEST_F(PaneTest, CamerasIsNeverTheSelectionAndAClickReportsItsDestination)
{
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
    // Opening with cameras as the selection leaves no item selected at all.
    DesktopNavigationPane& shown = open(true, NavId::cameras);
    for (const auto& destination : navDestinations())
        EXPECT_FALSE(shown.item(destination.id)->isSelected());
    shown.setSelected(NavId::settings);
    EXPECT_TRUE(shown.item(NavId::settings)->isSelected());
    EXPECT_FALSE(shown.item(NavId::live)->isSelected());

    // A click on cameras is still reported, even though cameras never becomes the selection.
    testing::clickWidget(shown.item(NavId::cameras));
    testing::clickWidget(shown.item(NavId::record));
    EXPECT_EQ(chosen, (std::vector<NavId>{NavId::cameras, NavId::record}));
}

TEST_F(PaneTest, GroupsStandInOrderWithSettingsAtTheBottomAboveTheBadge)
{
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::Thai));
    DesktopNavigationPane& shown = open(true, NavId::live);
    std::vector<QString> headers;
    for (auto* header : shown.headers())
        headers.push_back(header->label());
    EXPECT_EQ(headers, (std::vector<QString>{QStringLiteral("เสียง"), QStringLiteral("บันทึก")}));
    // Starting at -1 lets the first item's top, which is 0 or more, pass; after that, each item in
    // navDestinations order must sit strictly lower than the one before it, settings included.
    int previousTop = -1;
    for (const auto& destination : navDestinations()) {
        const int top = shown.item(destination.id)->geometry().top();
        EXPECT_GT(top, previousTop);
        previousTop = top;
    }
    auto* badge = shown.findChild<QWidget*>(QStringLiteral("platformModeBadge"));
    ASSERT_NE(badge, nullptr);
    const QRect settings = shown.item(NavId::settings)->geometry();
    // QRect::bottom is top + height - 1, so bottom + 1 is the first row below settings, and the
    // badge starts 4 rows after that.
    EXPECT_EQ(badge->geometry().top(), settings.bottom() + 1 + 4);
    // height - 1 is the pane's last row, so the badge ends 12 rows above it; at a height of 760
    // that is row 747.
    EXPECT_EQ(badge->geometry().bottom(), shown.height() - 12 - 1);
}

TEST_F(PaneTest, WidthMovesBetween244And76InAbout150Milliseconds)
{
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
    DesktopNavigationPane& shown = open(true, NavId::live);
    EXPECT_EQ(shown.width(), 244);
    EXPECT_TRUE(shown.findChild<DesktopBrand*>()->nameLabel()->isVisible());

    // Timing starts before the collapse. The brand name hides at once, while the width animates
    // and is strictly between the two sizes after 60 ms.
    QElapsedTimer clock;
    clock.start();
    shown.setExpanded(false);
    EXPECT_FALSE(shown.findChild<DesktopBrand*>()->nameLabel()->isVisible());
    vlm::test::pumpEvents(60);
    EXPECT_LT(shown.width(), 244);
    EXPECT_GT(shown.width(), 76);
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return shown.width() == 76; }, 2000));
    // The 120 to 400 ms window leaves slack around the nominal 150 ms for event-loop and waitUntil
    // polling delays.
    EXPECT_GE(clock.elapsed(), 120);
    EXPECT_LE(clock.elapsed(), 400);

    shown.setExpanded(true);
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return shown.width() == 244; }, 2000));
}

// For the eye: the pane's group captions expanded and as dividers compact, under build/screenshots/.
TEST_F(PaneTest, ThePaneExpandedAndCompactRendersForTheEye)
{
    // Only saves two images for a person to look at; nothing in them is checked. mkpath also
    // succeeds when the folder already exists.
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    DesktopNavigationPane& shown = open(true, NavId::live);
    ASSERT_TRUE(shown.grab().save(folder + QStringLiteral("/navigation_pane_expanded.png")));
    shown.setExpanded(false);
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return shown.width() == 76; }, 2000));
    ASSERT_TRUE(shown.grab().save(folder + QStringLiteral("/navigation_pane_compact.png")));
}

TEST(AppLogo, DecodesTheIconAtThePixelRatioTimesTheSize)
{
    struct Case {
        qreal size;
        qreal ratio;
        int pixels;
    };
    // The pixel side is size times ratio: 34 x 1.5 = 51, 128 x 2 = 256, and the fractional 22.5 x
    // 1.25 = 28.125 lands on 28.
    for (const Case& row : {Case{34, 1, 34}, Case{34, 1.5, 51}, Case{128, 2, 256}, Case{22.5, 1.25, 28}}) {
        SCOPED_TRACE(row.pixels);
        const QImage picture = AppLogo::picture(row.size, row.ratio);
        EXPECT_EQ(picture.width(), row.pixels);
        EXPECT_EQ(picture.height(), row.pixels);
    }
    // The icon's own gradient runs from purple to teal.
    const QImage full = AppLogo::picture(256, 1);
    // The two sample points lie 30 px in from opposite corners of the 256 px image, since 226 =
    // 256 - 30.
    const QColor nearTopLeft = full.pixelColor(30, 30);
    const QColor nearBottomRight = full.pixelColor(226, 226);
    EXPECT_GT(nearTopLeft.red(), nearBottomRight.red());
    EXPECT_GT(nearBottomRight.green(), nearTopLeft.green());
}

}  // namespace
}  // namespace vlm::app

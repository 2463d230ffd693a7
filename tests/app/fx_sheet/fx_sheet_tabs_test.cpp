/*
 * Tests the Effects sheet's tab pills and header count. Badges, dots and the "N on" count follow
 * which effects are on, and the On tab lists exactly those effects with switches that take them
 * off. The opening tab depends on whether the channel is live, and user text shows literally. Two
 * small wrappers read pills and the header count through the shared lookup helpers.
 */
#include "fx_sheet_fixture.h"

#include "views/screens/live/fx/fx_tab_pill.h"

namespace vlm::app::testing {
namespace {

class FxSheetTabs : public FxSheetFixture {
protected:
    FxTabPill* pill(const QString& label) const { return sheetTab(toolbar, label); }

    QString headerCount() const { return sheetCount(toolbar); }
};

TEST_F(FxSheetTabs, NothingOnAirShowsNoCountsAndSaysSo)
{
    openSheet();
    EXPECT_EQ(headerCount(), QString());
    // With nothing on, no pill shows a badge or a dot.
    for (const char* label : {"On", "Branding", "Graphics", "Look", "Output"}) {
        SCOPED_TRACE(label);
        FxTabPill* tab = pill(QString::fromLatin1(label));
        ASSERT_NE(tab, nullptr);
        EXPECT_FALSE(tab->showsCountBadge());
        EXPECT_FALSE(tab->showsDot());
    }
    showTab(FxTab::on);
    // The On tab shows a nothing-on-air placeholder instead of any rows.
    EXPECT_NE(toolbar->groups()->findChild<QWidget*>(QStringLiteral("fxNothingOnAir")), nullptr);
    EXPECT_TRUE(rowTitles().isEmpty());
}

TEST_F(FxSheetTabs, CountsFollowWhatIsOnAirAndTheOnTabSwitchesItOff)
{
    openSheet();
    // The logo counts toward Branding and the vignette toward Look. That gives "2 on", a badge of
    // 2 on the On pill, and dots on just those two tabs.
    setFx(fx().copyWith({.logoEnabled = true, .vignetteEnabled = true}));
    EXPECT_EQ(headerCount(), QStringLiteral("2 on"));
    EXPECT_EQ(pill(QStringLiteral("On"))->count(), 2);
    EXPECT_TRUE(pill(QStringLiteral("On"))->showsCountBadge());
    EXPECT_TRUE(pill(QStringLiteral("Look"))->showsDot());
    EXPECT_TRUE(pill(QStringLiteral("Branding"))->showsDot());
    EXPECT_FALSE(pill(QStringLiteral("Graphics"))->showsDot());
    EXPECT_FALSE(pill(QStringLiteral("Output"))->showsDot());

    clickWidget(pill(QStringLiteral("On")));
    settle();
    EXPECT_EQ(toolbar->tab(), FxTab::on);
    EXPECT_EQ(rowTitles(), (QStringList{QStringLiteral("Logo"), QStringLiteral("Vignette")}));
    for (const QString& title : rowTitles()) {
        EXPECT_TRUE(row(title)->isActive());
        EXPECT_EQ(row(title)->subtitle(), QStringLiteral("On air — switch off to remove"));
    }
    // Switching an effect off from the On tab removes its row at once and lowers the header count
    // from 2 to 1.
    trailing<ToggleSwitch>(QStringLiteral("Vignette"))->click();
    settle();
    EXPECT_FALSE(fx().vignetteEnabled);
    EXPECT_TRUE(fx().logoEnabled);
    EXPECT_EQ(rowTitles(), QStringList{QStringLiteral("Logo")});
    EXPECT_EQ(headerCount(), QStringLiteral("1 on"));
}

TEST_F(FxSheetTabs, ThreePicturesWithTheThirdShownAreCountedByPosition)
{
    ProgramFx three = fx();
    for (int index = 0; index < 3; ++index) {
        ProgramImageOverlay overlay;
        overlay.id = "image-" + std::to_string(index);
        overlay.path = "/nowhere/" + std::to_string(index) + ".png";
        // Only the third picture is on air. The On tab names it by its position ("Image 3"), not
        // by its id.
        overlay.shown = index == 2;
        three.imageOverlays.push_back(overlay);
    }
    setFx(three);
    openSheet();
    // Opened off air, the sheet starts on Branding.
    ASSERT_EQ(toolbar->tab(), FxTab::branding);
    ASSERT_NE(row(QStringLiteral("Image overlay")), nullptr);
    EXPECT_EQ(row(QStringLiteral("Image overlay"))->subtitle(), QStringLiteral("3 preset(s) · 1 on air"));
    EXPECT_EQ(pill(QStringLiteral("Branding"))->count(), 1);
    EXPECT_EQ(toolbar->groups()->findChildren<QWidget*>(QStringLiteral("fxImageOverlayItem")).size(), 3);
    showTab(FxTab::on);
    EXPECT_EQ(rowTitles(), QStringList{QStringLiteral("Image 3")});
}

TEST_F(FxSheetTabs, TheFirstTabFollowsTheBroadcastAndGoingLiveJumpsToOn)
{
    const struct {
        const char* name;
        bool isLive;
        FxTab first;
    } cases[] = {{"opened off air", false, FxTab::branding}, {"opened while live", true, FxTab::on}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setChannelActive(c.isLive);
        openSheet();
        EXPECT_EQ(toolbar->tab(), c.first);
        EXPECT_TRUE(pill(tabLabel(c.first))->isSelected());
        toolbar->window()->findChild<BottomSheet*>()->dismiss();
        settle();
        // Deferred deletes are flushed so the dismissed sheet is gone before the next case opens
        // and looks up its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    setChannelActive(false);
    openSheet();
    showTab(FxTab::look);
    // Going live while on Look jumps to On, and going off air again leaves the sheet on On.
    setChannelActive(true);
    settle();
    EXPECT_EQ(toolbar->tab(), FxTab::on);
    setChannelActive(false);
    settle();
    EXPECT_EQ(toolbar->tab(), FxTab::on);
}

TEST_F(FxSheetTabs, NamesWithMarkupShowAsTyped)
{
    ProgramLowerThird lowerThird;
    lowerThird.id = "markup";
    lowerThird.title = "<b>Guest</b> & co";
    setFx(fx().copyWith({.lowerThirds = std::vector<ProgramLowerThird>{lowerThird},
                         .tickerEnabled = true,
                         .tickerText = std::string(10'000, 'x')}));
    openSheet();
    showTab(FxTab::on);
    ASSERT_NE(row(QStringLiteral("<b>Guest</b> & co")), nullptr);
    const auto* title = row(QStringLiteral("<b>Guest</b> & co"))->findChild<QLabel*>(QStringLiteral("fxRowTitle"));
    // The title label uses plain text, so the markup shows literally instead of being rendered.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    // The long ticker stays one cut line, within the sheet.
    FxRow* ticker = row(QString(10'000, QLatin1Char('x')));
    ASSERT_NE(ticker, nullptr);
    EXPECT_LE(ticker->width(), toolbar->width());
}

}  // namespace
}  // namespace vlm::app::testing

#include "child_run.h"
#include "platform/json_file_preferences.h"
#include "screen_sampling.h"
#include "studio_process.h"
#include "support/wait_until.h"
#include "theme/app_theme.h"
#include "views/shell/desktop_navigation_pane.h"
#include "views/shell/shell_body.h"
#include "views/tour/coach_marks.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

TEST(DesktopShellStudio, LiveConsoleHandleAndPaneWidthsInEnglish)
{
    expectChildPasses(QStringLiteral("DesktopShellStudioChild.DISABLED_Shell"), QStringLiteral("en"));
}

TEST(DesktopShellStudio, LiveConsoleHandleAndPaneWidthsInThai)
{
    expectChildPasses(QStringLiteral("DesktopShellStudioChild.DISABLED_Shell"), QStringLiteral("th"));
}

TEST(DesktopShellStudio, TheFirstRunTourOnAFreshProfile)
{
    for (const char* language : {"en", "th"})
        expectChildPasses(QStringLiteral("DesktopShellStudioChild.DISABLED_Tour"), QString::fromLatin1(language), false);
}

// --- The scenarios, run only inside the child process. ---

QString shellLanguage()
{
    return qEnvironmentVariable("LANGUAGE");
}

bool isWhite(QRgb pixel)
{
    return closeTo(pixel, 0xFFFFFFFF, 3);
}

// Chooses Main on the role choice, as a user clicks it.
bool chooseMain(StudioProcess& studio)
{
    QImage picture;
    if (!studio.waitFor(StartPicture::roleChoice, 20000, &picture))
        return false;
    studio.xdotool({QStringLiteral("mousemove"), QStringLiteral("1910"), QStringLiteral("1070")});
    pumpEvents(200);
    const auto cards = sideBySideCards(studio.grab());
    if (cards.size() != 2)
        return false;
    const QPoint main = cards[0].center() + QPoint(10, 10);
    return studio.xdotool({QStringLiteral("mousemove"), QString::number(main.x()), QString::number(main.y()),
                           QStringLiteral("click"), QStringLiteral("1")});
}

bool clickAt(StudioProcess& studio, QPoint inWindow)
{
    const QPoint onScreen = inWindow + QPoint(10, 10);
    return studio.xdotool({QStringLiteral("mousemove"), QString::number(onScreen.x()), QString::number(onScreen.y()),
                           QStringLiteral("click"), QStringLiteral("1")});
}

// How far from the left edge the white pane and its light one-pixel divider reach, along a
// row below the last group, where the pane holds nothing.
int paneWidth(const QImage& picture, int y)
{
    int x = 0;
    while (x < picture.width() && (isWhite(picture.pixel(x, y)) || qGray(picture.pixel(x, y)) > 200))
        ++x;
    return x;
}

TEST(DesktopShellStudioChild, DISABLED_Shell)
{
    StudioProcess studio(QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(studio.start());
    ASSERT_TRUE(chooseMain(studio));
    pumpEvents(1500);
    QImage picture = studio.grab();
    EXPECT_TRUE(saveScreenshot(picture, QStringLiteral("shell_live_1280_%1.png").arg(shellLanguage())));
    // The console at full width on its dark body, the purple handle at the left edge.
    EXPECT_EQ(picture.pixel(20, 4), app::ShellBody::kLiveBackground);
    EXPECT_EQ(picture.pixel(1240, 4), app::ShellBody::kLiveBackground);
    EXPECT_TRUE(closeTo(picture.pixel(2, 340), app::AppTheme::kPrimary, 6)) << std::hex << picture.pixel(2, 340);

    ASSERT_TRUE(clickAt(studio, QPoint(8, 360)));
    pumpEvents(600);
    picture = studio.grab();
    EXPECT_TRUE(saveScreenshot(picture, QStringLiteral("shell_pane_1280_%1.png").arg(shellLanguage())));
    EXPECT_EQ(paneWidth(picture, 560), app::DesktopNavigationPane::kExpandedWidth + 1);

    struct Case {
        int width;
        int pane;
    };
    for (const Case& check : {Case{980, app::DesktopNavigationPane::kExpandedWidth},
                              Case{979, app::DesktopNavigationPane::kCompactWidth}}) {
        ASSERT_TRUE(studio.resize(check.width, 720));
        pumpEvents(800);
        picture = studio.grab(check.width, 720);
        EXPECT_TRUE(saveScreenshot(picture, QStringLiteral("shell_pane_%1_%2.png").arg(check.width).arg(shellLanguage())));
        EXPECT_EQ(paneWidth(picture, 560), check.pane + 1) << check.width;
    }
    EXPECT_TRUE(studio.quit());
}

bool isDimmed(const QImage& picture)
{
    // The console's white music card, seen through the tour's dim.
    const int gray = qGray(picture.pixel(300, 610));
    return gray < 80 && gray > 0;
}

TEST(DesktopShellStudioChild, DISABLED_Tour)
{
    const auto environment = QProcessEnvironment::systemEnvironment();
    const QString settings = environment.value(QStringLiteral("VELMORANT_CONFIG_DIR"));
    auto seen = [&]() { return app::JsonFilePreferences(settings).getBool(app::kLiveCoachMarksSeenKey, false); };
    {
        StudioProcess studio(environment);
        ASSERT_TRUE(studio.start());
        ASSERT_TRUE(chooseMain(studio));
        QImage picture;
        ASSERT_TRUE(waitUntil([&]() { return isDimmed(picture = studio.grab()); }, 5000));
        // The spotlight follows once the step has settled.
        pumpEvents(400);
        EXPECT_TRUE(saveScreenshot(studio.grab(), QStringLiteral("tour_step1_%1.png").arg(shellLanguage())));
        // Ended mid-tour: nothing saved.
        EXPECT_TRUE(studio.quit());
        EXPECT_FALSE(seen());
    }
    StudioProcess studio(environment);
    ASSERT_TRUE(studio.start());
    ASSERT_TRUE(chooseMain(studio));
    QImage picture;
    ASSERT_TRUE(waitUntil([&]() { return isDimmed(picture = studio.grab()); }, 5000)) << "the tour came back";
    // Space reaches the tour, not the console's go-live control (it would open Radio).
    ASSERT_TRUE(studio.xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    pumpEvents(300);
    EXPECT_TRUE(isDimmed(studio.grab()));
    // Clicks on the dim go through the four steps; the last one finishes.
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(clickAt(studio, QPoint(900, 60)));
        pumpEvents(500);
        if (step == 2) {
            EXPECT_TRUE(saveScreenshot(studio.grab(), QStringLiteral("tour_step4_%1.png").arg(shellLanguage())));
        }
    }
    ASSERT_TRUE(waitUntil([&]() { return !isDimmed(studio.grab()); }, 3000));
    EXPECT_TRUE(seen());
    EXPECT_TRUE(studio.quit());

    StudioProcess again(environment);
    ASSERT_TRUE(again.start());
    ASSERT_TRUE(chooseMain(again));
    pumpEvents(1800);
    EXPECT_FALSE(isDimmed(again.grab())) << "no tour after it was finished";
    EXPECT_TRUE(again.quit());
}

}  // namespace
}  // namespace vlm::test

/*
 * Draws the desktop navigation pane in real windows and checks its widths, collapse timing and
 * radio tooltip by grabbing the screen. The top tests only start a child process that runs a
 * DISABLED_ child test. PaneWindow places the pane at the screen's origin beside a stretch, so
 * screen grabs from (0, 0) show it. The Harness child saves every combination of language,
 * expanded state, selection and live count, then times a collapse. The Tooltip child hovers the
 * radio item and times its tooltip in one language.
 */
#include "app/widget_input.h"
#include "child_run.h"
#include "l10n/app_localizations.h"
#include "studio_process.h"
#include "support/wait_until.h"
#include "theme/app_theme.h"
#include "views/shell/desktop_nav_item.h"
#include "views/shell/desktop_navigation_pane.h"
#include "views/shell/rail_reveal_handle.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

#include <memory>

namespace vlm::test {
namespace {

TEST(PaneRender, ExpandedAndCompactInEnglishAndThai)
{
    // Only "en" is passed because the Harness child loops over English and Thai itself.
    expectChildPasses(QStringLiteral("PaneRenderChild.DISABLED_Harness"), QStringLiteral("en"));
}

TEST(PaneRender, RadioTooltipShowsAfter450Milliseconds)
{
    // One child run per language, because the Tooltip child reads a single language from LANGUAGE.
    for (const char* language : {"en", "th"})
        expectChildPasses(QStringLiteral("PaneRenderChild.DISABLED_Tooltip"), QString::fromLatin1(language));
}

// --- Run only inside the child process. ---

// The pane at the left of a window, beside a plain page, as the shell will place it.
struct PaneWindow {
    PaneWindow(bool expanded, app::NavId selected, int liveCount)
    {
        window.setWindowTitle(QStringLiteral("pane"));
        // Without a window manager no window is reliably active; the wake-up delay is the same.
        window.setAttribute(Qt::WA_AlwaysShowToolTips);
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // A live count above zero also sets the live flag, so the counts 0, 1 and 3 cover both
        // states.
        pane = new app::DesktopNavigationPane(expanded, selected, liveCount > 0, liveCount,
                                              [](const app::NavDestinationSpec&) {}, []() {}, &window);
        row->addWidget(pane);
        row->addStretch(1);
        window.setGeometry(0, 0, 420, 760);
        window.show();
        // Visible is not yet painted; the 200 ms pump lets the first paint finish before any grab.
        waitUntil([&]() { return window.isVisible(); });
        pumpEvents(200);
    }

    QImage grab(int width = 420, int height = 760) const
    {
        // Grabs the whole screen area from its origin, not the window, so top-level tooltips over
        // it are captured too.
        return QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, width, height).toImage();
    }

    QWidget window;
    app::DesktopNavigationPane* pane = nullptr;
};

QString selectedName(app::NavId id)
{
    switch (id) {
    case app::NavId::live:
        return QStringLiteral("live");
    case app::NavId::playlist:
        return QStringLiteral("playlist");
    default:
        return QStringLiteral("settings");
    }
}

// The pointer rests on an item; how long until its tooltip shows, and the tooltip's text.
std::pair<qint64, QString> hoverTooltip(QWidget* item)
{
    // Parks the pointer away from the pane and waits, so any earlier hover or tooltip has ended
    // before timing starts.
    QCursor::setPos(QPoint(600, 700));
    pumpEvents(300);
    QElapsedTimer clock;
    // The clock starts before the pointer moves, so the delay includes delivering the move.
    clock.start();
    QCursor::setPos(item->mapToGlobal(item->rect().center()));
    QLabel* tip = nullptr;
    waitUntil(
        [&]() {
            for (auto* widget : QApplication::topLevelWidgets()) {
                // Tooltips are shown by Qt as separate top-level widgets of class QTipLabel.
                if (widget->inherits("QTipLabel") && widget->isVisible())
                    tip = qobject_cast<QLabel*>(widget);
            }
            return tip != nullptr;
        },
        3000);
    // On a 3000 ms timeout the delay is -1 and the text empty, which fails the later range checks.
    return {tip ? clock.elapsed() : -1, tip ? tip->text() : QString()};
}

TEST(PaneRenderChild, DISABLED_Harness)
{
    app::AppTheme::apply();
    for (const char* language : {"en", "th"}) {
        app::AppLocalizations::overrideActiveLocale(QLocale(QString::fromLatin1(language)));
        for (const bool expanded : {true, false}) {
            for (const app::NavId selected : {app::NavId::live, app::NavId::playlist, app::NavId::settings}) {
                for (const int liveCount : {0, 1, 3}) {
                    PaneWindow shown(expanded, selected, liveCount);
                    // 244 pixels expanded, 76 compact, for every language, selection and live
                    // count.
                    EXPECT_EQ(shown.pane->width(), expanded ? 244 : 76);
                    // The first arg fills %1 to %3 and the second fills %4; for example th,
                    // compact, playlist and 3 give pane/th_compact_playlist_live3.png.
                    const QString name = QStringLiteral("pane/%1_%2_%3_live%4.png")
                                             .arg(QString::fromLatin1(language),
                                                  expanded ? QStringLiteral("expanded") : QStringLiteral("compact"),
                                                  selectedName(selected))
                                             .arg(liveCount);
                    EXPECT_TRUE(saveScreenshot(shown.grab(), name)) << name.toStdString();
                }
            }
        }

        // Starts expanded so that collapsing runs the animation from 244 to 76.
        PaneWindow live(true, app::NavId::live, 1);
        QElapsedTimer clock;
        clock.start();
        live.pane->setExpanded(false);
        pumpEvents(60);
        // A grab 60 ms in shows the pane partway through the collapse.
        const QImage midway = live.grab();
        // Stops this test if the width never reaches 76 within 2000 ms, since the timing below
        // would mean nothing.
        ASSERT_TRUE(waitUntil([&]() { return live.pane->width() == 76; }, 2000));
        const qint64 collapse = clock.elapsed();
        std::cout << language << ": 244 to 76 in " << collapse << " ms\n";
        // The collapse must take between 120 and 400 ms, counted until the width is seen at 76.
        EXPECT_GE(collapse, 120);
        EXPECT_LE(collapse, 400);
        EXPECT_TRUE(saveScreenshot(midway, QStringLiteral("pane/%1_collapsing_60ms.png").arg(QString::fromLatin1(language))));
    }

    // The handle is drawn once, after the loop, while the Thai locale override is still active.
    QWidget handleWindow;
    handleWindow.setGeometry(0, 0, 120, 120);
    auto* handle = new app::RailRevealHandle([]() {}, &handleWindow);
    handle->move(0, 30);
    handleWindow.show();
    pumpEvents(200);
    EXPECT_TRUE(saveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 120, 120).toImage(),
                               QStringLiteral("pane/rail_reveal_handle.png")));
    // Clears the override so later tests use the normal locale.
    app::AppLocalizations::overrideActiveLocale(std::nullopt);
}

TEST(PaneRenderChild, DISABLED_Tooltip)
{
    app::AppTheme::apply();
    const QString language = qEnvironmentVariable("LANGUAGE");
    app::AppLocalizations::overrideActiveLocale(QLocale(language));
    PaneWindow live(true, app::NavId::live, 1);
    // Live count 1 puts the radio item in its on-air state, which the expected text below depends
    // on.
    const auto [delay, text] = hoverTooltip(live.pane->item(app::NavId::radio));
    std::cout << language.toStdString() << ": tooltip after " << delay << " ms: " << text.toStdString() << "\n";
    // The tooltip must appear between 400 and 750 ms after the pointer arrives.
    EXPECT_GE(delay, 400);
    EXPECT_LE(delay, 750);
    EXPECT_EQ(text, language == QStringLiteral("th") ? QStringLiteral("เรดิโอ · ออกอากาศ")
                                                    : QStringLiteral("Radio · ON AIR"));
    pumpEvents(100);
    // 620 pixels is wider than the 420-pixel window so that a tooltip reaching past the window is
    // still captured.
    EXPECT_TRUE(saveScreenshot(live.grab(620, 760), QStringLiteral("pane/%1_tooltip_radio_on_air.png").arg(language)));
    app::AppLocalizations::overrideActiveLocale(std::nullopt);
}

}  // namespace
}  // namespace vlm::test

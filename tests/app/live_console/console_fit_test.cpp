/*
 * Checks that the director console fits a maximised 1280-pixel-wide window on a 720-pixel screen,
 * in both English and Thai. The console's scroll area must not scroll, and every visible button
 * must lie inside its viewport. The studio monitor's picture must also be at least 480 pixels wide
 * at a 16:9 shape. Before each test, the fixture sets up two cameras and two destination channels
 * with a server URL and stream key.
 */
#include "live_console_fixture.h"
#include "theme/app_theme.h"
#include "views/program/monitor/studio_monitor.h"
#include "views/screens/live/console/transport_rail.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdio>

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;

// The console as a maximised window shows it on a 1280x720 screen under a title bar, with two
// destinations (one chip row more than none).
class ConsoleFitTest : public LiveConsoleFixture {
protected:
    void SetUp() override
    {
        LiveConsoleFixture::SetUp();
        beMainWithCameras(2);
        removeAllChannels();
        for (const QString& name : {QStringLiteral("Main"), QStringLiteral("Backup")})
            broadcast().addChannel(name);
        broadcast().setServerUrl(QStringLiteral("rtmp://127.0.0.1/live"));
        broadcast().setStreamKey(QStringLiteral("k"));
        pumpEvents(10);
    }

    // The scroll area that holds the console.
    QScrollArea* consoleScroll(DirectorConsole& console) const
    {
        // Walks up from the console's parent and returns the nearest enclosing QScrollArea, or
        // null if there is none.
        for (QWidget* up = console.parentWidget(); up != nullptr; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up))
                return area;
        }
        return nullptr;
    }
};

TEST_F(ConsoleFitTest, AMaximisedWindowOnA720PixelScreenShowsTheWholeConsoleAndAWideMonitor)
{
    // Each language gets a freshly built console, since its wording changes button sizes.
    for (const QLocale::Language language : {QLocale::English, QLocale::Thai}) {
        AppLocalizations::overrideActiveLocale(QLocale(language));
        // Dressed as in the studio: the theme's buttons are taller than bare ones.
        AppTheme::apply();
        // 701 is the height left for the window under a title bar on the 720-pixel screen.
        LiveVideoScreen& screen = makeConsole(1280, 701);
        AppTheme::adoptWindow(&screen);
        pumpEvents(300);
        DirectorConsole& console = *screen.directorConsole();
        QScrollArea* scroll = consoleScroll(console);
        ASSERT_NE(scroll, nullptr);
        // A vertical scroll maximum of 0 means the whole console fits; on failure the message
        // reports the console's minimum height.
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0)
            << QLocale::languageToString(language).toStdString() << ": the console is " << console.minimumSizeHint().height()
            << " px tall at least";
        // Every control inside the pane's view, none under its bottom edge.
        const QRect view(scroll->viewport()->mapTo(&screen, QPoint(0, 0)), scroll->viewport()->size());
        for (QWidget* control : console.findChildren<QAbstractButton*>()) {
            // Hidden buttons are skipped; only what the user can see must fit.
            if (!control->isVisibleTo(&screen))
                continue;
            const QRect box(control->mapTo(&screen, QPoint(0, 0)), control->size());
            EXPECT_TRUE(view.contains(box)) << control->objectName().toStdString() << " at " << box.y() << "+"
                                            << box.height() << " outside " << view.bottom();
        }
        auto* monitor = console.findChild<StudioMonitor*>();
        ASSERT_NE(monitor, nullptr);
        const QRectF picture = monitor->pictureBox();
        // The picture size is printed for each language so it can be read in the test log.
        std::printf("%s: monitor picture %.0fx%.0f\n", qPrintable(QLocale::languageToString(language)), picture.width(),
                    picture.height());
        EXPECT_GE(picture.width(), 480) << QLocale::languageToString(language).toStdString();
        // The tolerance of 0.02 is against 16/9 ≈ 1.778, about one percent.
        EXPECT_NEAR(picture.width() / picture.height(), 16.0 / 9.0, 0.02);
        screen.close();
        // this->screen is the fixture's member, hidden by the local reference of the same name;
        // resetting it lets the next language build a new console.
        this->screen.reset();
    }
    // Leaves English active after the loop rather than Thai.
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
}

}  // namespace
}  // namespace vlm::app::testing

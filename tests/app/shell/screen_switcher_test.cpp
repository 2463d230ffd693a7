/*
 * Tests ScreenSwitcher, which shows one full-size screen built by a factory and, on a switch,
 * keeps a FadingSnapshot of the outgoing picture over the incoming screen until the fade ends,
 * then deletes the old screen and the snapshot. ShownSwitcher puts a 640x400 switcher on screen,
 * shows plain coloured screens and reads the colour at its centre. Its settle() waits out the fade
 * and flushes deferred deletes so QPointer checks can see removed screens as null. The tests cover
 * a single switch, rapid switches at several spacings, and clear() before a new screen is shown.
 */
#include "support/wait_until.h"
#include "views/shell/fading_snapshot.h"
#include "views/shell/screen_switcher.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

namespace vlm::app::testing {
namespace {

using vlm::test::waitUntil;

// A screen painted in one colour.
QWidget* plainScreen(QWidget* parent, QColor colour)
{
    auto* screen = new QWidget(parent);
    // Makes the palette's Window colour fill the widget, so centre() reads that colour.
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, colour);
    screen->setPalette(palette);
    return screen;
}

struct ShownSwitcher {
    ShownSwitcher()
    {
        switcher->resize(640, 400);
        switcher->show();
        EXPECT_TRUE(waitUntil([&]() { return switcher->isVisible(); }));
    }

    QPointer<QWidget> show(NavId id, QColor colour)
    {
        switcher->showScreen(id, [colour](QWidget* parent) { return plainScreen(parent, colour); });
        // current() already names the new screen here, before it is laid out and shown.
        return switcher->current();
    }

    bool settle()
    {
        const bool settled = waitUntil([&]() { return !switcher->isFading(); }, 2000);
        // Pending deferred deletes are sent so screens and snapshots the switcher scheduled for
        // deletion are gone and their QPointers read null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return settled;
    }

    // grab() includes the fading snapshot, so this reads what is on screen, not just the current
    // screen.
    QColor centre() const { return switcher->grab().toImage().pixelColor(320, 200); }

    std::unique_ptr<ScreenSwitcher> switcher = std::make_unique<ScreenSwitcher>();
};

TEST(ScreenSwitcher, TheOutgoingPictureFadesOverTheIncomingScreenWhichTakesTheClicks)
{
    ShownSwitcher page;
    QPointer<QWidget> red = page.show(NavId::playlist, Qt::red);
    ASSERT_TRUE(page.settle());
    QPointer<QWidget> blue = page.show(NavId::effects, Qt::blue);
    // Made now, laid out and shown in a later turn; the old picture stays up meanwhile.
    EXPECT_TRUE(page.switcher->isFading());
    EXPECT_FALSE(red.isNull());
    EXPECT_EQ(page.centre(), QColor(Qt::red));
    ASSERT_TRUE(waitUntil([&]() { return blue && blue->isVisible(); }));
    // The incoming screen fills the switcher, and 641 shows it carries no effect of its own.
    EXPECT_EQ(blue->geometry(), page.switcher->rect());
    EXPECT_EQ(blue->graphicsEffect(), nullptr);
    // Clicks go through the fading picture to the new screen.
    EXPECT_EQ(page.switcher->childAt(320, 200), blue.data());
    ASSERT_TRUE(page.settle());
    EXPECT_TRUE(red.isNull());
    EXPECT_EQ(page.switcher->findChild<FadingSnapshot*>(), nullptr);
    EXPECT_EQ(page.centre(), QColor(Qt::blue));
}

TEST(ScreenSwitcher, SwitchesInQuickSuccessionEndOnTheLastScreenAndDeleteTheRest)
{
    struct Case {
        const char* name;
        // Event-loop turns let run after each switch but the last.
        int turnsBetween;
    };
    // Zero turns puts every switch in one turn, one turn lets each screen be shown before the next
    // switch, and three lands the next switch mid-fade.
    for (const Case& check : {Case{"in one turn", 0}, Case{"one turn apart", 1}, Case{"mid-fade", 3}}) {
        SCOPED_TRACE(check.name);
        ShownSwitcher page;
        std::vector<QPointer<QWidget>> screens{page.show(NavId::playlist, Qt::red)};
        ASSERT_TRUE(page.settle());
        const std::vector<std::pair<NavId, QColor>> next{
            {NavId::effects, Qt::green}, {NavId::settings, Qt::yellow}, {NavId::record, Qt::blue}};
        for (const auto& [id, colour] : next) {
            screens.push_back(page.show(id, colour));
            // No turns after the last switch, so settle() waits on that one.
            if (id != NavId::record) {
                for (int turn = 0; turn < check.turnsBetween; ++turn)
                    QCoreApplication::processEvents();
            }
        }
        ASSERT_TRUE(page.settle());
        // Every screen but the last must have been deleted, including those never shown.
        for (std::size_t i = 0; i + 1 < screens.size(); ++i)
            EXPECT_TRUE(screens[i].isNull()) << i;
        ASSERT_FALSE(screens.back().isNull());
        EXPECT_EQ(page.switcher->current(), screens.back().data());
        EXPECT_EQ(page.switcher->currentId(), NavId::record);
        EXPECT_TRUE(screens.back()->isVisible());
        EXPECT_EQ(page.switcher->findChild<FadingSnapshot*>(), nullptr);
        EXPECT_EQ(page.centre(), QColor(Qt::blue));
    }
}

TEST(ScreenSwitcher, ClearingBeforeTheNewScreenIsShownLeavesNothing)
{
    ShownSwitcher page;
    QPointer<QWidget> red = page.show(NavId::playlist, Qt::red);
    ASSERT_TRUE(page.settle());
    QPointer<QWidget> blue = page.show(NavId::effects, Qt::blue);
    // Cleared while the blue screen is made but not yet shown; both it and the red one must go.
    page.switcher->clear();
    ASSERT_TRUE(page.settle());
    EXPECT_TRUE(red.isNull());
    EXPECT_TRUE(blue.isNull());
    EXPECT_EQ(page.switcher->current(), nullptr);
    EXPECT_EQ(page.switcher->findChild<FadingSnapshot*>(), nullptr);
}

}  // namespace
}  // namespace vlm::app::testing

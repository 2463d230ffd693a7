/*
 * Tests popupPosition, which places a menu of a given size next to an anchor rectangle within a
 * window and a screen. It then tests a real playlist row whose menu must open inside a small
 * window. The table traces the rules case by case. A menu goes below the anchor and left-aligned
 * with it when there is room. When there is not, it flips above, or aligns to the anchor's or the
 * window's right, and every result must stay on the screen. The widget test puts the row at the
 * bottom of a 420x300 window near the screen's corner, so both the right and the bottom edges come
 * into play.
 */
#include "views/screens/playlist/song_row.h"
#include "views/widgets/popup_menu.h"
#include "views/widgets/popup_placement.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QToolButton>

namespace vlm::app {
namespace {

TEST(PopupPlacement, OpensUnderTheAnchorInsideTheWindowAndTheScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    const QRect window(100, 100, 1000, 600);
    const QSize menu(200, 160);
    struct Case {
        const char* name;
        QRect anchor;
        QRect window;
        QPoint expected;
    };
    // Worked with the 200x160 menu and the window spanning x 100..1099 and y 100..699. An anchor
    // at x 1040..1079 makes the menu end at 1080, so x = 880. An anchor at y 640 leaves no room
    // below 700, so y = 640 - 160 = 480. In the 220-tall window neither 180 + 160 nor 140 - 160
    // fits, so the menu sits on the window's bottom, at 320 - 160 = 160.
    const Case cases[] = {
        {"room below and to the right", QRect(300, 200, 40, 40), window, QPoint(300, 240)},
        {"at the window's right edge: ends at the anchor's right", QRect(1040, 200, 40, 40), window, QPoint(880, 240)},
        {"anchor sticking out of the window: ends at the window's right", QRect(1090, 200, 40, 40), window,
         QPoint(900, 240)},
        {"at the window's bottom: above the anchor", QRect(300, 640, 40, 40), window, QPoint(300, 480)},
        {"bottom right corner", QRect(1060, 660, 40, 40), window, QPoint(900, 500)},
        {"no room above or below: inside the window's bottom", QRect(300, 140, 40, 40), QRect(100, 100, 1000, 220),
         QPoint(300, 160)},
        {"window narrower than the menu: at its left, on the screen", QRect(120, 200, 40, 40), QRect(100, 100, 150, 600),
         QPoint(100, 240)},
        {"window partly past the screen's right: inside the screen", QRect(1500, 200, 40, 40), QRect(900, 100, 1000, 600),
         QPoint(1340, 240)},
        {"window partly above the screen", QRect(300, 10, 40, 40), QRect(100, -50, 1000, 600), QPoint(300, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = popupPosition(menu, c.anchor, c.window, screen);
        EXPECT_EQ(at, c.expected);
        // Whatever the window, the whole menu rectangle must lie on the screen.
        EXPECT_TRUE(screen.contains(QRect(at, menu))) << at.x() << "," << at.y();
    }
}

// A playlist row's menu, opened from its button at the right and bottom edges of a window
// that does not fill the screen, opens inside the window.
TEST(PopupPlacement, APlaylistRowMenuOpensInsideItsWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is 420 wide and starts 20 px in, so a narrower screen could not show it whole.
    ASSERT_GE(screen.width(), 600);
    QWidget window;
    window.setGeometry(screen.x() + 20, screen.y() + 20, 420, 300);
    auto* layout = new QVBoxLayout(&window);
    // The stretch pushes the row to the window's bottom, leaving the menu no room below its
    // button.
    layout->addStretch(1);
    AudioTrack track;
    track.title = QStringLiteral("Morning Show Theme");
    auto* row = new SongRow(FilteredTrack{0, track}, &window);
    layout->addWidget(row);
    window.show();
    test::pumpEvents(30);
    auto* button = row->findChild<QToolButton*>(QStringLiteral("songMenuButton"));
    ASSERT_NE(button, nullptr);
    const QRect windowArea(window.mapToGlobal(QPoint(0, 0)), window.size());
    const QRect buttonArea(button->mapToGlobal(QPoint(0, 0)), button->size());
    // Guards the setup: the menu, placed at the button's x, must pass the window's right edge, or
    // the edge rule would not be exercised.
    ASSERT_GT(buttonArea.x() + row->menu()->sizeHint().width(), windowArea.right()) << "the button is not near the edge";
    button->click();
    ASSERT_TRUE(test::waitUntil([&]() { return row->menu()->isVisible(); }));
    const QRect menuArea = row->menu()->geometry();
    EXPECT_TRUE(windowArea.contains(menuArea)) << menuArea.x() << "," << menuArea.y() << " " << menuArea.width() << "x"
                                               << menuArea.height();
    // The menu must lie wholly above or wholly below the button, never over it.
    EXPECT_TRUE(menuArea.bottom() < buttonArea.top() || menuArea.top() > buttonArea.bottom())
        << "the menu covers its button";
    row->menu()->close();
}

}  // namespace
}  // namespace vlm::app

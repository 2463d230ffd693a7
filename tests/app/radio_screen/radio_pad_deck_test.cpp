/*
 * Checks where the sound-pad deck sits in the radio screen's card order on both sides of the
 * two-column width, and that its edit button stays hidden until the screen is given a sound-pads
 * opener, after which a click runs that opener once.
 */
#include "app/radio_screen/radio_fixture.h"

#include "views/screens/playlist/music_card.h"
#include "views/screens/radio/levels_card.h"
#include "views/screens/radio/logs_card.h"
#include "views/screens/sound_pads/sound_pad_deck.h"

#include <QPushButton>

namespace vlm::app::testing {
namespace {

class RadioPadDeckTest : public RadioScreenFixture {};

// After the levels card, or after the player card where that joins the list; before the log.
TEST_F(RadioPadDeckTest, TheDeckFollowsTheLevelsOrThePlayerCardAndPrecedesTheLog)
{
    // 900 and 899 sit on either side of the two-column width; the card expected before the deck is
    // chosen by comparing with kWideLayoutWidth, so the loop tests each width against the layout
    // it actually gets.
    for (const int width : {900, 899}) {
        SCOPED_TRACE(width);
        auto& page = openScreen(width);
        const QList<QWidget*> order = page.cardOrder();
        const auto deck = order.indexOf(page.padDeck());
        ASSERT_GE(deck, 0);
        const QWidget* before = width >= AudioBroadcastScreen::kWideLayoutWidth ? static_cast<QWidget*>(page.levelsCard())
                                                                                : static_cast<QWidget*>(page.musicCard());
        // indexOf takes the list's element type, a non-const QWidget*, so the const pointer is
        // cast back only for the lookup.
        EXPECT_EQ(order.indexOf(const_cast<QWidget*>(before)), deck - 1);
        EXPECT_EQ(order.indexOf(page.logsCard()), deck + 1);
    }
}

TEST_F(RadioPadDeckTest, EditAppearsOnlyOnceTheScreenHasAWayToTheSoundPads)
{
    auto& page = openScreen();
    // isVisibleTo(&page) judges visibility relative to the page, so the check holds whether or not
    // the page's window is shown.
    EXPECT_FALSE(page.padDeck()->editButton()->isVisibleTo(&page));
    int opened = 0;
    page.setOnOpenSoundPads([&opened]() { ++opened; });
    ASSERT_TRUE(page.padDeck()->editButton()->isVisibleTo(&page));
    page.padDeck()->editButton()->click();
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace vlm::app::testing

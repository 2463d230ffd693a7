/*
 * Checks the sound-pad deck card: its empty state, chips that fire and stop pads, Stop all, and
 * the loop icon. openDeck waits for the pad model's load, then builds a 420×300 deck with an
 * optional open callback and shows it. Each test drives chips or buttons, then reads back the
 * bridge's recorded calls and the model's playing set.
 */
#include "app/sound_pads/pads_screen_fixture.h"

#include "views/screens/sound_pads/deck_chip.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace vlm::app::testing {
namespace {

class SoundPadDeckTest : public PadsScreenFixture {
protected:
    // With no callback the deck gets an empty std::function, and the first test checks that this
    // hides the open and edit buttons.
    SoundPadDeck& openDeck(std::function<void()> onOpen = {})
    {
        test::finish(pads().waitUntilLoaded());
        deck = std::make_unique<SoundPadDeck>(providers, std::move(onOpen));
        deck->resize(420, 300);
        deck->show();
        test::pumpEvents(30);
        return *deck;
    }
};

TEST_F(SoundPadDeckTest, WithNothingLoadedItSaysSoAndOffersTheScreenOnlyWithACallback)
{
    // Pads 1 to 6 stay empty: the home presets cannot be copied here.
    SoundPadEnvironment noAssets = environment();
    noAssets.readAsset = [](const QString&) { return std::nullopt; };
    // The model is provided again before any deck is opened, so the deck reads a model whose asset
    // reads all return nothing.
    providers.provide<SoundPadViewModel>([this, noAssets](ProviderContainer&) {
        return std::make_unique<SoundPadViewModel>(bridge, preferences, noAssets);
    });
    for (const bool withCallback : {false, true}) {
        SCOPED_TRACE(withCallback);
        int opened = 0;
        // Both branches fill the fixture's `deck` member, and it is reset at the end of each pass,
        // so the second pass builds a fresh card.
        auto& card = withCallback ? openDeck([&opened]() { ++opened; }) : openDeck();
        EXPECT_TRUE(card.emptyLabel()->isVisible());
        EXPECT_EQ(card.emptyLabel()->text(), QStringLiteral("No sound pads loaded yet."));
        EXPECT_TRUE(card.chips().empty());
        EXPECT_FALSE(card.stopAllButton()->isEnabled());
        EXPECT_EQ(card.stopAllButton()->toolTip(), QStringLiteral("Stop all"));
        EXPECT_EQ(card.openButton()->isVisible(), withCallback);
        EXPECT_EQ(card.editButton()->isVisible(), withCallback);
        if (withCallback) {
            card.openButton()->click();
            EXPECT_EQ(opened, 1);
        }
        deck.reset();
    }
}

TEST_F(SoundPadDeckTest, ChipsFireAndStopTheirPadAndShowItSounding)
{
    auto& card = openDeck();
    const std::vector<DeckChip*> chips = card.chips();
    // Six chips, one for each pad the first start filled; the ten empty pads get none.
    ASSERT_EQ(chips.size(), 6u);
    EXPECT_EQ(chips[1]->label(), QStringLiteral("Game Show"));
    EXPECT_EQ(chips[0]->iconName(), QStringLiteral("play"));
    EXPECT_GE(chips[0]->width(), DeckChip::kMinimumWidth);
    // The check allows six pixels over the maximum width.
    EXPECT_LE(chips[0]->width(), DeckChip::kMaximumWidth + 6);

    // Two taps within 120 ms fire once.
    clickWidget(chips[0]);
    clickWidget(chips[0]);
    // The wait ends once the model has the pad in its playing set, and the events pumped after it
    // let the chip update before its icon is read.
    ASSERT_TRUE(test::waitUntil([this]() { return !pads().state().playingIndices.empty(); }));
    test::pumpEvents(30);
    EXPECT_EQ(bridge.callsOf("padTrigger").size(), 1u);
    EXPECT_TRUE(chips[0]->isPlaying());
    EXPECT_EQ(chips[0]->iconName(), QStringLiteral("equalizer"));
    EXPECT_TRUE(card.stopAllButton()->isEnabled());

    // A long press on a sounding chip stops that pad and sends no second trigger.
    longPress(chips[0]);
    ASSERT_TRUE(test::waitUntil([this]() { return pads().state().playingIndices.empty(); }));
    EXPECT_EQ(bridge.callsOf("padStop").size(), 1u);
    EXPECT_EQ(bridge.callsOf("padTrigger").size(), 1u);
    EXPECT_FALSE(chips[0]->isPlaying());
    EXPECT_FALSE(card.stopAllButton()->isEnabled());
}

TEST_F(SoundPadDeckTest, StopAllSilencesEverySoundingPadAndIsThenDisabled)
{
    auto& card = openDeck();
    // A host report that pads 1 and 4 are sounding enables Stop all without any tap.
    bridge.publish(AudioEvent(PadStateEvent{{1, 4}}));
    ASSERT_TRUE(card.stopAllButton()->isEnabled());
    card.stopAllButton()->click();
    ASSERT_TRUE(test::waitUntil([this]() { return pads().state().playingIndices.empty(); }));
    // One padStop goes out for each sounding pad.
    EXPECT_EQ(bridge.callsOf("padStop").size(), 2u);
    EXPECT_FALSE(card.stopAllButton()->isEnabled());
}

TEST_F(SoundPadDeckTest, ALoopingPadShowsTheRepeatIcon)
{
    auto& card = openDeck();
    // Looping is set through the model, not through the chip, and the chip follows the model's
    // state.
    test::finish(pads().setLooping(3, true));
    EXPECT_EQ(card.chips()[3]->iconName(), QStringLiteral("repeatOne"));
}

}  // namespace
}  // namespace vlm::app::testing

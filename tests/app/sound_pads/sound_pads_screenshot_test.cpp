/*
 * Saves PNG pictures of the sound pads grid, a pad menu, the preset sheet and the deck in English
 * and in Thai, so a person can look at them. The pad state is set once up front, and then each
 * locale pass renders the grid at widths 759 and 760, the menu and presets at 760, and finally a
 * standalone deck. Each picture fails its check if the folder cannot be made or the image cannot
 * be written.
 */
#include "app/sound_pads/pads_screen_fixture.h"

#include "views/screens/sound_pads/pad_menu.h"
#include "views/screens/sound_pads/sheet_row.h"

#include <QDir>

namespace vlm::app::testing {
namespace {

class SoundPadsScreenshotTest : public PadsScreenFixture {
protected:
    bool save(QWidget* widget, const QString& name) const
    {
        // The folder sits under the build directory given by the VELMORANT_BUILD_DIR macro, and
        // mkpath succeeds if the folder already exists.
        const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");
        return QDir().mkpath(folder) && widget->grab().save(folder + QLatin1Char('/') + name);
    }
};

// The grid at both sides of 760 with pad 1 sounding and pad 2 looping at 60 %, the menu of
// pad 1, the preset sheet and the deck, in both languages, for a person to look at.
TEST_F(SoundPadsScreenshotTest, SavesThePadsTheirSheetsAndTheDeck)
{
    // The presets must finish loading before looping and volume are set on pad 1, and both are
    // awaited so that every picture shows them.
    test::finish(pads().waitUntilLoaded());
    test::finish(pads().setLooping(1, true));
    test::finish(pads().setVolume(1, 0.6));
    // Marks pad 0 as sounding, so the grids show one violet pad.
    bridge.publish(AudioEvent(PadStateEvent{{0}}));
    for (const auto& [locale, tag] : {std::pair{QLocale(QLocale::English), "en"}, std::pair{QLocale(QLocale::Thai), "th"}}) {
        SCOPED_TRACE(tag);
        AppLocalizations::overrideActiveLocale(locale);
        for (const int width : {759, 760}) {
            auto& page = openScreen(width, 760);
            // Waits out the tile colour fade plus 50 ms, so the pictures show final colours and no
            // mid-fade blends.
            test::pumpEvents(PadTile::kFadeMs + 50);
            EXPECT_TRUE(save(&page, QStringLiteral("sound_pads_%1_%2.png").arg(QLatin1String(tag)).arg(width)));
            screen.reset();
        }
        auto& page = openScreen(760, 760);
        longPress(tile(0));
        ASSERT_NE(page.padMenu(), nullptr);
        test::pumpEvents(50);
        EXPECT_TRUE(save(&page, QStringLiteral("sound_pads_menu_%1.png").arg(QLatin1String(tag))));
        clickWidget(page.padMenu()->rows()[1]);
        test::pumpEvents(50);
        EXPECT_TRUE(save(&page, QStringLiteral("sound_pads_presets_%1.png").arg(QLatin1String(tag))));
        screen.reset();

        deck = std::make_unique<SoundPadDeck>(providers, []() {});
        // Uses the deck's height for a width of 520, or 200 if it reports none (zero or less).
        deck->resize(520, deck->heightForWidth(520) > 0 ? deck->heightForWidth(520) : 200);
        deck->show();
        test::pumpEvents(50);
        EXPECT_TRUE(save(deck.get(), QStringLiteral("sound_pad_deck_%1.png").arg(QLatin1String(tag))));
        deck.reset();
    }
}

}  // namespace
}  // namespace vlm::app::testing

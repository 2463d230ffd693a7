/*
 * Widget tests of the DJ mode screen, plus value checks of the DjTexts, BpmDisplay and
 * trackFromPickedFile helpers it uses. DjScreenTest provides the playlist, audio and DJ view
 * models over the rig's bridge, shows the screen at 1280×720 and waits until the screen's DJ view
 * model has loaded. Tests click widgets, then check either the host calls the rig records or the
 * view model's state. TearDown destroys the screen, disposes the DJ view model, pumps events
 * briefly, and only then disposes the container.
 */
#include "app/dj/dj_rig.h"
#include "app/widget_input.h"

#include "viewmodels/audio_view_model.h"
#include "viewmodels/playlist_library_view_model.h"
#include "views/screens/dj/deck_buttons.h"
#include "views/screens/dj/deck_panel.h"
#include "views/screens/dj/dj_mode_screen.h"
#include "views/screens/dj/dj_texts.h"
#include "views/screens/dj/mixer_strip.h"
#include "views/screens/dj/bpm_display.h"
#include "views/screens/dj/jog_wheel.h"
#include "views/screens/dj/waveform.h"

#include "views/widgets/elided_label.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace vlm::test {
namespace {

using engine::EncodableMap;
using engine::EncodableValue;

// For filterLabel, values below 0.5 read LP and values above read HP, with the percent being the
// distance from 0.5 times 200: 0.3 gives 40%, 0.48 gives 4%, and 0.4975 still reads OFF. remaining
// shows dashes when the duration is 0 and -0:00 past the end. titleFromFileName drops only the
// last extension and leaves a leading-dot name whole. A picked file's id joins "deck", the deck
// and the given micros.
TEST(DjScreenTexts, ValueTexts)
{
    struct Row {
        QString shown;
        QString expected;
    };
    const Row rows[] = {
        {app::DjTexts::filterLabel(0.3), QStringLiteral("LP 40%")},
        {app::DjTexts::filterLabel(0.48), QStringLiteral("LP 4%")},
        {app::DjTexts::filterLabel(0.5), QStringLiteral("OFF")},
        {app::DjTexts::filterLabel(0.52), QStringLiteral("HP 4%")},
        {app::DjTexts::filterLabel(1.0), QStringLiteral("HP 100%")},
        {app::DjTexts::filterLabel(0.0), QStringLiteral("LP 100%")},
        {app::DjTexts::filterLabel(0.4975), QStringLiteral("OFF")},
        {app::DjTexts::speedLabel(1.0), QStringLiteral("1.00×")},
        {app::DjTexts::speedLabel(1.28), QStringLiteral("1.28×")},
        {app::DjTexts::pitchLabel(0.0), QStringLiteral("+0 st")},
        {app::DjTexts::pitchLabel(-0.0), QStringLiteral("+0 st")},
        {app::DjTexts::pitchLabel(-3.0), QStringLiteral("-3 st")},
        {app::DjTexts::pitchLabel(12.0), QStringLiteral("+12 st")},
        {app::DjTexts::bpmChip(128.0), QStringLiteral("128.0 BPM")},
        {app::DjTexts::bpmChip(0.0), QStringLiteral("— BPM")},
        {app::DjTexts::remaining(30.0, 0.0), QStringLiteral("—:—")},
        {app::DjTexts::remaining(250.0, 240.0), QStringLiteral("-0:00")},
        {app::DjTexts::titleFromFileName(QStringLiteral("mix.final.mp3")), QStringLiteral("mix.final")},
        {app::DjTexts::titleFromFileName(QStringLiteral(".hidden")), QStringLiteral(".hidden")},
        {app::DjTexts::titleFromFileName(QStringLiteral("no extension")), QStringLiteral("no extension")},
        {app::DjModeScreen::trackFromPickedFile(QStringLiteral("B"), QStringLiteral("/m/x.y.ogg"), 1765000000123456).id,
         QStringLiteral("deck-B-1765000000123456")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.shown, row.expected);
    // 60000 / bpm gives 500 ms at 120, but 3000 at 20 and 150 at 400, so the expected 2000 and 200
    // show the result kept within 200 to 2000 ms.
    EXPECT_EQ(app::BpmDisplay::beatMs(120.0), 500);
    EXPECT_EQ(app::BpmDisplay::beatMs(20.0), 2000);
    EXPECT_EQ(app::BpmDisplay::beatMs(400.0), 200);
}

// The screen on a scripted host: decks answer "deckGetState" with what a test sets.
class DjScreenTest : public ::testing::Test {
protected:
    // This container gets its own MemoryPreferences. The rig's preferences and model stay unused
    // here, and only its host and bridge are shared with the screen.
    void SetUp() override
    {
        providers.provide<app::Preferences>(
            [](app::ProviderContainer&) { return std::make_unique<app::MemoryPreferences>(); });
        app::PlaylistLibraryViewModel::provide(providers);
        app::AudioViewModel::provide(providers, rig.bridge);
        app::DjViewModel::provide(providers, rig.bridge);
        screen = std::make_unique<app::DjModeScreen>(providers);
        screen->resize(1280, 720);
        screen->show();
        ASSERT_TRUE(waitUntil([&]() { return screen->viewModel().isLoaded(); }));
    }

    // The screen goes first so no widget outlives the view models it reads. The DJ model is
    // disposed and events are pumped before the container itself is disposed.
    void TearDown() override
    {
        screen.reset();
        providers.read<app::DjViewModel>().dispose();
        pumpEvents(50);
        providers.dispose();
    }

    app::DjViewModel& vm() { return screen->viewModel(); }

    // Scripts every deckGetState reply to the given position and duration, loads a track, then
    // waits until a poll has written the duration into state, so the panel's texts reflect that
    // position.
    void loadAt(const QString& deck, double position, double duration)
    {
        rig.host.setDefaultSuccess("deckGetState",
                                   EncodableValue(EncodableMap{{"position", position}, {"duration", duration}}));
        finish(vm().loadDeck(deck, app::AudioTrack{QStringLiteral("t") + deck, QStringLiteral("T"), QString(),
                                                   QStringLiteral("/m.wav"), 0.0, 0.0}));
        ASSERT_TRUE(waitUntil([&]() { return vm().state().deck(deck).durationSec == duration; }));
    }

    DjRig rig;
    app::ProviderContainer providers;
    std::unique_ptr<app::DjModeScreen> screen;
};

// Each row loads deck A at a position on a 240 s track, then clicks the button found by object
// name and expects one deckSeek. forward10 from 235 stops at 240, back10 from 4 stops at 0, back10
// from 100 gives 90, and restart gives 0.
TEST_F(DjScreenTest, TenSecondJumpsStopAtTheEnds)
{
    struct Row {
        double position;
        const char* button;
        double expected;
    };
    const Row rows[] = {{235.0, "forward10", 240.0}, {4.0, "back10", 0.0}, {100.0, "back10", 90.0},
                        {100.0, "restart", 0.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        loadAt(QStringLiteral("A"), row.position, 240.0);
        EXPECT_EQ(screen->panel(QStringLiteral("A"))->remainingLabel()->text(),
                  app::DjTexts::remaining(row.position, 240.0));
        // Leaves only the seek the click sends, so the expected one-element vector can match
        // exactly.
        rig.host.clearCalls();
        auto* button = screen->panel(QStringLiteral("A"))->findChild<QWidget*>(QString::fromLatin1(row.button));
        ASSERT_NE(button, nullptr);
        app::testing::clickWidget(button);
        ASSERT_TRUE(waitUntil([&]() { return !rig.sent("deckSeek", "position").empty(); }));
        EXPECT_EQ(rig.sent("deckSeek", "position"), std::vector<double>{row.expected});
    }
}

// Sync is enabled only on the active deck's panel, and only once both decks have a tempo. A click
// on deck B's title makes B, index 1, active, and the enabled button moves with it.
TEST_F(DjScreenTest, SyncOnlyOnTheActiveDeckWithBothTempos)
{
    auto* syncA = screen->panel(QStringLiteral("A"))->syncButton();
    auto* syncB = screen->panel(QStringLiteral("B"))->syncButton();
    vm().setBpm(QStringLiteral("A"), 128.0);
    EXPECT_FALSE(syncA->isEnabled());
    vm().setBpm(QStringLiteral("B"), 126.0);
    EXPECT_TRUE(syncA->isEnabled());
    EXPECT_FALSE(syncB->isEnabled());
    app::testing::clickWidget(screen->panel(QStringLiteral("B"))->titleLabel());
    EXPECT_EQ(vm().state().activeDeck, 1) << "a tap on the panel makes it active";
    EXPECT_FALSE(syncA->isEnabled());
    EXPECT_TRUE(syncB->isEnabled());
}

// Rows run on the same screen one after another. 128 against 128.2 reads "Matched", larger gaps
// show the difference to one decimal, and a zero tempo on A hides the hint. The badge checks after
// the loop see the last row's tempos, 0 and 126.
TEST_F(DjScreenTest, BeatMatchHint)
{
    struct Row {
        double bpmA;
        double bpmB;
        bool shown;
        QString text;
    };
    const Row rows[] = {{128.0, 128.2, true, QStringLiteral("Matched")},
                        {128.0, 126.0, true, QStringLiteral("Δ 2.0 BPM")},
                        {128.0, 125.5, true, QStringLiteral("Δ 2.5 BPM")},
                        {0.0, 126.0, false, QString()}};
    for (const Row& row : rows) {
        vm().setBpm(QStringLiteral("A"), row.bpmA);
        vm().setBpm(QStringLiteral("B"), row.bpmB);
        auto* hint = screen->mixer()->hint();
        EXPECT_EQ(hint->isVisibleTo(screen.get()), row.shown);
        if (row.shown) {
            EXPECT_EQ(hint->text(), row.text);
        }
    }
    EXPECT_EQ(screen->mixer()->badgeA()->bpmText(), QStringLiteral("—"));
    EXPECT_EQ(screen->mixer()->badgeB()->bpmText(), QStringLiteral("126"));
}

TEST_F(DjScreenTest, CrossfaderLevelsAndTapToCenter)
{
    finish(vm().setCrossfade(0.0));
    EXPECT_EQ(screen->mixer()->badgeA()->level(), 1.0);
    EXPECT_EQ(screen->mixer()->badgeB()->level(), 0.0);
    rig.host.clearCalls();
    app::testing::clickWidget(screen->mixer()->centerLink());
    ASSERT_TRUE(waitUntil([&]() { return vm().state().crossfade == 0.5; }));
    EXPECT_EQ(rig.sent("deckCrossfade", "position"), std::vector<double>{0.5});
}

// Before a load, clicks on the jog wheel and waveform send nothing, so the only recorded call is
// the deckCrossfade sent at start. After loading at 30 of 120 s, a tap a quarter of the way across
// seeks near 0.25 × 120 = 30 s, and a tap on the jog wheel starts playing.
TEST_F(DjScreenTest, JogWheelAndWaveformOnlyTakeTapsWithATrack)
{
    auto* panel = screen->panel(QStringLiteral("A"));
    app::testing::clickWidget(panel->jogWheel());
    app::testing::clickWidget(panel->waveform());
    pumpEvents(30);
    EXPECT_TRUE(rig.host.methodNames().size() == 1 && rig.host.methodNames()[0] == "deckCrossfade");
    loadAt(QStringLiteral("A"), 30.0, 120.0);
    rig.host.clearCalls();
    app::testing::clickAt(panel->waveform(),
                          QPointF(panel->waveform()->width() * 0.25, 20));
    ASSERT_TRUE(waitUntil([&]() { return !rig.sent("deckSeek", "position").empty(); }));
    EXPECT_NEAR(rig.sent("deckSeek", "position")[0], 30.0, 0.5);
    app::testing::clickWidget(panel->jogWheel());
    ASSERT_TRUE(waitUntil([&]() { return vm().state().deckA.isPlaying; }));
}

}  // namespace
}  // namespace vlm::test

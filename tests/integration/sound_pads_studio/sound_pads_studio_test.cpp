/*
 * Runs the sound-pad studio scenarios in a child process and checks their results from the parent.
 * runChild starts one scenario by a gtest filter on its DISABLED_ child test, with the null audio
 * output dumped to a file in the home folder. The home folder lives as long as the fixture, so
 * files and preferences.json left by one child run are seen by the next. Inside the child, Studio
 * opens the session, finds AppRoot and the pad view model, and waits until the home pads have
 * loaded. Studio::show navigates and keeps the screen only when it is the sound-pads one.
 */
#include "integration/playlist_screen/studio_session.h"
#include "support/child_test_run.h"
#include "support/studio_start.h"
#include "support/xvfb_server.h"
#include "viewmodels/sound_pad_view_model.h"
#include "theme/view_style.h"
#include "views/app_root.h"
#include "views/shell/desktop_nav_item.h"
#include "views/shell/desktop_navigation_pane.h"
#include "views/shell/desktop_shell.h"
#include "views/screens/sound_pads/deck_chip.h"
#include "views/screens/sound_pads/pad_grid.h"
#include "views/screens/sound_pads/pad_tile.h"
#include "views/screens/sound_pads/sound_pad_deck.h"
#include "views/screens/sound_pads/sound_pads_screen.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <nlohmann/json.hpp>

namespace vlm::test {
namespace {

using app::testing::clickWidget;

QByteArray sha256(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty QByteArray.
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Runs scenarios of this program in a child process on a private X server, as the studio
// runs for a user: the xcb platform, the null audio device with its output dumped, a home
// folder that the test keeps between runs.
class SoundPadsStudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    }

    int runChild(const QString& scenario, const QString& language, QString* output)
    {
        const QString nullOut = home.filePath(QStringLiteral("out.raw"));
        // The child-only tests carry the DISABLED_ prefix, so a normal test run skips them and
        // only this filter reaches them.
        return runChildTest({.filter = QStringLiteral("SoundPadsStudioChild.DISABLED_") + scenario,
                             .home = home.path(),
                             .language = language,
                             .adjust = [&nullOut](QProcessEnvironment& environment) {
                                 // The null audio device writes what it plays into out.raw in the
                                 // shared home folder.
                                 environment.insert(QStringLiteral("VELMORANT_NULL_OUT"), nullOut);
                                 // The documents folder must not come from the parent's
                                 // environment, so the pads folder lands under this home.
                                 environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
                             }},
                            output);
    }

    QTemporaryDir home;
};

TEST_F(SoundPadsStudio, FirstStartFiringStoppingAndAReplacedCopyThatStays)
{
    QString output;
    EXPECT_EQ(runChild(QStringLiteral("FirstStart"), QStringLiteral("en"), &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();

    // The user puts another sound in place of the fanfare and the saved pads go away.
    const QString fanfare = home.filePath(QStringLiteral("Documents/SoundPads/effect_fanfare.wav"));
    const QString shotgun = home.filePath(QStringLiteral("Documents/SoundPads/effect_shotgun_blast.mp3"));
    // The fanfare WAV is replaced with the shotgun MP3's bytes under the same name, and the hash
    // of the result is kept.
    ASSERT_TRUE(QFile::remove(fanfare));
    ASSERT_TRUE(QFile::copy(shotgun, fanfare));
    const QByteArray replaced = sha256(fanfare);
    // Deleting the preferences drops the saved pads, so the next start builds the pads again from
    // the files in the folder.
    ASSERT_TRUE(QFile::remove(home.filePath(QStringLiteral(".config/preferences.json"))));
    EXPECT_EQ(runChild(QStringLiteral("ReplacedCopy"), QStringLiteral("en"), &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    // The hash is unchanged, so the second start left the user's replaced file as it was.
    EXPECT_EQ(sha256(fanfare), replaced);
}

TEST_F(SoundPadsStudio, ThaiScreens)
{
    QString output;
    EXPECT_EQ(runChild(QStringLiteral("ThaiScreens"), QStringLiteral("th"), &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// --- The scenarios, run only inside the child process. ---

struct Studio {
    StudioSession session;
    // The view model is reached through root's providers; Studio does not own it.
    app::AppRoot* root = nullptr;
    app::SoundPadViewModel* pads = nullptr;
    // Set by show, and null after any destination that is not the sound-pads screen.
    app::SoundPadsScreen* screen = nullptr;

    bool open()
    {
        if (!session.isReady())
            return false;
        // chooseMainRole gives an empty string when choosing Main succeeded.
        if (!chooseMainRole(session.window).isEmpty())
            return false;
        root = session.find<app::AppRoot>(QString());
        if (!root)
            return false;
        pads = &root->providers().read<app::SoundPadViewModel>();
        // Index 5 is the sixth and last home pad; the wait allows up to 20 s.
        return waitUntil([this]() { return pads->state().pads[5].isLoaded(); }, 20000);
    }

    app::DesktopShell* shell() const { return session.window.findChild<app::DesktopShell*>(); }

    // Needs screen from a previous show of the sound-pads destination.
    app::PadTile* tile(int index) const { return screen->grid()->tiles()[static_cast<std::size_t>(index)]; }

    // Screens are made anew each time their destination is shown.
    void show(app::NavId id)
    {
        QWidget* shown = showDestination(session.window, id);
        screen = qobject_cast<app::SoundPadsScreen*>(shown);
        // Pumps events for 150 ms so the new screen can lay itself out before it is used.
        pumpEvents(150);
    }
};

QString padsFolder()
{
    // With the child's HOME set to the parent's folder, this is Documents/SoundPads in that
    // folder.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/SoundPads");
}

TEST(SoundPadsStudioChild, DISABLED_FirstStart)
{
    Studio studio;
    ASSERT_TRUE(studio.open()) << studio.session.error.toStdString();
    // Sorted by name, so the list compares in a fixed order.
    const QStringList files = QDir(padsFolder()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{QStringLiteral("effect_applause.wav"), QStringLiteral("effect_baby_laugh.mp3"),
                                  QStringLiteral("effect_fanfare.wav"), QStringLiteral("effect_gameshow.mp3"),
                                  QStringLiteral("effect_glass_break.wav"), QStringLiteral("effect_shotgun_blast.mp3")}));
    studio.show(app::NavId::soundPads);
    ASSERT_NE(studio.screen, nullptr);
    const QStringList home{QStringLiteral("Fanfare"), QStringLiteral("Game Show"), QStringLiteral("Applause"),
                           QStringLiteral("Baby Laugh"), QStringLiteral("Glass Break"), QStringLiteral("Shotgun")};
    // Of the 16 tiles, the first six show the home presets in pad order; the rest show the
    // empty-pad text.
    for (int index = 0; index < 16; ++index)
        EXPECT_EQ(studio.tile(index)->centreText(), index < 6 ? home[index] : QStringLiteral("Tap to load")) << index;

    // Saved about 300 ms after the sixth pad.
    const QString preferencesFile = qEnvironmentVariable("VELMORANT_CONFIG_DIR") + QStringLiteral("/preferences.json");
    ASSERT_TRUE(waitUntil([&]() {
        QFile file(preferencesFile);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("sound_pads_json");
    }, 3000));
    QFile file(preferencesFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto stored = nlohmann::json::parse(file.readAll().toStdString());
    // The stored value is a JSON string that holds the pad list, so it is parsed a second time;
    // the list has one entry for each of the 16 pads.
    EXPECT_EQ(nlohmann::json::parse(stored["sound_pads_json"].get<std::string>()).size(), 16u);

    // Pad 1 clicked: violet while the host plays it, teal once it has ended.
    clickWidget(studio.tile(0));
    ASSERT_TRUE(waitUntil([&]() { return studio.tile(0)->targetColor() == app::ViewStyle::color(app::ViewStyle::kPurple); }));
    EXPECT_TRUE(studio.session.screenshot(QStringLiteral("studio_pads_sounding_en.png")));
    // Waits up to 6 s for the sound to end and the tile to turn teal.
    ASSERT_TRUE(waitUntil([&]() { return studio.tile(0)->targetColor() == app::ViewStyle::color(app::ViewStyle::kTeal); }, 6000));

    // On the Radio screen's deck: a long press silences a pad, "Stop all" every pad.
    studio.show(app::NavId::radio);
    auto* deck = studio.session.find<app::SoundPadDeck>(QStringLiteral("soundPadDeck"));
    ASSERT_NE(deck, nullptr);
    auto chips = deck->chips();
    // The deck shows six chips.
    ASSERT_EQ(chips.size(), 6u);
    clickWidget(chips[2]);
    ASSERT_TRUE(waitUntil([&]() { return chips[2]->isPlaying(); }));
    const QPointF centre(chips[2]->width() / 2.0, chips[2]->height() / 2.0);
    // The press is sent on its own, and the pads must fall silent before the release, so the stop
    // comes from holding the press.
    QMouseEvent press(QEvent::MouseButtonPress, centre, chips[2]->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(chips[2], &press);
    ASSERT_TRUE(waitUntil([&]() { return studio.pads->state().playingIndices.empty(); }, 2000));
    QMouseEvent release(QEvent::MouseButtonRelease, centre, chips[2]->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(chips[2], &release);
    EXPECT_FALSE(chips[2]->isPlaying());

    clickWidget(chips[0]);
    clickWidget(chips[2]);
    // Two chips are started together so that "Stop all" has more than one pad to stop.
    ASSERT_TRUE(waitUntil([&]() { return studio.pads->state().playingIndices.size() == 2; }));
    ASSERT_TRUE(deck->stopAllButton()->isEnabled());
    // Scrolls the radio card list so the deck is visible, with a 300 px vertical margin, before
    // the screenshot.
    studio.session.find<QScrollArea>(QStringLiteral("radioCardList"))->ensureWidgetVisible(deck, 0, 300);
    EXPECT_TRUE(studio.session.screenshot(QStringLiteral("studio_radio_deck_en.png")));
    deck->stopAllButton()->click();
    ASSERT_TRUE(waitUntil([&]() { return studio.pads->state().playingIndices.empty(); }));
    // With nothing playing, "Stop all" is disabled again.
    EXPECT_FALSE(deck->stopAllButton()->isEnabled());

    // The Edit button takes the user to the pads.
    deck->editButton()->click();
    // The Edit button switches the shell to the sound-pads destination without Studio::show.
    EXPECT_EQ(studio.shell()->selected(), app::NavId::soundPads);
    ASSERT_NE(studio.shell()->shownScreen(), nullptr);
    EXPECT_EQ(studio.shell()->shownScreen()->objectName(), QStringLiteral("soundPadsScreen"));
    studio.show(app::NavId::effects);
    EXPECT_TRUE(studio.session.screenshot(QStringLiteral("studio_effects_en.png")));
}

TEST(SoundPadsStudioChild, DISABLED_ReplacedCopy)
{
    Studio studio;
    ASSERT_TRUE(studio.open()) << studio.session.error.toStdString();
    // Pad 1 still points at the user's replaced file and keeps its preset label; the parent then
    // checks the file's hash.
    EXPECT_EQ(studio.pads->state().pads[0].filePath, padsFolder() + QStringLiteral("/effect_fanfare.wav"));
    EXPECT_EQ(studio.pads->state().pads[0].label, QStringLiteral("Fanfare"));
}

TEST(SoundPadsStudioChild, DISABLED_ThaiScreens)
{
    Studio studio;
    ASSERT_TRUE(studio.open()) << studio.session.error.toStdString();
    studio.show(app::NavId::soundPads);
    ASSERT_NE(studio.screen, nullptr);
    // The Thai navigation labels for the sound-pads and effects destinations.
    EXPECT_EQ(studio.shell()->pane()->item(app::NavId::soundPads)->label(), QStringLiteral("แพดเสียง"));
    EXPECT_EQ(studio.shell()->pane()->item(app::NavId::effects)->label(), QStringLiteral("เอฟเฟกต์"));
    // Tile 10 is empty, so it shows the Thai empty-pad text.
    EXPECT_EQ(studio.tile(9)->centreText(), QStringLiteral("แตะเพื่อโหลด"));
    clickWidget(studio.tile(0));
    // Only the start of playback is awaited before the screenshot.
    ASSERT_TRUE(waitUntil([&]() { return !studio.pads->state().playingIndices.empty(); }));
    EXPECT_TRUE(studio.session.screenshot(QStringLiteral("studio_pads_sounding_th.png")));
    studio.show(app::NavId::radio);
    auto* deck = studio.session.find<app::SoundPadDeck>(QStringLiteral("soundPadDeck"));
    ASSERT_NE(deck, nullptr);
    studio.session.find<QScrollArea>(QStringLiteral("radioCardList"))->ensureWidgetVisible(deck, 0, 300);
    // The deck is scrolled into view the same way as in the English run before the screenshot.
    EXPECT_TRUE(studio.session.screenshot(QStringLiteral("studio_radio_deck_th.png")));
    studio.show(app::NavId::effects);
    EXPECT_TRUE(studio.session.screenshot(QStringLiteral("studio_effects_th.png")));
}

}  // namespace
}  // namespace vlm::test

/*
 * Checks, in English and in Thai, the three kinds of snack bar message that the studio's own
 * screens raise: a timed notice, an error with a setup action, and an undoable removal. The parent
 * test runs the child session once per language in a separate process with a fresh home folder. It
 * then requires that process to exit with 0 and to report exactly one passed test, and it requires
 * the three screenshots that run wrote. The child starts a window manager first, then opens each
 * screen through the app's own navigation, checks each bar's text, tone, action and placement, and
 * saves a shot of each.
 */
#include "integration/playlist_screen/studio_session.h"
#include "models/audio_track.h"
#include "support/child_test_run.h"
#include "support/studio_start.h"
#include "viewmodels/playlist_library_view_model.h"
#include "views/app_root.h"
#include "views/screens/playlist/playlist_screen.h"
#include "views/screens/playlist/song_row.h"
#include "views/screens/playlist/songs_panel.h"
#include "views/screens/radio/audio_broadcast_screen.h"
#include "views/screens/radio/broadcast_control_card.h"
#include "views/screens/radio/go_live_button.h"
#include "views/screens/radio/inline_stream_config_editor.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/overlay/overlay_layer.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/synced_line_edit.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

// The child writes its shots here and the parent checks the same paths, so both sides must build
// names with the same "-en.png" or "-th.png" suffix.
const QString kScreenshots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/kit");

// The bar of the window's messenger once one shows; null when none shows in time.
app::SnackBar* shownBar(QWidget& window, int timeoutMs = 5000)
{
    app::SnackBar* bar = nullptr;
    waitUntil(
        [&]() {
            // Read again on each poll, because the messenger's current bar may change while it is
            // being waited for.
            bar = app::SnackMessenger::of(&window)->currentBar();
            return bar != nullptr && bar->isVisible();
        },
        timeoutMs);
    // Checked again after the wait, so a bar that exists but is still hidden gives null rather
    // than a half-shown bar.
    return bar && bar->isVisible() ? bar : nullptr;
}

// The bar lies on the window's overlay layer, inside the window and above everything else.
void expectPlacedInside(QWidget& window, app::SnackBar* bar)
{
    EXPECT_EQ(bar->parentWidget(), app::OverlayLayer::of(&window));
    // The bar's rectangle in window coordinates, which lets it be compared with window.rect().
    const QRect box(bar->mapTo(&window, QPoint(0, 0)), bar->size());
    EXPECT_TRUE(window.rect().contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    // Hit-testing the centre shows that nothing is drawn over the bar; a child of the bar, such as
    // its action button, also passes.
    QWidget* under = window.childAt(box.center());
    EXPECT_TRUE(under == bar || bar->isAncestorOf(under));
}

// The messages of the studio's own screens, as a user brings them up, each shot on screen.
TEST(SnackStudioChild, DISABLED_Session)
{
    QProcess windowManager;
    // A real window manager is needed here, so the window is managed as it would be on a desktop.
    windowManager.start(QStringLiteral("openbox"), {});
    ASSERT_TRUE(windowManager.waitForStarted(5000)) << "openbox did not start (scripts/setup installs it)";
    // It manages the screen once it answers for the window manager's selection.
    ASSERT_TRUE(waitUntil(
        []() {
            QProcess query;
            // "wmctrl -m" names the running manager, and its output contains "Openbox" only once
            // openbox has taken the screen.
            query.start(QStringLiteral("wmctrl"), {QStringLiteral("-m")});
            query.waitForFinished(5000);
            return query.readAllStandardOutput().contains("Openbox");
        },
        10000, 100))
        << "openbox did not take the screen";
    // Matches the language the parent passed to this child run, so the expected texts and the shot
    // suffix agree.
    const bool thai = qEnvironmentVariable("LANGUAGE") == QStringLiteral("th");
    const QString suffix = thai ? QStringLiteral("-th.png") : QStringLiteral("-en.png");
    ASSERT_TRUE(QDir().mkpath(kScreenshots));

    StudioSession studio;
    ASSERT_TRUE(studio.isReady()) << studio.error.toStdString();
    // An empty string means the main role was chosen without error.
    ASSERT_EQ(chooseMainRole(studio.window), QString());
    auto* root = studio.find<app::AppRoot>(QString());
    ASSERT_NE(root, nullptr);

    // A timed message: the dashboard link copied from the stream key guide.
    auto* radio = qobject_cast<app::AudioBroadcastScreen*>(showDestination(studio.window, app::NavId::radio));
    ASSERT_NE(radio, nullptr);
    radio->controlCard()->howToButton()->click();
    // The guide sheet is created only after the click, so the test waits until it exists before
    // using it.
    ASSERT_TRUE(waitUntil([&]() { return radio->controlCard()->howToSheet() != nullptr; }));
    // The sheet lives on the window's overlay layer, not inside the page.
    auto* youtube = radio->controlCard()->howToSheet()->findChild<QPushButton*>(QStringLiteral("howToKeyButton_youtube"));
    ASSERT_NE(youtube, nullptr);
    youtube->click();
    // The sheet is dismissed before the bar is checked, because the hit test in expectPlacedInside
    // needs nothing above the bar.
    radio->controlCard()->howToSheet()->dismiss();
    app::SnackBar* bar = shownBar(studio.window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), thai ? QStringLiteral("คัดลอกลิงก์แดชบอร์ดแล้ว — วางในเบราว์เซอร์เพื่อเปิด")
                                : QStringLiteral("Dashboard link copied — paste it in your browser to open."));
    EXPECT_EQ(bar->tone(), app::SnackTone::neutral);
    EXPECT_EQ(bar->actionButton(), nullptr);
    expectPlacedInside(studio.window, bar);
    ASSERT_TRUE(studio.screenshot(QStringLiteral("kit/snack-timed") + suffix));
    // No input is given here; the bar must clear by itself within 10 seconds.
    EXPECT_TRUE(waitUntil([&]() { return app::SnackMessenger::of(&studio.window)->currentBar() == nullptr; }, 10000))
        << "a timed message goes by itself";

    // An error: going live before a stream is set up.
    radio->controlCard()->goLiveButton()->click();
    // With no stream set up, Go Live raises an error bar instead of going live.
    bar = shownBar(studio.window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->tone(), app::SnackTone::error);
    ASSERT_NE(bar->actionButton(), nullptr);
    // Its action leads to the stream settings on this page.
    EXPECT_EQ(bar->actionButton()->text(), thai ? QStringLiteral("ตั้งค่า") : QStringLiteral("Set up"));
    expectPlacedInside(studio.window, bar);
    ASSERT_TRUE(studio.screenshot(QStringLiteral("kit/snack-error") + suffix));
    // Pressing the action both clears the bar and moves focus to the stream editor's server field.
    bar->actionButton()->click();
    EXPECT_TRUE(waitUntil([&]() { return app::SnackMessenger::of(&studio.window)->currentBar() == nullptr; }));
    EXPECT_TRUE(waitUntil([&]() { return studio.window.focusWidget() == radio->controlCard()->editor()->serverField(); }));

    // An action: a removed song can be put back.
    QTemporaryDir music;
    std::vector<app::AudioTrack> tracks;
    // Each title becomes a one-second 440 Hz WAV, and its id is the file's base name with spaces
    // turned to hyphens, so "Late Night Groove" gets the id "Late-Night-Groove".
    for (const QString& title : {QStringLiteral("Late Night Groove"), QStringLiteral("Sunrise Drive")}) {
        const QString path = music.filePath(title + QStringLiteral(".wav"));
        ASSERT_TRUE(writeWav(path, 1.0, 440.0));
        tracks.push_back(app::AudioTrack{QFileInfo(path).completeBaseName().replace(QLatin1Char(' '), QLatin1Char('-')),
                                         title, {}, path});
    }
    // The playlist is built through the view model, so only the removal and its undo go through
    // the screen.
    auto& library = root->providers().read<app::PlaylistLibraryViewModel>();
    const QString playlistId = library.createPlaylist(QStringLiteral("Evening"));
    library.addTracksToPlaylist(playlistId, tracks);
    auto* playlists = qobject_cast<app::PlaylistScreen*>(showDestination(studio.window, app::NavId::playlist));
    ASSERT_NE(playlists, nullptr);
    playlists->openPlaylist(playlistId);
    ASSERT_EQ(playlists->songsPanel()->rows().size(), 2u);
    auto* remove = playlists->songsPanel()->rows()[0]->findChild<QAction*>(QStringLiteral("removeSongAction"));
    ASSERT_NE(remove, nullptr);
    // Removes the first row, whose title must then appear in the bar's text.
    remove->trigger();
    bar = shownBar(studio.window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), thai ? QStringLiteral("นำ \"Late Night Groove\" ออกแล้ว") : QStringLiteral("Removed \"Late Night Groove\""));
    EXPECT_EQ(bar->tone(), app::SnackTone::neutral);
    ASSERT_NE(bar->actionButton(), nullptr);
    EXPECT_EQ(bar->actionButton()->text(), thai ? QStringLiteral("เลิกทำ") : QStringLiteral("Undo"));
    expectPlacedInside(studio.window, bar);
    ASSERT_TRUE(studio.screenshot(QStringLiteral("kit/snack-action") + suffix));
    bar->actionButton()->click();
    // Undo must bring the row count back from 1 to 2.
    ASSERT_TRUE(waitUntil([&]() { return playlists->songsPanel()->rows().size() == 2; }));

    // Stopped before the child exits, so no openbox process outlives the run.
    windowManager.terminate();
    windowManager.waitForFinished(5000);
}

TEST(SnackStudio, TimedActionAndErrorMessagesInEnglishAndThai)
{
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("th")}) {
        SCOPED_TRACE(language.toStdString());
        // A fresh home with a Documents folder is made for each language, so the two runs share no
        // saved state.
        QTemporaryDir home;
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        const QString suffix = QLatin1Char('-') + language + QStringLiteral(".png");
        // Old shots are deleted first, so the existence check further down proves that this run
        // wrote them.
        for (const char* name : {"snack-timed", "snack-error", "snack-action"})
            QFile::remove(kScreenshots + QLatin1Char('/') + QLatin1String(name) + suffix);
        QString output;
        EXPECT_EQ(runChildTest({.filter = QStringLiteral("SnackStudioChild.DISABLED_Session"),
                                .home = home.path(),
                                .language = language},
                               &output),
                  0)
            << output.toStdString();
        // An exit code of 0 alone would also pass if the filter matched no test, so the output
        // must report exactly one passed test.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        for (const char* name : {"snack-timed", "snack-error", "snack-action"})
            EXPECT_TRUE(QFileInfo::exists(kScreenshots + QLatin1Char('/') + QLatin1String(name) + suffix)) << name;
    }
}

}  // namespace
}  // namespace vlm::test

/*
 * Checks that pressing go live with one destination that has no server URL or stream key shows a
 * message, not a dialog, and that its action opens the setup. The parent test runs the disabled
 * session in a child process, once in English and once in Thai, each with a fresh home. The
 * session opens the live console in the Main role and presses the rail's main button. It expects a
 * snack bar with a "Set up" action placed above the toolbar. It follows that action to the audio
 * broadcast screen, expects the server field to have focus, and saves screenshots along the way.
 */
#include "app/widget_input.h"
#include "integration/playlist_screen/studio_session.h"
#include "integration/program/main_console.h"
#include "support/child_test_run.h"
#include "support/wait_until.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/live/console/broadcast_mode_card.h"
#include "views/screens/live/console/channel_chip.h"
#include "views/screens/live/console/destinations_bar.h"
#include "views/screens/live/console/director_console.h"
#include "views/screens/live/console/live_bottom_toolbar.h"
#include "views/screens/live/console/transport_rail.h"
#include "views/screens/live/live_video_screen.h"
#include "views/screens/radio/audio_broadcast_screen.h"
#include "views/screens/radio/broadcast_control_card.h"
#include "views/screens/radio/inline_stream_config_editor.h"
#include "views/widgets/overlay/modal_dialog.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/synced_line_edit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

const QString kShots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/console");

// A fresh profile: its one destination has neither a server URL nor a stream key.
TEST(GoLiveSetupStudioChild, DISABLED_Session)
{
    // Any value other than "th", including an unset variable, runs the session in English.
    const QString language = qEnvironmentVariable("LANGUAGE") == QStringLiteral("th") ? QStringLiteral("th")
                                                                                       : QStringLiteral("en");
    // mkpath also succeeds when the directory already exists, so reruns do not fail here.
    ASSERT_TRUE(QDir().mkpath(kShots));
    StudioSession studio;
    const MainConsole opened = MainConsole::open(studio);
    // An empty error means the studio was ready, the Main role was chosen, the root was found and
    // the live console showed.
    ASSERT_EQ(opened.error, QString());
    auto& broadcast = opened.root->providers().read<app::BroadcastViewModel>();
    app::LiveVideoScreen* screen = opened.console;
    app::DirectorConsole* console = screen->directorConsole();
    // The test depends on exactly one destination that is not yet set up; otherwise the go-live
    // path it checks is not the one taken.
    ASSERT_EQ(broadcast.state().channels.size(), 1u);
    ASSERT_FALSE(broadcast.state().channels.front().isSetUp());

    const std::vector<app::ChannelChip*> chips = console->modeCard()->destinations()->chips();
    ASSERT_EQ(chips.size(), 1u);
    // value_or(Qt::black) lets a chip with no state colour pass, since it is not the colour
    // checked against either.
    EXPECT_NE(chips.front()->stateColor().value_or(Qt::black).rgb(), QColor(0x2E, 0xD5, 0x73).rgb())
        << "a destination without server and key is not green";
    // Kept so the test can show that the failed go-live did not toggle the program's video output.
    const bool videoBefore = opened.camera->state().programFx.videoOutEnabled;

    app::testing::clickWidget(console->rail()->mainButton());
    app::SnackBar* bar = nullptr;
    // The lambda stores the bar it finds, so `bar` is set once the wait succeeds; it waits up to
    // 5000 ms.
    ASSERT_TRUE(waitUntil([&]() { return (bar = app::SnackMessenger::of(&studio.window)->currentBar()) != nullptr; }, 5000));
    // The missing setup is reported by the snack bar alone: no dialog opens, video output keeps
    // its state and no channel becomes active.
    EXPECT_EQ(studio.window.findChild<app::ModalDialog*>(QStringLiteral("goLiveWithoutVideoDialog")), nullptr);
    EXPECT_EQ(opened.camera->state().programFx.videoOutEnabled, videoBefore);
    EXPECT_FALSE(broadcast.state().anyActive());
    // The prefix is checked in both runs, so it must read the same in English and Thai.
    EXPECT_TRUE(bar->text().startsWith(QStringLiteral("Server not configured — "))) << bar->text().toStdString();
    ASSERT_NE(bar->actionButton(), nullptr);
    EXPECT_EQ(bar->actionButton()->text(), language == QStringLiteral("th") ? QStringLiteral("ตั้งค่า") : QStringLiteral("Set up"));
    const QWidget* toolbar = console->toolbar();
    // Compares the bar's bottom edge with the toolbar's top edge in window coordinates; touching
    // still passes because of LE.
    EXPECT_LE(bar->mapTo(&studio.window, QPoint(0, bar->height())).y(), toolbar->mapTo(&studio.window, QPoint(0, 0)).y())
        << "the message stands above the toolbar";
    EXPECT_TRUE(studio.screenshot(QStringLiteral("console/golive-not-set-up-") + language + QStringLiteral(".png")));

    // The action button leads away from the console to the audio broadcast screen.
    app::testing::clickWidget(bar->actionButton());
    app::AudioBroadcastScreen* radio = nullptr;
    ASSERT_TRUE(waitUntil([&]() { return (radio = studio.window.findChild<app::AudioBroadcastScreen*>()) != nullptr; }, 5000));
    QWidget* server = radio->controlCard()->editor()->serverField();
    // Without a window manager the window may not be active: the field is the one the window
    // gives its focus to.
    EXPECT_TRUE(waitUntil([&]() { return studio.window.focusWidget() == server && server->isVisible(); }, 5000));
    // After the redirect the broadcast state holds no hint.
    EXPECT_EQ(broadcast.state().hint, nullptr);
    EXPECT_TRUE(studio.screenshot(QStringLiteral("console/golive-setup-") + language + QStringLiteral(".png")));
}

TEST(GoLiveSetupStudio, ANewLivestreamWithoutServerOrKeySaysSoAndLeadsToTheSetup)
{
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("th")}) {
        SCOPED_TRACE(language.toStdString());
        QTemporaryDir home;
        QString output;
        // Each run gets its own temporary home, so the child starts from a profile with an
        // unconfigured destination; the directory is removed when the iteration ends.
        EXPECT_EQ(runChildTest({.filter = QStringLiteral("GoLiveSetupStudioChild.DISABLED_Session"),
                                .home = home.path(),
                                .language = language},
                               &output),
                  0)
            << output.toStdString();
        // An exit code of 0 alone would also pass if the filter matched no test, so the output
        // must report exactly one passed test.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        // The last screenshot only exists if the child reached the end of the session.
        EXPECT_TRUE(QFileInfo::exists(kShots + QStringLiteral("/golive-setup-") + language + QStringLiteral(".png")));
    }
}

}  // namespace
}  // namespace vlm::test

#include "integration/playlist_screen/studio_session.h"
#include "support/child_test_run.h"
#include "support/pulse_server.h"
#include "support/studio_start.h"
#include "views/screens/recordings/recording_row.h"
#include "views/screens/recordings/recordings_library.h"
#include "views/screens/recordings/recordings_screen.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

// The studio in a child process on the null device, with one saved recording, where no sound
// server answers: the preview is the only thing that looks for one.
TEST(PreviewWithoutSound, NoSoundServerSaysSoInEnglishAndThai)
{
    QTemporaryDir nowhere;
    for (const char* language : {"en", "th"}) {
        SCOPED_TRACE(language);
        QTemporaryDir home;
        const QString folder = home.path() + QStringLiteral("/Documents/Recordings");
        QDir().mkpath(folder);
        ASSERT_TRUE(writeWav(folder + QStringLiteral("/velmorant_20260101_090000.wav"), 3.0, 440.0));
        QString output;
        const int code = runChildTest(
            {.filter = QStringLiteral("PreviewWithoutSoundChild.DISABLED_NoServer"),
             .home = home.path(),
             .language = QString::fromLatin1(language),
             .adjust =
                 [&nowhere](QProcessEnvironment& environment) {
                     environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
                     environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
                     // A socket where no daemon listens, and no daemon is started for it.
                     environment.insert(QStringLiteral("PULSE_SERVER"),
                                        QStringLiteral("unix:") + nowhere.filePath(QStringLiteral("none")));
                     environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), nowhere.path());
                     environment.insert(QStringLiteral("PULSE_CLIENTCONFIG"), QStringLiteral("/dev/null"));
                 },
             .timeoutMs = 180000},
            &output);
        EXPECT_EQ(code, 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}

// The studio in a child process on the null device, previewing through a private sound server
// that is killed while the file plays: the only sound server the studio uses is the preview's.
// A preview that hangs the studio keeps this child from finishing.
TEST(PreviewWithoutSound, ASoundServerThatGoesAwayWhilePlayingSaysSoAndTheStudioQuits)
{
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/Documents/Recordings");
    QDir().mkpath(folder);
    // Long enough to be still playing when the server goes.
    ASSERT_TRUE(writeWav(folder + QStringLiteral("/velmorant_20260101_090000.wav"), 120.0, 440.0));
    QString output;
    const int code = runChildTest({.filter = QStringLiteral("PreviewWithoutSoundChild.DISABLED_ServerGoesAway"),
                                   .home = home.path(),
                                   .language = QStringLiteral("en"),
                                   .adjust =
                                       [](QProcessEnvironment& environment) {
                                           environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
                                           environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
                                       },
                                   .timeoutMs = 180000},
                                  &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// --- The scenarios, run only inside the child process. ---

QString shownSnack(const QWidget& root)
{
    for (auto* bar : root.window()->findChildren<app::SnackBar*>()) {
        if (bar->isVisible())
            return bar->text();
    }
    return {};
}

QString expectedMessage()
{
    return qEnvironmentVariable("LANGUAGE") == QStringLiteral("th")
               ? QStringLiteral("เปิดฟังไฟล์อัดไม่ได้: ไม่มีอุปกรณ์เสียงออก")
               : QStringLiteral("Could not play recording: no audio output");
}

struct PreviewStudio {
    StudioSession session;
    app::RecordingsScreen* screen = nullptr;
    app::RecordingRow* row = nullptr;

    QString open()
    {
        if (!session.isReady())
            return session.error;
        if (const QString error = chooseMainRole(session.window); !error.isEmpty())
            return error;
        screen = qobject_cast<app::RecordingsScreen*>(showDestination(session.window, app::NavId::record));
        if (!screen)
            return QStringLiteral("the recordings page did not show");
        if (!waitUntil([&]() { return screen->library()->rows().size() == 1; }, 10000))
            return QStringLiteral("the saved recording is not listed");
        row = screen->library()->rows().first();
        return {};
    }

    // After the message, the page is back to no preview and the studio keeps running.
    void expectStoppedWithMessage(int waitMs = 10000)
    {
        QStringList seen;
        EXPECT_TRUE(waitUntil([&]() {
            const QString text = shownSnack(*screen);
            if (!text.isEmpty() && !seen.contains(text))
                seen << text;
            return text == expectedMessage();
        }, waitMs)) << seen.join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(screen->previewPath().has_value());
        EXPECT_FALSE(screen->isPreviewPlaying());
        pumpEvents(2000);
        EXPECT_FALSE(screen->isPreviewPlaying());
    }
};

TEST(PreviewWithoutSoundChild, DISABLED_NoServer)
{
    PreviewStudio studio;
    ASSERT_EQ(studio.open(), QString());
    studio.row->playButton()->click();
    studio.expectStoppedWithMessage();
    // Asking again gives the same answer.
    app::SnackMessenger::of(studio.screen)->clear();
    studio.row->playButton()->click();
    studio.expectStoppedWithMessage();
}

TEST(PreviewWithoutSoundChild, DISABLED_ServerGoesAway)
{
    PulseServer pulse;
    ASSERT_TRUE(pulse.isRunning()) << pulse.error().toStdString();
    PreviewStudio studio;
    ASSERT_EQ(studio.open(), QString());
    studio.row->playButton()->click();
    ASSERT_TRUE(waitUntil([&]() { return studio.screen->isPreviewPlaying(); }, 20000));
    pulse.kill();
    studio.expectStoppedWithMessage(30000);
    // The page still answers a click, and now finds no output at all.
    app::SnackMessenger::of(studio.screen)->clear();
    studio.row->playButton()->click();
    studio.expectStoppedWithMessage();
}

}  // namespace
}  // namespace vlm::test

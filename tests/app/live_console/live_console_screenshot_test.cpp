#include "live_console_fixture.h"
#include "support/child_test_run.h"
#include "views/screens/live/console/transport_rail.h"
#include "views/widgets/overlay/modal_dialog.h"

#include "viewmodels/recording_view_model.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;

const QString kScreenshots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");

class LiveConsoleScreenshotChild : public LiveConsoleFixture {};

// Run in a child on its own X server with the language it is given.
TEST_F(LiveConsoleScreenshotChild, DISABLED_Render)
{
    const QString language = qEnvironmentVariable("LANGUAGE");
    AppLocalizations::overrideActiveLocale(QLocale(language == QStringLiteral("th") ? QLocale::Thai : QLocale::English));
    beMainWithCameras(2);
    removeAllChannels();
    const QString channel = broadcast().addChannel(QStringLiteral("Loopback")).value_or(QString());
    broadcast().setServerUrl(QStringLiteral("rtmp://127.0.0.1/live"));
    broadcast().setStreamKey(QStringLiteral("k"));
    LocalCameraVmState program = camera().state();
    program.programNodeId = program.localNodeId;
    program.localLiveEnabled = true;
    camera().setState(program);
    BroadcastVmState live = broadcast().state();
    ChannelRuntime runtime;
    runtime.state = BroadcastState::live;
    live.runtimes.set(channel, runtime);
    broadcast().setState(live);
    RecordingVmState recording;
    recording.isRecording = true;
    recording.elapsedSeconds = 7;
    providers.read<RecordingViewModel>().setState(recording);

    LiveVideoScreen& console = makeConsole(1280, 720);
    pumpEvents(500);
    ASSERT_TRUE(QDir().mkpath(kScreenshots));
    ASSERT_TRUE(console.grab().save(kScreenshots + QStringLiteral("/live_console_wide_%1.png").arg(language)));
    std::printf("rail: %s\n", qPrintable(console.directorConsole()->rail()->mainButton()->text()));

    console.resize(899, 1000);
    pumpEvents(300);
    ASSERT_TRUE(console.grab().save(kScreenshots + QStringLiteral("/live_console_narrow_%1.png").arg(language)));

    // Idle with stream video off: the question before going live.
    BroadcastVmState idle = broadcast().state();
    idle.runtimes = {};
    broadcast().setState(idle);
    LocalCameraVmState silent = camera().state();
    silent.programFx.videoOutEnabled = false;
    camera().setState(silent);
    console.resize(1280, 720);
    pumpEvents(100);
    console.toggleBroadcast();
    pumpEvents(300);
    ASSERT_NE(console.findChild<ModalDialog*>(QStringLiteral("goLiveWithoutVideoDialog")), nullptr);
    ASSERT_TRUE(console.grab().save(kScreenshots + QStringLiteral("/live_console_question_%1.png").arg(language)));
}

TEST(LiveConsoleScreenshots, TheConsoleInEnglishAndThai)
{
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("th")}) {
        QTemporaryDir home;
        QString output;
        const int code = vlm::test::runChildTest(
            {.filter = QStringLiteral("LiveConsoleScreenshotChild.DISABLED_Render"), .home = home.path(), .language = language},
            &output);
        EXPECT_EQ(code, 0) << output.toStdString();
        EXPECT_TRUE(output.contains(language == QStringLiteral("th") ? QStringLiteral("rail: จบไลฟ์ (1)")
                                                                     : QStringLiteral("rail: END LIVE (1)")))
            << output.toStdString();
        for (const char* shot : {"wide", "narrow", "question"})
            EXPECT_TRUE(QFileInfo::exists(kScreenshots + QStringLiteral("/live_console_%1_%2.png").arg(QLatin1String(shot), language)))
                << shot;
    }
}

}  // namespace
}  // namespace vlm::app::testing

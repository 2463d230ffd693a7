/*
 * Renders the live console and the first-run tour to PNG files under the build's screenshots
 * folder, and checks the result from outside. Each DISABLED_ test in the child fixture sets up
 * view model state, grabs the widgets to files and prints marker lines on standard output. The two
 * plain tests start those child tests through runChildTest, each with a fresh temporary home and a
 * language. They then check the exit code, the printed lines and that every expected file exists.
 * gtest skips DISABLED_ tests in a normal run, so the pictures are made only when a parent test
 * names them in its filter.
 */
#include "live_console_fixture.h"
#include "support/child_test_run.h"
#include "views/screens/live/console/transport_rail.h"
#include "views/tour/coach_card.h"
#include "views/tour/coach_overlay.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/named_widgets.h"
#include "views/widgets/overlay/modal_dialog.h"

#include "viewmodels/recording_view_model.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;

// Built from the VELMORANT_BUILD_DIR compile definition, so the parent test looks for files at the
// same path where the child, built into the same binary, saved them.
const QString kScreenshots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");

// An empty subclass that gives the child tests a suite name of their own, which the parents'
// filters name exactly.
class LiveConsoleScreenshotChild : public LiveConsoleFixture {};

// Run in a child on its own X server with the language it is given.
TEST_F(LiveConsoleScreenshotChild, DISABLED_Render)
{
    // Any value other than "th" renders in English, so both "en" and an unset variable give
    // English text in the pictures.
    const QString language = qEnvironmentVariable("LANGUAGE");
    AppLocalizations::overrideActiveLocale(QLocale(language == QStringLiteral("th") ? QLocale::Thai : QLocale::English));
    beMainWithCameras(2);
    // Removing the default channel first leaves "Loopback" as the only channel, and the live
    // runtime set below is stored under its id.
    removeAllChannels();
    const QString channel = broadcast().addChannel(QStringLiteral("Loopback")).value_or(QString());
    broadcast().setServerUrl(QStringLiteral("rtmp://127.0.0.1/live"));
    broadcast().setStreamKey(QStringLiteral("k"));
    LocalCameraVmState program = camera().state();
    // Putting the local node on program with live enabled, and marking the channel's runtime live,
    // makes the rail offer to end the broadcast; the parent test expects "END LIVE (1)" in
    // English.
    program.programNodeId = program.localNodeId;
    program.localLiveEnabled = true;
    camera().setState(program);
    BroadcastVmState live = broadcast().state();
    ChannelRuntime runtime;
    runtime.state = BroadcastState::live;
    live.runtimes.set(channel, runtime);
    broadcast().setState(live);
    // A recording state of seven seconds, set on the recording view model so the picture shows a
    // running recording.
    RecordingVmState recording;
    recording.isRecording = true;
    recording.elapsedSeconds = 7;
    providers.read<RecordingViewModel>().setState(recording);

    LiveVideoScreen& console = makeConsole(1280, 720);
    pumpEvents(500);
    ASSERT_TRUE(QDir().mkpath(kScreenshots));
    ASSERT_TRUE(console.grab().save(kScreenshots + QStringLiteral("/live_console_wide_%1.png").arg(language)));
    // The parent test searches the output for this "rail: " line, in each language.
    std::printf("rail: %s\n", qPrintable(console.directorConsole()->rail()->mainButton()->text()));

    // The side-by-side layout starts at 900 px wide, so 899 px gives the stacked layout; the
    // window is 1000 px tall to fit both stacked panes.
    console.resize(899, 1000);
    pumpEvents(300);
    ASSERT_TRUE(console.grab().save(kScreenshots + QStringLiteral("/live_console_narrow_%1.png").arg(language)));

    // Idle with stream video off: the question before going live.
    BroadcastVmState idle = broadcast().state();
    // Empty runtimes make the channel idle again, so toggleBroadcast starts going live rather than
    // ending the broadcast.
    idle.runtimes = {};
    broadcast().setState(idle);
    LocalCameraVmState silent = camera().state();
    silent.programFx.videoOutEnabled = false;
    camera().setState(silent);
    console.resize(1280, 720);
    pumpEvents(100);
    // With program video out disabled, going live first asks the goLiveWithoutVideoDialog
    // question; the assert below fails the child if it does not appear.
    console.toggleBroadcast();
    pumpEvents(300);
    ASSERT_NE(console.findChild<ModalDialog*>(QStringLiteral("goLiveWithoutVideoDialog")), nullptr);
    ASSERT_TRUE(console.grab().save(kScreenshots + QStringLiteral("/live_console_question_%1.png").arg(language)));
    console.findChild<ModalDialog*>(QStringLiteral("goLiveWithoutVideoDialog"))->findChild<QPushButton*>(QStringLiteral("goLiveCancel"))->click();
    // Cancelling must end the go-live flow before the sheets open, so the dialog does not show in
    // their pictures.
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return !console.goLiveFlow()->isRunning(); }));

    // The dark tool sheets, in a window short enough for their content to scroll.
    const QString sheets = kScreenshots + QStringLiteral("/console_rig");
    ASSERT_TRUE(QDir().mkpath(sheets));
    console.resize(900, 560);
    // Each entry pairs a file name with the screen method that opens that sheet, called below
    // through the member pointer.
    for (const auto& [name, open] : {std::pair<QString, void (LiveVideoScreen::*)()>{QStringLiteral("effects"), &LiveVideoScreen::showFxSheet},
                                     {QStringLiteral("layout"), &LiveVideoScreen::showLayoutSheet},
                                     {QStringLiteral("menu"), &LiveVideoScreen::openMenu}}) {
        (console.*open)();
        pumpEvents(600);
        ASSERT_TRUE(console.grab().save(sheets + QStringLiteral("/sheet_%1_%2.png").arg(name, language)));
        // Every open bottom sheet is dismissed and events are pumped, so the next sheet's picture
        // does not show the previous sheet.
        for (BottomSheet* sheet : console.findChildren<BottomSheet*>())
            sheet->dismiss();
        pumpEvents(400);
    }
}

// The tour on a fresh profile, a picture per step, each step's hole around its control.
TEST_F(LiveConsoleScreenshotChild, DISABLED_Tour)
{
    const QString language = qEnvironmentVariable("LANGUAGE");
    // Same language rule as the Render test.
    AppLocalizations::overrideActiveLocale(QLocale(language == QStringLiteral("th") ? QLocale::Thai : QLocale::English));
    beMainWithCameras(2);
    // Removing the seen key makes the tour start as it would on a fresh profile, even if the
    // profile already has the key.
    providers.read<Preferences>().remove(kLiveCoachMarksSeenKey);
    makeShell(1280, 720);
    const auto overlay = [&]() { return shell->findChild<CoachOverlay*>(); };
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return overlay() != nullptr && !overlay()->isRevealing(); }, 5000));
    // The four controls in the order the tour visits them; the parent test expects exactly four
    // steps.
    const std::vector<QString> targets{NamedWidgets::kCoachReveal, NamedWidgets::kCoachSources, NamedWidgets::kCoachGoLive,
                                       NamedWidgets::kCoachTools};
    for (std::size_t step = 0; step < targets.size(); ++step) {
        ASSERT_NE(overlay(), nullptr) << step;
        // Each step waits until its reveal has finished, so the hole is in its final place before
        // the check and the picture.
        ASSERT_TRUE(vlm::test::waitUntil([&]() { return !overlay()->isRevealing(); }));
        pumpEvents(200);
        QWidget* target = NamedWidgets::find(targets[step]);
        ASSERT_NE(target, nullptr) << step;
        // The target's rectangle, with its top-left mapped into its window's coordinates, for
        // comparison with the overlay's hole.
        const QRectF rect(target->mapTo(target->window(), QPoint(0, 0)), target->size());
        ASSERT_TRUE(overlay()->hole().has_value()) << step;
        // The parent counts "around its control" and needs it on all four steps; "elsewhere" fails
        // that count without stopping the child.
        std::printf("step %zu: %s | %s\n", step + 1, qPrintable(overlay()->card()->title()),
                    overlay()->hole()->contains(rect) ? "around its control" : "elsewhere");
        ASSERT_TRUE(QDir().mkpath(kScreenshots));
        ASSERT_TRUE(shell->grab().save(kScreenshots + QStringLiteral("/live_tour_step%1_%2.png").arg(step + 1).arg(language)));
        // Next on the last step ends the tour, which the wait below expects.
        overlay()->card()->nextButton()->click();
    }
    // The tour scrolled the panes to its controls; it leaves them as it found them, at the top.
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return !overlay()->isVisible(); }, 3000));
    // The finished tour is deleted later; a test's own event pumping does not run that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(overlay(), nullptr);
    // Only visible scroll areas are counted; the parent test expects the printed count to be zero.
    int scrolled = 0;
    for (QScrollArea* area : shell->findChildren<QScrollArea*>()) {
        if (area->isVisible() && area->verticalScrollBar()->value() != 0)
            ++scrolled;
    }
    std::printf("panes left scrolled: %d\n", scrolled);
}

// Runs the tour child in English on a fresh temporary home with tourSeen false, then checks one
// step line and one picture for each of steps 1 to 4, exactly four "around its control" lines, and
// no scrolled panes.
TEST(LiveConsoleScreenshots, TheTourPointsAtEachControlItDescribes)
{
    QTemporaryDir home;
    QString output;
    const int code = vlm::test::runChildTest(
        {.filter = QStringLiteral("LiveConsoleScreenshotChild.DISABLED_Tour"), .home = home.path(), .language = QStringLiteral("en"),
         .tourSeen = false},
        &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    for (int step = 1; step <= 4; ++step) {
        EXPECT_TRUE(output.contains(QStringLiteral("step %1: ").arg(step))) << output.toStdString();
        EXPECT_TRUE(QFileInfo::exists(kScreenshots + QStringLiteral("/live_tour_step%1_en.png").arg(step))) << step;
    }
    EXPECT_EQ(output.count(QStringLiteral("around its control")), 4) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("panes left scrolled: 0"))) << output.toStdString();
}

TEST(LiveConsoleScreenshots, TheConsoleInEnglishAndThai)
{
    // Each language gets its own fresh temporary home, which is deleted at the end of its loop
    // pass.
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("th")}) {
        QTemporaryDir home;
        QString output;
        const int code = vlm::test::runChildTest(
            {.filter = QStringLiteral("LiveConsoleScreenshotChild.DISABLED_Render"), .home = home.path(), .language = language},
            &output);
        EXPECT_EQ(code, 0) << output.toStdString();
        // Expects the rail text in the language of the run; the Thai and English strings are
        // compared as written.
        EXPECT_TRUE(output.contains(language == QStringLiteral("th") ? QStringLiteral("rail: จบไลฟ์ (1)")
                                                                     : QStringLiteral("rail: END LIVE (1)")))
            << output.toStdString();
        // The three console pictures and the three sheet pictures must exist for each language.
        for (const char* shot : {"wide", "narrow", "question"})
            EXPECT_TRUE(QFileInfo::exists(kScreenshots + QStringLiteral("/live_console_%1_%2.png").arg(QLatin1String(shot), language)))
                << shot;
        for (const char* sheet : {"effects", "layout", "menu"})
            EXPECT_TRUE(QFileInfo::exists(kScreenshots + QStringLiteral("/console_rig/sheet_%1_%2.png").arg(QLatin1String(sheet), language)))
                << sheet;
    }
}

}  // namespace
}  // namespace vlm::app::testing

/*
 * Runs the recordings page end to end. Each parent test builds a home folder, a 440 Hz tone file
 * and whatever its case needs (a blocking file, a tiny tmpfs, a private session bus, scripts on
 * PATH). It then runs one disabled scenario of this same program in a child process and judges it
 * by the exit code, the gtest summary and the lines the child prints. The scenarios drive the
 * studio through StudioSession and Studio: open and pick the Main role first, then show a
 * destination, whose fresh RecordingsScreen every later step uses. The child prints RECORDED,
 * MONITOR and SPAN lines for the parent to measure with sox and soxi, so those prints and the
 * parent's regular expressions must stay in step.
 */
#include "integration/playlist_screen/studio_session.h"
#include "platform/audio_bridge.h"
#include "support/child_test_run.h"
#include "support/pulse_server.h"
#include "support/studio_start.h"
#include "support/xvfb_server.h"
#include "recorder/wav_writer.h"
#include "util/format_utils.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "viewmodels/recording_view_model.h"
#include "views/app_root.h"
#include "views/screens/radio/recording_control_card.h"
#include "views/screens/recordings/recording_console_card.h"
#include "views/screens/recordings/recording_input_meter.h"
#include "views/screens/recordings/recording_row.h"
#include "views/screens/recordings/recordings_library.h"
#include "views/screens/recordings/recordings_screen.h"
#include "views/shell/desktop_nav_item.h"
#include "views/shell/desktop_navigation_pane.h"
#include "views/shell/desktop_shell.h"
#include "views/widgets/confirm_dialog.h"
#include "views/widgets/popup_menu.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/scrub_slider.h"
#include "views/widgets/text_prompt_dialog.h"
#include "views/widgets/overlay/snack_bar.h"

#include <QAction>
#include <QClipboard>
#include <QDBusConnection>
#include <QUrl>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <unistd.h>

namespace vlm::test {
namespace {

// Starts program, waits up to 20 s and returns whatever stdout and stderr held together. A program
// that cannot start, or is still running, gives whatever it had written, often nothing, so callers
// compare the text rather than an exit code.
QString runText(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // sox prints its stat report on stderr, so merging the channels is what lets toneRms see it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAll());
}

// The RMS of the 400..480 Hz band as sox measures it.
double toneRms(const QStringList& input)
{
    // With -n as output the audio is discarded. sinc with a 50 Hz transition passes only 400..480
    // Hz around the 440 Hz tone, and stat reports on what passes, so sound outside that band does
    // not count.
    const QString report = runText(QStringLiteral("sox"), input + QStringList{QStringLiteral("-n"), QStringLiteral("sinc"),
                                                                              QStringLiteral("-t"), QStringLiteral("50"),
                                                                              QStringLiteral("400-480"), QStringLiteral("stat")});
    // Takes the first RMS amplitude number in the report. With none it returns -1, which fails
    // every positive threshold the tests use.
    const auto match = QRegularExpression(QStringLiteral("RMS\\s+amplitude:\\s+([0-9.eE+-]+)")).match(report);
    return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
}

// Runs scenarios of this program in a child process as a user runs the studio: a private X
// server, the real host on a private PulseAudio daemon, a fresh home folder.
class RecordingsStudio : public ::testing::Test {
protected:
    // Runs the scenario named scenario (the DISABLED_ prefix is added here) with home as the home
    // folder and language as the UI language, for up to 300 s. The lambda captures this, so tone
    // must already be set by SetUp.
    int runChild(const QString& scenario, const QString& language, const QString& home, QString* output)
    {
        return runChildTest({.filter = QStringLiteral("RecordingsStudioChild.DISABLED_") + scenario,
                             .home = home,
                             .language = language,
                             .adjust =
                                 [this](QProcessEnvironment& environment) {
                                     // The pulse backend makes the studio use the private daemon
                                     // this fixture started. TONE_WAV tells the scenario which
                                     // file to play into the microphone.
                                     environment.insert(QStringLiteral("VELMORANT_AUDIO"), QStringLiteral("pulse"));
                                     environment.insert(QStringLiteral("TONE_WAV"), tone);
                                     // Without XDG_DOCUMENTS_DIR the documents folder falls back
                                     // under the given home, which is where the tests put
                                     // Documents. Without a bus address the child has no session
                                     // bus.
                                     environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
                                     environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
                                     // Set only by the share test. It gives the child the private
                                     // bus and puts the script folder first on PATH, which the
                                     // Substitutes scenario reads back as PATH's first entry.
                                     if (qEnvironmentVariableIsSet("RECORDINGS_TEST_BUS")) {
                                         environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                                                            qEnvironmentVariable("RECORDINGS_TEST_BUS"));
                                         environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("RECORDINGS_TEST_STUBS") +
                                                                                        QLatin1Char(':') + qEnvironmentVariable("PATH"));
                                     }
                                 },
                             .timeoutMs = 300000},
                            output);
    }

    void SetUp() override
    {
        // pulse is started by its constructor, before SetUp runs; a daemon that failed stops the
        // test here with its error.
        ASSERT_TRUE(pulse.isRunning()) << pulse.error().toStdString();
        ASSERT_TRUE(work.isValid());
        tone = work.filePath(QStringLiteral("tone.wav"));
        // A 440 Hz tone, long enough for a whole scenario.
        runText(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
                                        QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), tone,
                                        QStringLiteral("synth"), QStringLiteral("120"), QStringLiteral("sine"),
                                        QStringLiteral("440"), QStringLiteral("vol"), QStringLiteral("0.5")});
        // runText reports no failure, so the file's existence is the check that sox ran. The file
        // is 48 kHz, stereo, 16-bit.
        ASSERT_TRUE(QFileInfo::exists(tone));
    }

    // Member order matters: the daemon runs and the work folder exists before SetUp, and both go
    // away with the fixture, so each test makes its own tone.
    PulseServer pulse;
    QTemporaryDir work;
    QString tone;
};

// The child prints RECORDED, SPAN and MONITOR. This test reads all three after the child exits,
// and a missing line fails with the child's whole output.
TEST_F(RecordingsStudio, RecordsTheMicrophoneToneThenPreviewsRenamesAndDeletesIt)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    QString output;
    EXPECT_EQ(runChild(QStringLiteral("EnglishSession"), QStringLiteral("en"), home.path(), &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();

    const auto recorded = QRegularExpression(QStringLiteral("RECORDED (\\S+)")).match(output);
    ASSERT_TRUE(recorded.hasMatch()) << output.toStdString();
    const QString kept = recorded.captured(1);
    ASSERT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    // soxi -r, -c and -b give the rate, channel count and bits per sample of the kept copy.
    EXPECT_EQ(runText(QStringLiteral("soxi"), {QStringLiteral("-r"), kept}).trimmed(), QStringLiteral("48000"));
    EXPECT_EQ(runText(QStringLiteral("soxi"), {QStringLiteral("-c"), kept}).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(runText(QStringLiteral("soxi"), {QStringLiteral("-b"), kept}).trimmed(), QStringLiteral("16"));
    // At least the 3 s waited once the host reported the recording, at most the time from the
    // click on Start to the stop's report (a loaded machine delivers both late).
    const double seconds = runText(QStringLiteral("soxi"), {QStringLiteral("-D"), kept}).toDouble();
    // For example, SPAN 3.412 allows a file of up to 3.462 s, since 0.05 s is added to the span.
    const auto span = QRegularExpression(QStringLiteral("SPAN ([0-9.]+)")).match(output);
    ASSERT_TRUE(span.hasMatch()) << output.toStdString();
    std::printf("recorded %.3f s, %s s from the click on Start to the stop's report\n", seconds, qPrintable(span.captured(1)));
    // 2.95 rather than 3 leaves 50 ms below the 3 s the child waits after the host reported
    // recording.
    EXPECT_GE(seconds, 2.95);
    EXPECT_LE(seconds, span.captured(1).toDouble() + 0.05);
    // Checks that the tone played into mic made it into the file; the band filter ignores whatever
    // else the file holds.
    EXPECT_GT(toneRms({kept}), 0.02) << "the tone played into the microphone is in the file";

    const auto heard = QRegularExpression(QStringLiteral("MONITOR (\\S+)")).match(output);
    ASSERT_TRUE(heard.hasMatch()) << output.toStdString();
    // parec wrote raw samples with no header, so sox is told their format: signed 16-bit, 48 kHz,
    // stereo, as the child asked for.
    const QStringList raw{QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"), QStringLiteral("48000"),
                          QStringLiteral("-e"), QStringLiteral("signed"), QStringLiteral("-b"), QStringLiteral("16"),
                          QStringLiteral("-c"), QStringLiteral("2"), heard.captured(1)};
    EXPECT_GT(toneRms(raw), 0.005) << "the preview reached the output";
}

// Passes when the child sees a capture stream on the daemon while the Main window exists, and none
// within 1 s after it goes.
TEST_F(RecordingsStudio, TheMainWindowCapturesTheMicrophoneWhileItExists)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    QString output;
    EXPECT_EQ(runChild(QStringLiteral("ShellMicrophone"), QStringLiteral("en"), home.path(), &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// Runs the Thai walk through, which checks Thai labels and saves screenshots; the parent measures
// nothing beyond the child passing.
TEST_F(RecordingsStudio, ThaiScreenshots)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    QString output;
    EXPECT_EQ(runChild(QStringLiteral("ThaiSession"), QStringLiteral("th"), home.path(), &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// A file named Recordings keeps the studio from making its folder, so Start must fail. The child
// checks the hint and that the microphone preview keeps running.
TEST_F(RecordingsStudio, AStartThatCannotCreateTheFileShowsTheHintAndKeepsThePreview)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    // A plain file where the folder should be.
    QFile blocker(home.path() + QStringLiteral("/Documents/Recordings"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString output;
    EXPECT_EQ(runChild(QStringLiteral("RefusedStart"), QStringLiteral("en"), home.path(), &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST_F(RecordingsStudio, ShareShowsTheFileOrItsFolderAndSettingsStartTheSoundSettings)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents/Recordings"));
    // One saved recording for the share menu to act on.
    ASSERT_TRUE(QFile::copy(tone, home.path() + QStringLiteral("/Documents/Recordings/take.wav")));
    // Stand-ins for the desktop's programs: each notes how it was started.
    const QString stubs = work.filePath(QStringLiteral("stubs"));
    QDir().mkpath(stubs);
    for (const QString& name : {QStringLiteral("xdg-open"), QStringLiteral("pavucontrol")}) {
        QFile stub(stubs + QLatin1Char('/') + name);
        ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
        // Each script appends its arguments as one line to <stubs>/<name>.args, which the child
        // reads to see what it was started with.
        stub.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> \"%1/%2.args\"\n").arg(stubs, name).toUtf8());
        stub.close();
        // Owner-executable, so the shell can run it when found on PATH.
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A session bus of this test's own.
    QProcess bus;
    // --print-address=1 writes the bus address to stdout, the first line read below. --nofork
    // keeps the daemon as this QProcess, so kill stops it.
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                              QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&]() { return bus.canReadLine(); }, 5000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    // runChild's lambda reads these two variables from this process's environment, so they must be
    // set before it runs.
    qputenv("RECORDINGS_TEST_BUS", address.toUtf8());
    qputenv("RECORDINGS_TEST_STUBS", stubs.toUtf8());
    QString output;
    EXPECT_EQ(runChild(QStringLiteral("Substitutes"), QStringLiteral("en"), home.path(), &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    // The bus is stopped only after the child is done with it.
    bus.kill();
    bus.waitForFinished();
}

TEST_F(RecordingsStudio, AFullDiskShowsTheHostsErrorOnceAndTheConsoleIsReadyAgain)
{
    // Mounting needs root; other users skip rather than fail.
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tiny tmpfs needs root";
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/Documents/Recordings");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Puts 64 KiB of tmpfs over the Recordings folder. At 48 kHz stereo 16-bit, 192000 bytes a
    // second, 65536 bytes last about a third of a second, so the host's writes fail soon after
    // Start.
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                          QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder}),
              0);
    QString output;
    EXPECT_EQ(runChild(QStringLiteral("FullDisk"), QStringLiteral("en"), home.path(), &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    // Reached whatever the child's result, since the checks above only EXPECT. The mount must go
    // before the temporary home is removed.
    QProcess::execute(QStringLiteral("umount"), {folder});
}

// --- The scenarios, run only inside the child process. ---

template <class Dialog>
Dialog* visibleDialog(QWidget& root)
{
    // Polls with waitUntil's default timeout. When several dialogs of the type are visible, the
    // last one found wins; null means none showed in time.
    Dialog* found = nullptr;
    waitUntil([&]() {
        for (auto* candidate : root.findChildren<Dialog*>()) {
            if (candidate->isVisible())
                found = candidate;
        }
        return found != nullptr;
    });
    return found;
}

// A recording's length in seconds from its file: the byte rate its header gives and the samples
// after the header; negative when the file cannot be read.
double recordedSeconds(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // A valid file needs headerSize bytes starting with RIFF, else -1; a file shorter than the
    // header also gives -1.
    const QByteArray header = file.read(static_cast<qint64>(WavWriter::headerSize));
    if (header.size() != static_cast<qsizetype>(WavWriter::headerSize) || !header.startsWith("RIFF"))
        return -1;
    // Bytes go through uchar first so values above 127 do not sign-extend.
    const auto byte = [&](int at) { return static_cast<quint32>(static_cast<uchar>(header[at])); };
    // Little-endian byte rate at offset 28 of the header. For 48 kHz stereo 16-bit it is 48000*2*2
    // = 192000.
    const quint32 byteRate = byte(28) | byte(29) << 8 | byte(30) << 16 | byte(31) << 24;
    // Everything past the header counts as samples: 576000 bytes after it at 192000 bytes/s gives
    // 3.0 s. A zero rate gives -1 instead of a division by zero.
    return byteRate == 0 ? -1 : static_cast<double>(file.size() - header.size()) / byteRate;
}

QString snackText(QWidget& root)
{
    // Searches the whole window, not just the given widget. The first visible bar wins, and an
    // empty string means none shows.
    for (auto* bar : root.window()->findChildren<app::SnackBar*>()) {
        if (bar->isVisible())
            return bar->text();
    }
    return {};
}

void chooseFromMenu(app::RecordingRow* row, const QString& entry)
{
    // Each action whose objectName equals entry is triggered, so a name with no match triggers
    // nothing; the menu is closed either way.
    app::PopupMenu* menu = row->openMenu();
    for (QAction* action : menu->actions()) {
        if (action->objectName() == entry)
            action->trigger();
    }
    menu->close();
}

struct Studio {
    StudioSession session;
    app::RecordingsScreen* screen = nullptr;

    // Waits for the studio session, then picks the Main role. It is false when either fails; the
    // session's error tells the first case.
    bool open()
    {
        if (!session.isReady())
            return false;
        return chooseMainRole(session.window).isEmpty();
    }

    // Null once the shell has been deleted, which ShellMicrophone waits for.
    app::DesktopShell* shell() const { return session.window.findChild<app::DesktopShell*>(); }

    // The screen is made anew each time its destination is shown.
    bool showRecordings()
    {
        // Anything shown that is not a RecordingsScreen gives null and false.
        screen = qobject_cast<app::RecordingsScreen*>(showDestination(session.window, app::NavId::record));
        return screen != nullptr;
    }

    bool showRadio()
    {
        // The old screen pointer is dropped because the recordings page no longer shows.
        screen = nullptr;
        return showDestination(session.window, app::NavId::radio) != nullptr;
    }

    // Sizes the window so that the page is width wide.
    void pageWidth(int width)
    {
        // around is the window's width outside the page, kept fixed while the window is resized.
        // For example, a 1100 px window with an 800 px page gives 300, so pageWidth(820) resizes
        // to 1120.
        const int around = session.window.width() - screen->width();
        session.resize(width + around, 900);
        // The result is ignored: callers check the layout or only take a screenshot.
        waitUntil([&]() { return screen->width() == width; });
    }
};

// Walks the English page through the meter, the 820 px layout threshold, a recording of at least 3
// s, a preview heard on the output, rename, delete and the Radio card. It prints SPAN, MONITOR and
// RECORDED for the parent.
TEST(RecordingsStudioChild, DISABLED_EnglishSession)
{
    QProcess player;
    // The tone plays into the mic device for the whole scenario, so the meter sees signal and the
    // recording holds the tone.
    player.start(QStringLiteral("paplay"), {QStringLiteral("--device=mic"), qEnvironmentVariable("TONE_WAV")});
    ASSERT_TRUE(player.waitForStarted(5000));
    Studio studio;
    ASSERT_TRUE(studio.open()) << studio.session.error.toStdString();
    // The page shares this recording view model; its state tells when the host started and
    // stopped.
    auto& recording = studio.session.find<app::AppRoot>(QString())->providers().read<app::RecordingViewModel>();

    // The Radio screen's card: its count appears once there is a file, and opens this page.
    ASSERT_TRUE(studio.showRecordings());
    auto* console = studio.screen->consoleCard();
    EXPECT_EQ(console->meter()->chipText(), QStringLiteral("STANDBY"));
    // The chip goes from STANDBY to SIGNAL once the tone reaches the microphone preview.
    ASSERT_TRUE(waitUntil([&]() { return console->meter()->chipText() == QStringLiteral("SIGNAL"); }, 15000))
        << console->meter()->chipText().toStdString();
    // 820 px is wide and 819 is not, so the layout switches exactly between them.
    studio.pageWidth(820);
    EXPECT_TRUE(studio.screen->isWideLayout());
    ASSERT_TRUE(studio.session.screenshot(QStringLiteral("recordings-820-idle-en.png")));
    studio.pageWidth(819);
    EXPECT_FALSE(studio.screen->isWideLayout());
    ASSERT_TRUE(studio.session.screenshot(QStringLiteral("recordings-819-idle-en.png")));

    // Started before the click, so SPAN bounds the recording's length from above.
    QElapsedTimer sinceClick;
    sinceClick.start();
    console->recordButton()->click();
    ASSERT_TRUE(waitUntil([&]() { return recording.state().isRecording; }, 5000));
    // Started only once recording is reported, so the 3 s wait below bounds the length from below.
    QElapsedTimer recorded;
    recorded.start();
    // Recording suspends the page's microphone preview; after stop it must run again.
    EXPECT_TRUE(app::AudioBridge::instance().isMicPreviewSuspended());
    ASSERT_TRUE(waitUntil([&]() { return recording.state().elapsedSeconds >= 2; }, 8000));
    EXPECT_EQ(console->meter()->chipText(), QStringLiteral("SIGNAL"));
    ASSERT_TRUE(studio.session.screenshot(QStringLiteral("recordings-819-recording-en.png")));
    studio.pageWidth(820);
    ASSERT_TRUE(studio.session.screenshot(QStringLiteral("recordings-820-recording-en.png")));
    ASSERT_TRUE(waitUntil([&]() { return recorded.elapsed() >= 3000; }, 8000));
    console->recordButton()->click();
    ASSERT_TRUE(waitUntil([&]() { return !recording.state().isRecording; }, 5000));
    // Printed once the stop is reported; the parent reads it after the child exits.
    std::printf("SPAN %.3f\n", sinceClick.elapsed() / 1000.0);
    player.kill();
    player.waitForFinished();
    ASSERT_TRUE(waitUntil([&]() { return studio.screen->library()->rows().size() == 1; }, 5000));
    EXPECT_TRUE(waitUntil([&]() { return app::AudioBridge::instance().isMicPreviewActive() &&
                                         !app::AudioBridge::instance().isMicPreviewSuspended(); }));
    // After stop the elapsed label is back to 0:00.
    EXPECT_EQ(console->elapsedLabel()->text(), QStringLiteral("0:00"));
    EXPECT_EQ(studio.screen->library()->headerCount(), QStringLiteral("1 saved file"));
    app::RecordingRow* row = studio.screen->library()->rows().first();
    const QString path = QString::fromStdString(row->values().file.filePath);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Saved names are velmorant_, eight digits, an underscore, six digits and .wav.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^velmorant_\\d{8}_\\d{6}\\.wav$"))
                    .match(QString::fromStdString(row->values().file.fileName))
                    .hasMatch());
    // The file lands in Documents/Recordings under the home runChild set.
    EXPECT_EQ(QFileInfo(path).absolutePath(), documents + QStringLiteral("/Recordings"));

    // Preview: the scrub bar runs to the end while the output monitor listens.
    const QString monitor = QDir::temp().filePath(QStringLiteral("velmorant-preview-monitor.raw"));
    QProcess recorder;
    // parec writes the out.monitor source as raw s16le, 48 kHz, stereo, the format the parent then
    // gives sox.
    recorder.start(QStringLiteral("parec"), {QStringLiteral("-d"), QStringLiteral("out.monitor"), QStringLiteral("--format=s16le"),
                                             QStringLiteral("--rate=48000"), QStringLiteral("--channels=2"),
                                             QStringLiteral("--file-format=raw"), monitor});
    ASSERT_TRUE(recorder.waitForStarted(5000));
    // Before playing, the button's tooltip offers Listen.
    EXPECT_EQ(row->playButton()->toolTip(), QStringLiteral("Listen"));
    row->playButton()->click();
    // The bar gives the file's own length: about three seconds, which the parent bounds, and past
    // 0:03 when a loaded machine stops the recording late.
    const double seconds = recordedSeconds(path);
    ASSERT_GT(seconds, 0.0) << path.toStdString();
    // The expected text comes from the file's own length, not from the 3 s waited.
    const QString length = app::FormatUtils::formatDuration(seconds);
    // The scrub bar is checked for null before each read.
    ASSERT_TRUE(waitUntil([&]() { return row->scrubBar() != nullptr && row->scrubBar()->lengthText() == length; }, 10000))
        << (row->scrubBar() ? row->scrubBar()->lengthText().toStdString() : std::string("no scrub bar")) << " for "
        << seconds << " s";
    bool reachedEnd = false;
    ASSERT_TRUE(waitUntil([&]() {
        // Sticky, because the position may show the full length only briefly before the preview
        // ends and clears previewPath.
        reachedEnd = reachedEnd || row->scrubBar()->positionText() == length;
        return !studio.screen->previewPath().has_value();
    }, 15000));
    EXPECT_TRUE(reachedEnd);
    recorder.terminate();
    recorder.waitForFinished();
    // Printed after parec has exited, so the parent finds a finished file.
    std::printf("MONITOR %s\n", qPrintable(monitor));

    // Rename a file under preview: the preview stops first. Then delete through the real host.
    row->playButton()->click();
    // The second click starts a new preview, since the first one ran to its end.
    ASSERT_TRUE(waitUntil([&]() { return studio.screen->isPreviewPlaying(); }, 10000));
    chooseFromMenu(row, QStringLiteral("rename"));
    auto* prompt = visibleDialog<app::TextPromptDialog>(studio.session.window);
    ASSERT_NE(prompt, nullptr);
    // Choosing rename has already stopped the preview when the prompt shows.
    EXPECT_EQ(studio.screen->previewPath(), std::nullopt);
    EXPECT_FALSE(studio.screen->isPreviewPlaying());
    // The spaces around the name are dropped: the file becomes "take 1.wav".
    prompt->field()->setText(QStringLiteral(" take 1 "));
    prompt->findChild<QPushButton*>(QStringLiteral("promptOk"))->click();
    const QString renamed = documents + QStringLiteral("/Recordings/take 1.wav");
    // Both the new name must exist and the old one be gone, so this is a rename and not a copy.
    ASSERT_TRUE(waitUntil([&]() { return QFileInfo::exists(renamed) && !QFileInfo::exists(path); }));
    ASSERT_TRUE(waitUntil([&]() {
        return studio.screen->library()->rows().size() == 1 &&
               studio.screen->library()->rows().first()->values().file.fileName == "take 1.wav";
    }));
    // A copy for the parent to measure, since the file goes next.
    const QString kept = QDir::temp().filePath(QStringLiteral("velmorant-recorded-take.wav"));
    QFile::remove(kept);
    ASSERT_TRUE(QFile::copy(renamed, kept));
    // The parent finds the copy through this line.
    std::printf("RECORDED %s\n", qPrintable(kept));

    // The row is looked up again after the rename rather than reusing row.
    chooseFromMenu(studio.screen->library()->rows().first(), QStringLiteral("delete"));
    auto* confirm = visibleDialog<app::ConfirmDialog>(studio.session.window);
    ASSERT_NE(confirm, nullptr);
    confirm->findChild<QPushButton*>(QStringLiteral("confirmAccept"))->click();
    ASSERT_TRUE(waitUntil([&]() { return snackText(*studio.screen) == QStringLiteral("Deleted \"take 1.wav\""); }, 5000))
        << snackText(*studio.screen).toStdString();
    EXPECT_FALSE(QFileInfo::exists(renamed));
    EXPECT_TRUE(waitUntil([&]() { return studio.screen->library()->rows().isEmpty(); }));

    // The Radio card records and stops the same way, and its count opens this page.
    ASSERT_TRUE(studio.showRadio());
    // The card is found by its object name once the Radio page shows.
    auto* card = studio.session.find<app::RecordingControlCard>(QStringLiteral("recordingControlCard"));
    ASSERT_NE(card, nullptr);
    card->recordButton()->click();
    ASSERT_TRUE(waitUntil([&]() { return recording.state().isRecording; }, 5000));
    // Waits for one elapsed second before checking that the button reads Stop.
    ASSERT_TRUE(waitUntil([&]() { return recording.state().elapsedSeconds >= 1; }, 5000));
    EXPECT_EQ(card->recordButton()->text(), QStringLiteral("Stop"));
    card->recordButton()->click();
    // The count button shows only once there is a saved file, which this recording makes.
    ASSERT_TRUE(waitUntil([&]() { return !recording.state().isRecording && card->countButton()->isVisible(); }, 5000));
    card->countButton()->click();
    // Clicking the count selects the record destination and shows the recordings page.
    EXPECT_EQ(studio.shell()->selected(), app::NavId::record);
    ASSERT_NE(studio.shell()->shownScreen(), nullptr);
    EXPECT_EQ(studio.shell()->shownScreen()->objectName(), QStringLiteral("recordingsScreen"));
}

// The daemon's capture streams, one line each.
QString sourceOutputs()
{
    // pactl prints one line per capture stream; once trimmed, an empty string means there is none.
    return runText(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")})
        .trimmed();
}

// The Main window must hold a capture stream while it exists and release it within 1 s of being
// deleted.
TEST(RecordingsStudioChild, DISABLED_ShellMicrophone)
{
    Studio studio;
    ASSERT_TRUE(studio.open()) << studio.session.error.toStdString();
    ASSERT_TRUE(waitUntil([]() { return !sourceOutputs().isEmpty(); }, 10000)) << "no capture while the Main window exists";
    auto& camera = studio.session.find<app::AppRoot>(QString())->providers().read<app::LocalCameraViewModel>();
    // Turning the local camera role off removes the Main window's shell.
    app::launch(camera.setRole(app::LocalCameraRole::off));
    // Without a running event loop here, the page the gate let go of is deleted by hand.
    ASSERT_TRUE(waitUntil([&]() {
        // Deferred deletes are otherwise run by an event loop; sending them here lets the shell
        // actually go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return studio.shell() == nullptr;
    }, 5000));
    // Started once the shell is gone, so the printed time runs from its deletion to the end of
    // capture.
    QElapsedTimer sinceGone;
    sinceGone.start();
    EXPECT_TRUE(waitUntil([]() { return sourceOutputs().isEmpty(); }, 1000)) << sourceOutputs().toStdString();
    std::printf("capture ended %lld ms after the Main window went\n", static_cast<long long>(sinceGone.elapsed()));
}

// Thai walk through: the record destination's label and selection, the meter, screenshots at 820
// and 819 px, idle and recording, and the Radio card scrolled into view.
TEST(RecordingsStudioChild, DISABLED_ThaiSession)
{
    QProcess player;
    player.start(QStringLiteral("paplay"), {QStringLiteral("--device=mic"), qEnvironmentVariable("TONE_WAV")});
    ASSERT_TRUE(player.waitForStarted(5000));
    Studio studio;
    ASSERT_TRUE(studio.open()) << studio.session.error.toStdString();
    auto& recording = studio.session.find<app::AppRoot>(QString())->providers().read<app::RecordingViewModel>();
    ASSERT_TRUE(studio.showRecordings());
    EXPECT_EQ(studio.shell()->pane()->item(app::NavId::record)->label(), QStringLiteral("ไฟล์อัดเสียง"));
    EXPECT_TRUE(studio.shell()->pane()->item(app::NavId::record)->isSelected());
    auto* console = studio.screen->consoleCard();
    ASSERT_TRUE(waitUntil([&]() { return console->meter()->chipText() == QStringLiteral("มีสัญญาณ"); }, 15000));
    studio.pageWidth(820);
    ASSERT_TRUE(studio.session.screenshot(QStringLiteral("recordings-820-idle-th.png")));
    studio.pageWidth(819);
    ASSERT_TRUE(studio.session.screenshot(QStringLiteral("recordings-819-idle-th.png")));
    console->recordButton()->click();
    ASSERT_TRUE(waitUntil([&]() { return recording.state().elapsedSeconds >= 2; }, 8000));
    ASSERT_TRUE(studio.session.screenshot(QStringLiteral("recordings-819-recording-th.png")));
    studio.pageWidth(820);
    ASSERT_TRUE(studio.session.screenshot(QStringLiteral("recordings-820-recording-th.png")));
    console->recordButton()->click();
    ASSERT_TRUE(waitUntil([&]() { return !recording.state().isRecording; }, 5000));
    ASSERT_TRUE(studio.showRadio());
    auto* card = studio.session.find<app::RecordingControlCard>(QStringLiteral("recordingControlCard"));
    ASSERT_NE(card, nullptr);
    // The window is repainted and the count button waited for, so the screenshot shows the count.
    card->window()->update();
    waitUntil([&]() { return card->countButton()->isVisible(); });
    // The Radio page scrolled to the card.
    for (auto* scroll = card->parentWidget(); scroll != nullptr; scroll = scroll->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(scroll)) {
            area->ensureWidgetVisible(card);
            break;
        }
    }
    ASSERT_TRUE(studio.session.screenshot(QStringLiteral("radio-recorder-card-th.png")));
    player.kill();
    player.waitForFinished();
}

// The parent made Recordings a file, so pressing Start cannot create the recording.
TEST(RecordingsStudioChild, DISABLED_RefusedStart)
{
    Studio studio;
    ASSERT_TRUE(studio.open()) << studio.session.error.toStdString();
    auto& recording = studio.session.find<app::AppRoot>(QString())->providers().read<app::RecordingViewModel>();
    ASSERT_TRUE(studio.showRecordings());
    // The preview must run before Start, so the checks after the refusal show that it kept
    // running.
    ASSERT_TRUE(waitUntil([&]() { return app::AudioBridge::instance().isMicPreviewActive(); }, 5000));
    studio.screen->consoleCard()->recordButton()->click();
    const QString hint = QStringLiteral("Could not start recording. Check that the Recordings folder can be written and the "
                                        "microphone is free, then try again.");
    ASSERT_TRUE(waitUntil([&]() { return snackText(*studio.screen) == hint; }, 5000)) << snackText(*studio.screen).toStdString();
    // Waits a second longer than a standard snack lasts.
    pumpEvents(app::SnackMessage::kStandardDurationMs + 1000);
    EXPECT_EQ(snackText(*studio.screen), hint) << "it stays until dismissed";
    EXPECT_FALSE(recording.state().isRecording);
    EXPECT_TRUE(app::AudioBridge::instance().isMicPreviewActive());
    EXPECT_FALSE(app::AudioBridge::instance().isMicPreviewSuspended());
    ASSERT_TRUE(studio.session.screenshot(QStringLiteral("recordings-refused-start-en.png")));
}

// Runs on the 64 KiB tmpfs the parent mounted: recording starts, a write fails, and the page must
// show one error and return to idle.
TEST(RecordingsStudioChild, DISABLED_FullDisk)
{
    QProcess player;
    player.start(QStringLiteral("paplay"), {QStringLiteral("--device=mic"), qEnvironmentVariable("TONE_WAV")});
    ASSERT_TRUE(player.waitForStarted(5000));
    Studio studio;
    ASSERT_TRUE(studio.open()) << studio.session.error.toStdString();
    auto& recording = studio.session.find<app::AppRoot>(QString())->providers().read<app::RecordingViewModel>();
    ASSERT_TRUE(studio.showRecordings());
    studio.screen->consoleCard()->recordButton()->click();
    // Only the start of the message is matched, so the host's error text after it may vary.
    ASSERT_TRUE(waitUntil([&]() { return snackText(*studio.screen).startsWith(QStringLiteral("Recording write failed")); }, 15000))
        << snackText(*studio.screen).toStdString();
    ASSERT_TRUE(waitUntil([&]() { return !recording.state().isRecording; }, 5000));
    // lastError is cleared once shown, so the message does not come back.
    EXPECT_EQ(recording.state().lastError, std::nullopt) << "shown once, then cleared";
    // Counts the visible snack bars in the window; the error must show exactly once.
    int bars = 0;
    for (auto* bar : studio.screen->window()->findChildren<app::SnackBar*>())
        bars += bar->isVisible() ? 1 : 0;
    EXPECT_EQ(bars, 1);
    // The console's button and elapsed label are back to their idle text.
    EXPECT_EQ(studio.screen->consoleCard()->recordButton()->text(), QStringLiteral("Start recording"));
    EXPECT_EQ(studio.screen->consoleCard()->elapsedLabel()->text(), QStringLiteral("0:00"));
    // The meter comes back: the preview this page suspended runs again.
    EXPECT_TRUE(waitUntil([&]() { return app::AudioBridge::instance().isMicPreviewActive() &&
                                         !app::AudioBridge::instance().isMicPreviewSuspended(); }, 5000));
    EXPECT_TRUE(waitUntil([&]() { return studio.screen->consoleCard()->meter()->chipText() == QStringLiteral("SIGNAL"); }, 10000));
    ASSERT_TRUE(studio.session.screenshot(QStringLiteral("recordings-full-disk-en.png")));
    player.kill();
    player.waitForFinished();
}

// A file manager on the session bus that prints the items it is asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public slots:
    // Prints the URIs on one line after SHOWN and flushes at once. stdout to a pipe is buffered,
    // and the Substitutes scenario reads it while this process keeps running.
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        std::printf("SHOWN %s\n", qPrintable(uris.join(QLatin1Char(' '))));
        std::fflush(stdout);
    }
};

// Runs as a separate process started by Substitutes. It takes the file manager's name on the
// session bus, prints READY once it holds it, then serves calls for 60 s unless killed.
TEST(RecordingsStudioChild, DISABLED_FakeFileManager)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    FakeFileManager manager;
    // ExportAllSlots makes ShowItems callable on this path before the name is taken.
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    // Flushed so the process that started this sees READY while it keeps running.
    std::printf("READY\n");
    std::fflush(stdout);
    pumpEvents(60000);
}

// Needs the parent's private bus and scripts. It checks share without and with a file manager on
// the bus, then the sound settings launcher.
TEST(RecordingsStudioChild, DISABLED_Substitutes)
{
    // runChild put the script folder first on PATH, so the first entry is where the .args files
    // appear.
    const QString stubs = qEnvironmentVariable("PATH").section(QLatin1Char(':'), 0, 0);
    Studio studio;
    ASSERT_TRUE(studio.open()) << studio.session.error.toStdString();
    auto& recording = studio.session.find<app::AppRoot>(QString())->providers().read<app::RecordingViewModel>();
    ASSERT_TRUE(studio.showRecordings());
    ASSERT_TRUE(waitUntil([&]() { return studio.screen->library()->rows().size() == 1; }, 5000));
    const QString path = QString::fromStdString(studio.screen->library()->rows().first()->values().file.filePath);
    // The clipboard is expected to hold the file's fully encoded file URI.
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);

    // No file manager on the bus: the folder opens instead.
    chooseFromMenu(studio.screen->library()->rows().first(), QStringLiteral("share"));
    ASSERT_TRUE(waitUntil([&]() { return !snackText(*studio.screen).isEmpty(); }, 8000));
    EXPECT_EQ(snackText(*studio.screen), QStringLiteral("Opened its folder; its location is on the clipboard."));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), uri);
    QFile opened(stubs + QStringLiteral("/xdg-open.args"));
    // xdg-open gets the folder's file URL, written as one line in its .args file.
    ASSERT_TRUE(waitUntil([&]() { return opened.exists(); }, 5000));
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(opened.readAll()).trimmed(), QUrl::fromLocalFile(QFileInfo(path).absolutePath()).toString());
    // Cleared so the next share's snack is the one waited for.
    app::SnackMessenger::of(studio.screen)->clear();

    // With one, it is asked to show the file.
    QProcess manager;
    // The same executable, started with only the file manager scenario, so the name is on the bus
    // for this part.
    manager.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                            QStringLiteral("--gtest_filter=RecordingsStudioChild.DISABLED_FakeFileManager")});
    QByteArray heard;
    // Output is gathered across polls, since READY may come in pieces.
    ASSERT_TRUE(waitUntil([&]() {
        heard += manager.readAllStandardOutput();
        return heard.contains("READY");
    }, 10000)) << heard.toStdString();
    // Emptied so the check below shows that this share set the clipboard again.
    QGuiApplication::clipboard()->clear();
    chooseFromMenu(studio.screen->library()->rows().first(), QStringLiteral("share"));
    ASSERT_TRUE(waitUntil([&]() { return !snackText(*studio.screen).isEmpty(); }, 8000));
    EXPECT_EQ(snackText(*studio.screen), QStringLiteral("Shown in the file manager; its location is on the clipboard."));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), uri);
    ASSERT_TRUE(waitUntil([&]() {
        heard += manager.readAllStandardOutput();
        return heard.contains("SHOWN");
    }, 5000));
    // The file manager was asked for the file itself, by its encoded URI.
    EXPECT_TRUE(heard.contains(("SHOWN " + uri).toUtf8())) << heard.toStdString();
    // Killing it takes its name off the bus.
    manager.kill();
    manager.waitForFinished();

    // The sound settings: the first one installed starts; with none, the page says where to look.
    EXPECT_TRUE(recording.openPermissionSettings());
    EXPECT_TRUE(waitUntil([&]() { return QFile::exists(stubs + QStringLiteral("/pavucontrol.args")); }, 5000));
    // With no settings program on PATH, it must return false.
    qputenv("PATH", "/nonexistent");
    EXPECT_FALSE(recording.openPermissionSettings());
}

}  // namespace
}  // namespace vlm::test

#include "recordings_studio_test.moc"

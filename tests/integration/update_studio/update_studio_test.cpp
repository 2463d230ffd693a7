/*
 * Integration tests for the studio's update flow. Each parent TEST_F prepares a temporary home and
 * a loopback-served manifest published with publishUpdate. It then starts one UpdateStudioChild
 * scenario in a child process through runChild and checks what the child left behind: stored
 * preferences, the served request log, installer and opener logs, the recording and the RTMP
 * capture. Child scenarios drive the real window through Studio, which starts a StudioSession,
 * finds the AppRoot and reads view models from its providers. Parent and child share state only
 * through the home folder, the served folder and environment variables, so a test that runs
 * several children in order carries saved preferences from one run into the next.
 */
#include "app/widget_input.h"
#include "app/widget_lookup.h"
#include "integration/playlist_screen/studio_session.h"
#include "platform/preferences.h"
#include "support/child_test_run.h"
#include "support/finish_task.h"
#include "support/rtmp_server.h"
#include "support/studio_start.h"
#include "support/update_manifest.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/recording_view_model.h"
#include "views/app_root.h"
#include "views/screens/settings/settings_screen.h"
#include "views/shell/desktop_shell.h"
#include "views/update/desktop_update_prompt.h"
#include "views/update/self_update_dialog.h"
#include "views/update/update_banner.h"
#include "views/update/update_prompt_dialog.h"
#include "views/update/update_result_dialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

using app::testing::clickWidget;
using app::testing::pressKey;
using app::testing::visibleChild;

// Passed from the test to the studio it starts.
const QString kRtmpUrlVariable = QStringLiteral("VELMORANT_TEST_RTMP_URL");
const QString kInstallerLogVariable = QStringLiteral("VELMORANT_TEST_INSTALLER_LOG");
// Lets the child rewrite the served manifest in place, as ArchiveAndOpenDownload does for its
// second check.
const QString kServedFolderVariable = QStringLiteral("VELMORANT_TEST_SERVED_FOLDER");
// Both sides use this key: goLiveAndRecord and BannerWhileLive stream under it, and the parent
// finds nginx's capture with rtmp.recordingPath(kStreamKey), so the two must agree.
const QString kStreamKey = QStringLiteral("handover");

// The update scenarios run in child processes on a private X server, as the studio runs for
// a user (see runChildTest), against a manifest served on loopback.
class UpdateStudio : public ::testing::Test {
protected:
    // Each test gets a fresh home with a Documents folder, where the parent later looks for
    // Documents/Recordings. A served folder that failed to start stops the test before any child
    // runs.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        ASSERT_TRUE(served.error().isEmpty()) << served.error().toStdString();
    }

    // Runs one child scenario by its full test name with this home and language, pointing the
    // studio's manifest URL at the served manifest.json. XDG_DOCUMENTS_DIR is removed so an
    // inherited value cannot steer the child's documents outside this home. The caller's adjust
    // runs last, so it can override any of these, as MissingEndpoint does by emptying the manifest
    // URL.
    void runChild(const QString& scenario, const QString& language,
                  const std::function<void(QProcessEnvironment&)>& adjust = {})
    {
        QString output;
        const int code = runChildTest({.filter = QStringLiteral("UpdateStudioChild.DISABLED_") + scenario,
                                       .home = home.path(),
                                       .language = language,
                                       .adjust =
                                           [&](QProcessEnvironment& environment) {
                                               environment.insert(QStringLiteral("VELMORANT_UPDATE_MANIFEST_URL"),
                                                                  served.url(QStringLiteral("manifest.json")));
                                               environment.insert(kServedFolderVariable, served.path({}));
                                               environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
                                               if (adjust)
                                                   adjust(environment);
                                           }},
                                      &output);
        EXPECT_EQ(code, 0) << scenario.toStdString() << "\n" << output.toStdString();
        // A gtest filter that matches no test still exits 0, so the single-pass line is required
        // as well as the exit code.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }

    // Reads what the child saved under the home's .config. A missing file gives an empty object.
    // Malformed text parses, with exceptions off, to a discarded value whose find yields end, so
    // skippedVersion reports <absent> in both cases.
    nlohmann::json storedPreferences() const
    {
        QFile file(home.filePath(QStringLiteral(".config/preferences.json")));
        if (!file.open(QIODevice::ReadOnly))
            return nlohmann::json::object();
        return nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    }

    // The key is looked up with its dot as part of one flat name, not as a nested path. A present
    // but non-string value also reads as <absent>.
    std::string skippedVersion() const
    {
        const auto stored = storedPreferences();
        const auto found = stored.find("windows_update.skipped_version");
        return found != stored.end() && found->is_string() ? found->get<std::string>() : "<absent>";
    }

    // Counts manifest fetches across every child run of the current test, because the served
    // folder lives as long as the fixture.
    int manifestRequests()
    {
        return static_cast<int>(served.requests().filter(QStringLiteral("GET /manifest.json")).size());
    }

    // A program first on PATH that logs its arguments, one per line, in place of xdg-open.
    QString stubXdgOpen(QProcessEnvironment& environment)
    {
        // The stub sits inside the temporary home and appends each argument on its own line to the
        // file named by XDG_OPEN_LOG.
        const QString folder = home.filePath(QStringLiteral("stub-bin"));
        QDir().mkpath(folder);
        QFile script(folder + QStringLiteral("/xdg-open"));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$XDG_OPEN_LOG\"\n");
        script.close();
        // Owner-only permissions that include execute, which the shell needs to run it as
        // xdg-open.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString log = home.filePath(QStringLiteral("xdg-open.log"));
        environment.insert(QStringLiteral("XDG_OPEN_LOG"), log);
        // Prepended so the stub is found before any real xdg-open on the inherited PATH.
        environment.insert(QStringLiteral("PATH"), folder + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        // Removed so a browser named there is not picked instead of the stub.
        environment.remove(QStringLiteral("BROWSER"));
        return log;
    }

    QTemporaryDir home;
    ServedFolder served;
};

// Returns an empty string when the file cannot be opened, so a missing log compares as empty.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Three runs share one home. Later stores 1.6.0 as skipped. The next run stays silent for that
// version but still checks. Publishing 1.6.1 brings the prompt back, in Thai and with notes, and
// Escape then skips the new version.
TEST_F(UpdateStudio, PromptLaterRestartAndANewerVersion)
{
    ASSERT_TRUE(publishUpdate(served, {.version = QStringLiteral("1.6.0")}));
    runChild(QStringLiteral("PromptAndLater"), QStringLiteral("en"));
    EXPECT_EQ(skippedVersion(), "1.6.0");

    runChild(QStringLiteral("Silent"), QStringLiteral("en"));
    // Worked count: one automatic check in PromptAndLater, plus one automatic and one manual check
    // in Silent, gives 3. The Thai run comes after this line.
    EXPECT_EQ(manifestRequests(), 3) << "each run checked; the manual check once more";
    // Later on the manual prompt leaves the stored version unchanged at 1.6.0.
    EXPECT_EQ(skippedVersion(), "1.6.0");

    ASSERT_TRUE(publishUpdate(served, {.version = QStringLiteral("1.6.1"), .notes = QStringLiteral("แก้ไขเสียงขาด")}));
    runChild(QStringLiteral("PromptsAgainInThai"), QStringLiteral("th"));
    EXPECT_EQ(skippedVersion(), "1.6.1");
}

// A channel goes live before the role choice, so the update shows as a banner rather than a prompt
// dialog. Its Later button then stores the version.
TEST_F(UpdateStudio, ABannerWhileLive)
{
    RtmpServer rtmp;
    ASSERT_TRUE(rtmp.isRunning()) << rtmp.error().toStdString();
    ASSERT_TRUE(publishUpdate(served, {.version = QStringLiteral("1.6.0")}));
    runChild(QStringLiteral("BannerWhileLive"), QStringLiteral("en"), [&](QProcessEnvironment& environment) {
        environment.insert(kRtmpUrlVariable, QString::fromStdString(rtmp.serverUrl()));
    });
    EXPECT_EQ(skippedVersion(), "1.6.0");
}

TEST_F(UpdateStudio, HandOverEndsRecordingAndBroadcastCleanlyThenStartsTheInstaller)
{
    RtmpServer rtmp;
    ASSERT_TRUE(rtmp.isRunning()) << rtmp.error().toStdString();
    const QString installerLog = home.filePath(QStringLiteral("installer.log"));
    // It logs where it runs from, its own mode, and whether the change made just before the
    // update was already saved when it started (the studio quits only after it).
    const QByteArray installer =
        "#!/bin/sh\nprintf '%s %s %s %s\\n' \"$0\" \"$(stat -c %a \"$0\")\" \"$(pwd)\" "
        "\"$(grep -c 'Changed just before' \"$VELMORANT_CONFIG_DIR/preferences.json\")\" >> \"$VELMORANT_TEST_INSTALLER_LOG\"\n";
    ASSERT_TRUE(publishUpdate(served, {.version = QStringLiteral("1.6.0"), .installer = installer}));
    runChild(QStringLiteral("HandOver"), QStringLiteral("en"), [&](QProcessEnvironment& environment) {
        environment.insert(kRtmpUrlVariable, QString::fromStdString(rtmp.serverUrl()));
        environment.insert(kInstallerLogVariable, installerLog);
    });

    // runChild has returned, but the installer the child started is a separate process that may
    // not have written yet, so up to 10 s is allowed.
    ASSERT_TRUE(waitUntil([&]() { return QFileInfo::exists(installerLog); }, 10000));
    const QStringList logged = readAll(installerLog).trimmed().split(QLatin1Char(' '));
    // Four space-separated fields: script path, octal mode, working directory and matching-line
    // count. For example, "<dir>/VELMORANT-1.6.0.AppImage 700 <dir> 1" means it was saved as an
    // AppImage, owner-only and executable, run from its own folder, after the save.
    ASSERT_EQ(logged.size(), 4) << readAll(installerLog).toStdString();
    const QFileInfo ran(logged[0]);
    EXPECT_EQ(ran.fileName(), QStringLiteral("VELMORANT-1.6.0.AppImage"));
    EXPECT_EQ(logged[1], QStringLiteral("700"));
    EXPECT_EQ(logged[2], ran.absolutePath());
    EXPECT_EQ(logged[3], QStringLiteral("1")) << "saves are flushed before the installer starts";
    const QFileInfo folder(ran.absolutePath());
    // The download folder must be a subfolder, not the shared temp directory itself, with no group
    // or other permission bits.
    EXPECT_NE(folder.absoluteFilePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    QDir(folder.absoluteFilePath()).removeRecursively();

    // The recording was finished: its header holds the length of what was written.
    const QFileInfoList recordings = QDir(home.filePath(QStringLiteral("Documents/Recordings")))
                                         .entryInfoList({QStringLiteral("*.wav")}, QDir::Files);
    // One WAV, because the scenario started the recorder once.
    ASSERT_EQ(recordings.size(), 1);
    QProcess soxi;
    soxi.start(QStringLiteral("soxi"), {QStringLiteral("-s"), recordings[0].absoluteFilePath()});
    ASSERT_TRUE(soxi.waitForFinished(10000));
    const qint64 samples = soxi.readAllStandardOutput().trimmed().toLongLong();
    // soxi -s prints the count of sample frames. 48000 is one second's worth at 48 kHz.
    EXPECT_GT(samples, 48000) << "at least a second was recorded";
    QFile wav(recordings[0].absoluteFilePath());
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray bytes = wav.readAll();
    const qsizetype data = bytes.indexOf("data");
    ASSERT_GT(data, 0);
    // The payload starts after the "data" tag and its 4-byte size field, hence +8. With 16-bit
    // stereo, each frame is 4 bytes, so 96000 frames must leave 384000 bytes. A header not
    // rewritten when the recording finished would disagree with the bytes on disk.
    const qint64 payload = bytes.size() - (data + 8);
    EXPECT_EQ(samples * 4, payload) << "16-bit stereo frames after the header";

    // nginx saw the stream end cleanly.
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                              QStringLiteral("format=duration"), QStringLiteral("-of"),
                                              QStringLiteral("csv=p=0"), rtmp.recordingPath(kStreamKey)});
    ASSERT_TRUE(ffprobe.waitForFinished(10000));
    EXPECT_EQ(ffprobe.exitCode(), 0);
    // Any stderr output from ffprobe, even with exit code 0, counts as a damaged capture.
    EXPECT_EQ(ffprobe.readAllStandardError(), QByteArray());
    EXPECT_GT(ffprobe.readAllStandardOutput().trimmed().toDouble(), 1.0);

    // The change made just before the update is on disk.
    const auto stored = storedPreferences();
    ASSERT_TRUE(stored.contains("broadcast.channels"));
    // The channel settings are stored as one string, so a substring search finds the stream name
    // set in HandOver.
    EXPECT_NE(stored["broadcast.channels"].get<std::string>().find("Changed just before"), std::string::npos);
}

// The installer is published as a .tar.gz. It must be downloaded but never executed, and the
// stubbed opener must receive only the archive's http address, not the local-file address the
// child offers later.
TEST_F(UpdateStudio, AnArchiveIsVerifiedButNotRunAndOnlyWebAddressesOpen)
{
    RtmpServer rtmp;
    ASSERT_TRUE(rtmp.isRunning()) << rtmp.error().toStdString();
    ASSERT_TRUE(publishUpdate(served, {.version = QStringLiteral("1.6.0"),
                                       .installer = QByteArray("#!/bin/sh\ntouch \"$HOME/archive-ran\"\n"),
                                       .installerName = QStringLiteral("VELMORANT-1.6.0.tar.gz")}));
    QString openLog;
    runChild(QStringLiteral("ArchiveAndOpenDownload"), QStringLiteral("en"), [&](QProcessEnvironment& environment) {
        environment.insert(kRtmpUrlVariable, QString::fromStdString(rtmp.serverUrl()));
        openLog = stubXdgOpen(environment);
    });
    // The served log shows the archive was actually fetched.
    EXPECT_TRUE(served.requests().contains(QStringLiteral("GET /VELMORANT-1.6.0.tar.gz HTTP/1.1")));
    // The script would create this file if anything executed it.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("archive-ran"))));
    // The archive's address exactly, and nothing for the file address offered afterwards.
    EXPECT_EQ(readAll(openLog), served.url(QStringLiteral("VELMORANT-1.6.0.tar.gz")) + QLatin1Char('\n'));
}

// With the manifest URL emptied, neither the automatic nor the manual check reaches the server.
// The child checks the Thai message instead.
TEST_F(UpdateStudio, WithoutAnAddressTheAutomaticCheckIsSilentAndTheManualOneSaysSo)
{
    runChild(QStringLiteral("MissingEndpoint"), QStringLiteral("th"), [](QProcessEnvironment& environment) {
        environment.insert(QStringLiteral("VELMORANT_UPDATE_MANIFEST_URL"), QString());
    });
    EXPECT_EQ(manifestRequests(), 0);
}

// --- The scenarios, run only inside the child process. ---

struct Studio {
    StudioSession session;
    // Set by start. read and skipped dereference it, so they need a successful start first.
    app::AppRoot* root = nullptr;

    // Up to the role choice: the view models exist, the shell does not.
    bool start()
    {
        // A session that failed to come up leaves its reason in session.error, which every
        // scenario prints on failure.
        if (!session.isReady())
            return false;
        if (!session.window.isVisible())
            session.window.show();
        // The view models are reached through this root's providers, so start fails when it is not
        // found.
        root = session.find<app::AppRoot>(QString());
        return root != nullptr;
    }

    // Every scenario asserts an empty result, treating any text as the reason the choice failed.
    QString chooseMain() { return chooseMainRole(session.window); }

    template <class T>
    T& read()
    {
        return root->providers().read<T>();
    }

    // Reads from the running studio's Preferences rather than the file on disk, and returns the
    // same <absent> marker as the parent's skippedVersion.
    QString skipped() { return read<app::Preferences>().getString(app::kSkippedVersionKey, QStringLiteral("<absent>")); }

    // Polls for a visible widget of type T under the window. Returns null when none appears in
    // time, which callers assert against.
    template <class T>
    T* waitFor(int timeoutMs = 5000)
    {
        T* found = nullptr;
        waitUntil([&]() { return (found = visibleChild<T>(&session.window)) != nullptr; }, timeoutMs);
        return found;
    }

    // The first channel live on the test's RTMP server, and the recorder running.
    bool goLiveAndRecord()
    {
        auto& broadcast = read<app::BroadcastViewModel>();
        broadcast.setServerUrl(qEnvironmentVariable("VELMORANT_TEST_RTMP_URL"));
        broadcast.setStreamKey(kStreamKey);
        finish(broadcast.startAllChannels(), 20000);
        // The live count is polled as well, because the start call having finished is not taken to
        // mean a channel is live.
        if (!waitUntil([&]() { return broadcast.state().liveCount() > 0; }, 20000))
            return false;
        auto& recording = read<app::RecordingViewModel>();
        finish(recording.toggle(), 10000);
        // Two elapsed seconds make sure the WAV and the stream each hold over a second of data,
        // which the parent checks with soxi and ffprobe.
        return waitUntil([&]() { return recording.state().isRecording && recording.state().elapsedSeconds >= 2; },
                         10000);
    }

    QString line(QWidget* dialog, const char* name)
    {
        auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    void pressButton(QWidget* dialog, const char* name)
    {
        auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
        // An ASSERT in a void helper only returns from the helper, so the test goes on after a
        // missing button but is already marked failed.
        ASSERT_NE(button, nullptr) << name;
        clickWidget(button);
    }
};

TEST(UpdateStudioChild, DISABLED_PromptAndLater)
{
    Studio studio;
    ASSERT_TRUE(studio.start()) << studio.session.error.toStdString();
    ASSERT_EQ(studio.chooseMain(), QString());
    QElapsedTimer sinceMain;
    sinceMain.start();
    // Timed from the role choice: the automatic check must put its prompt up within 3 s.
    auto* prompt = studio.waitFor<app::UpdatePromptDialog>(3000);
    ASSERT_NE(prompt, nullptr) << "no prompt within 3 s of Main";
    EXPECT_LE(sinceMain.elapsed(), 3000);
    EXPECT_EQ(studio.line(prompt, "updateCurrentVersion"), QStringLiteral("Current version: 1.5.7+38"));
    EXPECT_EQ(studio.line(prompt, "updateLatestVersion"), QStringLiteral("Latest version: 1.6.0"));
    // The published 1.6.0 has no notes, so no notes line is built.
    EXPECT_EQ(prompt->notesLine(), nullptr);
    EXPECT_TRUE(studio.session.screenshot(QStringLiteral("update_prompt_en.png")));
    // Nothing is stored until the user makes a choice.
    EXPECT_EQ(studio.skipped(), QStringLiteral("<absent>"));
    studio.pressButton(prompt, "updateLater");
    // Polled, since the choice may be applied only after the click returns.
    ASSERT_TRUE(waitUntil([&]() { return studio.skipped() == QStringLiteral("1.6.0"); }));
}

TEST(UpdateStudioChild, DISABLED_Silent)
{
    Studio studio;
    ASSERT_TRUE(studio.start()) << studio.session.error.toStdString();
    ASSERT_EQ(studio.chooseMain(), QString());
    // Three quiet seconds with no dialog show that the stored 1.6.0 suppresses the automatic
    // prompt.
    pumpEvents(3000);
    EXPECT_EQ(visibleChild<QDialog>(&studio.session.window), nullptr);

    // The manual check still offers the declined version.
    auto* settings = qobject_cast<app::SettingsScreen*>(showDestination(studio.session.window, app::NavId::settings));
    ASSERT_NE(settings, nullptr);
    auto* row = settings->findChild<QWidget*>(QStringLiteral("updateCheckRow"));
    ASSERT_NE(row, nullptr);
    clickWidget(row);
    auto* prompt = studio.waitFor<app::UpdatePromptDialog>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(studio.line(prompt, "updateLatestVersion"), QStringLiteral("Latest version: 1.6.0"));
    studio.pressButton(prompt, "updateLater");
    // Lets the Later click take effect before the child exits.
    pumpEvents(200);
}

TEST(UpdateStudioChild, DISABLED_PromptsAgainInThai)
{
    Studio studio;
    ASSERT_TRUE(studio.start()) << studio.session.error.toStdString();
    ASSERT_EQ(studio.chooseMain(), QString());
    auto* prompt = studio.waitFor<app::UpdatePromptDialog>(3000);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("มีอัปเดตใหม่"));
    EXPECT_EQ(studio.line(prompt, "updateCurrentVersion"), QStringLiteral("เวอร์ชันปัจจุบัน: 1.5.7+38"));
    EXPECT_EQ(studio.line(prompt, "updateLatestVersion"), QStringLiteral("เวอร์ชันล่าสุด: 1.6.1"));
    EXPECT_EQ(studio.line(prompt, "updateNotes"), QStringLiteral("รายละเอียด: แก้ไขเสียงขาด"));
    EXPECT_TRUE(studio.session.screenshot(QStringLiteral("update_prompt_th.png")));
    // Escape counts as declining and stores 1.6.1, just like Later.
    pressKey(prompt, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&]() { return studio.skipped() == QStringLiteral("1.6.1"); }));
}

TEST(UpdateStudioChild, DISABLED_BannerWhileLive)
{
    Studio studio;
    ASSERT_TRUE(studio.start()) << studio.session.error.toStdString();
    auto& broadcast = studio.read<app::BroadcastViewModel>();
    broadcast.setServerUrl(qEnvironmentVariable("VELMORANT_TEST_RTMP_URL"));
    broadcast.setStreamKey(kStreamKey);
    // Live before the role choice, so a broadcast is already running when the update check runs.
    finish(broadcast.startAllChannels(), 20000);
    ASSERT_TRUE(waitUntil([&]() { return broadcast.state().liveCount() > 0; }, 20000));
    ASSERT_EQ(studio.chooseMain(), QString());

    auto* banner = studio.waitFor<app::UpdateBanner>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->message()->text(), QStringLiteral("Version 1.6.0 is available."));
    EXPECT_EQ(visibleChild<QDialog>(&studio.session.window), nullptr);
    EXPECT_TRUE(studio.session.screenshot(QStringLiteral("update_banner_en.png")));
    // Left open, it records nothing.
    pumpEvents(1000);
    EXPECT_EQ(studio.skipped(), QStringLiteral("<absent>"));
    clickWidget(banner->laterButton());
    // Checked right after the click, without polling, so the banner's Later must store the version
    // synchronously.
    EXPECT_EQ(studio.skipped(), QStringLiteral("1.6.0"));
    EXPECT_TRUE(waitUntil([&]() { return visibleChild<app::UpdateBanner>(&studio.session.window) == nullptr; }));
    // Ends the broadcast before the child exits, so the capture is closed.
    finish(broadcast.stopAllChannels(), 20000);
}

TEST(UpdateStudioChild, DISABLED_HandOver)
{
    Studio studio;
    ASSERT_TRUE(studio.start()) << studio.session.error.toStdString();
    ASSERT_EQ(studio.chooseMain(), QString());
    auto* prompt = studio.waitFor<app::UpdatePromptDialog>(3000);
    ASSERT_NE(prompt, nullptr);
    // Live and recording before Update now, so the hand-over has to end both.
    ASSERT_TRUE(studio.goLiveAndRecord());
    // A debounced save, still pending when the update starts.
    studio.read<app::BroadcastViewModel>().setStreamName(QStringLiteral("Changed just before"));
    // Pressed while that save is still pending. The parent's installer log shows whether it was
    // flushed first.
    studio.pressButton(prompt, "updateNow");

    auto* dialog = studio.waitFor<app::SelfUpdateDialog>();
    ASSERT_NE(dialog, nullptr);
    // The QPointer turns null if the dialog is destroyed while the loop runs, so the sampler
    // checks it before every read.
    QPointer<app::SelfUpdateDialog> watched(dialog);
    double highest = 0;
    QStringList titles;
    QTimer watch;
    // Every millisecond, keeps the highest progress seen and appends the title whenever it differs
    // from the last one recorded.
    QObject::connect(&watch, &QTimer::timeout, [&]() {
        if (!watched)
            return;
        highest = std::max(highest, watched->progress());
        if (titles.isEmpty() || titles.last() != watched->titleLabel()->text())
            titles.append(watched->titleLabel()->text());
    });
    watch.start(1);
    // If nothing ends the loop within a minute, exit code 99 makes the code check fail instead of
    // hanging.
    QTimer::singleShot(60000, []() { QCoreApplication::exit(99); });
    // The hand-over ends the event loop the way the studio's own ends.
    const int code = QApplication::exec();
    watch.stop();
    EXPECT_EQ(code, 0);
    EXPECT_DOUBLE_EQ(highest, 1.0);
    // A loaded machine may finish the loopback download before the first sample, so the
    // samples are checked as an ordered part of the two stages, ending on the second.
    const QStringList stages{QStringLiteral("Downloading update…"), QStringLiteral("Installing…")};
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last(), stages.last());
    // For example, ["Installing…"] matches the last one stage and ["Downloading update…",
    // "Installing…"] matches both. Any other order or text fails.
    EXPECT_EQ(titles, stages.mid(stages.size() - titles.size())) << titles.join(QStringLiteral(" | ")).toStdString();
    // The dialog must still exist after the loop ends, so its error can be read.
    ASSERT_TRUE(watched);
    EXPECT_FALSE(watched->error()) << watched->error().value_or(QString()).toStdString();
}

TEST(UpdateStudioChild, DISABLED_ArchiveAndOpenDownload)
{
    Studio studio;
    ASSERT_TRUE(studio.start()) << studio.session.error.toStdString();
    ASSERT_EQ(studio.chooseMain(), QString());
    auto* prompt = studio.waitFor<app::UpdatePromptDialog>(3000);
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(studio.goLiveAndRecord());
    studio.pressButton(prompt, "updateNow");
    auto* dialog = studio.waitFor<app::SelfUpdateDialog>();
    ASSERT_NE(dialog, nullptr);
    // Up to 10 s for download and verification to end in the expected archive error.
    ASSERT_TRUE(waitUntil([&]() { return dialog->error().has_value(); }, 10000));
    EXPECT_EQ(*dialog->error(),
              QStringLiteral("The update was downloaded and verified, but only AppImage files start automatically."));
    EXPECT_TRUE(studio.session.screenshot(QStringLiteral("update_failure_en.png")));
    // Nothing stopped.
    auto& recording = studio.read<app::RecordingViewModel>();
    const int elapsed = recording.state().elapsedSeconds;
    // Elapsed must grow within 3 s, which shows the recorder is still counting rather than just
    // flagged as recording.
    EXPECT_TRUE(waitUntil([&]() { return recording.state().elapsedSeconds > elapsed; }, 3000));
    EXPECT_TRUE(recording.state().isRecording);
    EXPECT_GT(studio.read<app::BroadcastViewModel>().state().liveCount(), 0);

    // Hands the archive's http address to the stubbed xdg-open and closes the dialog.
    clickWidget(dialog->openDownloadButton());
    EXPECT_TRUE(waitUntil([&]() { return visibleChild<app::SelfUpdateDialog>(&studio.session.window) == nullptr; }));
    // Wait for the opener, so that the next address cannot be taken for this one's.
    const QString openLog = qEnvironmentVariable("XDG_OPEN_LOG");
    ASSERT_TRUE(waitUntil([&]() { return QFileInfo(openLog).size() > 0; }, 5000));

    // A manifest whose address is a local file, through the settings screen's check.
    finish(recording.toggle(), 10000);
    ASSERT_TRUE(waitUntil([&]() { return !recording.state().isRecording; }, 10000));
    finish(studio.read<app::BroadcastViewModel>().stopAllChannels(), 20000);
    QFile manifest(qEnvironmentVariable("VELMORANT_TEST_SERVED_FOLDER") + QStringLiteral("/manifest.json"));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Rewrites the served manifest in place. The parent then checks that this local-file address
    // never reached the opener.
    manifest.write(R"({"platform":"linux","latestVersion":"1.6.2","downloadUrl":"file:///etc/passwd",)"
                   R"("sha256":"00"})");
    manifest.close();
    auto* settings = qobject_cast<app::SettingsScreen*>(showDestination(studio.session.window, app::NavId::settings));
    ASSERT_NE(settings, nullptr);
    // The settings row starts a manual check, which fetches the rewritten manifest.
    clickWidget(settings->findChild<QWidget*>(QStringLiteral("updateCheckRow")));
    prompt = studio.waitFor<app::UpdatePromptDialog>();
    ASSERT_NE(prompt, nullptr);
    studio.pressButton(prompt, "updateNow");
    dialog = studio.waitFor<app::SelfUpdateDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&]() { return dialog->error().has_value(); }, 10000));
    clickWidget(dialog->openDownloadButton());
    // Gives any opener time to log before the child exits, so a wrongly opened address would show
    // in the parent's check.
    pumpEvents(1500);
}

TEST(UpdateStudioChild, DISABLED_MissingEndpoint)
{
    Studio studio;
    ASSERT_TRUE(studio.start()) << studio.session.error.toStdString();
    ASSERT_EQ(studio.chooseMain(), QString());
    // With no address set, the automatic check shows no dialog.
    pumpEvents(1500);
    EXPECT_EQ(visibleChild<QDialog>(&studio.session.window), nullptr);
    auto* settings = qobject_cast<app::SettingsScreen*>(showDestination(studio.session.window, app::NavId::settings));
    ASSERT_NE(settings, nullptr);
    auto* row = settings->findChild<QWidget*>(QStringLiteral("updateCheckRow"));
    ASSERT_NE(row, nullptr);
    QStringList texts;
    for (const QLabel* label : row->findChildren<QLabel*>())
        texts.append(label->text());
    // The row's labels must be in Thai; the joined texts are printed when it fails.
    EXPECT_TRUE(texts.contains(QStringLiteral("ตรวจสอบอัปเดต Linux"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(studio.session.screenshot(QStringLiteral("update_settings_row_th.png")));
    clickWidget(row);
    auto* result = studio.waitFor<app::UpdateResultDialog>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->windowTitle(), QStringLiteral("ยังไม่ได้ตั้งค่า endpoint"));
    // The message must name the environment variable that supplies the address.
    EXPECT_TRUE(studio.line(result, "updateResultMessage").contains(QStringLiteral("VELMORANT_UPDATE_MANIFEST_URL")));
    EXPECT_TRUE(studio.session.screenshot(QStringLiteral("update_missing_endpoint_th.png")));
    studio.pressButton(result, "updateResultClose");
    EXPECT_TRUE(waitUntil([&]() { return visibleChild<app::UpdateResultDialog>(&studio.session.window) == nullptr; }));
}

}  // namespace
}  // namespace vlm::test

/*
 * Tests the desktop readiness check in two layers. DesktopSupportCheck::run turns a filled
 * DesktopSupportProbes into six rows, each with a status, title and detail, and it is checked here
 * against hand-set probes in English and Thai. DesktopSupportProber gathers those probes from the
 * machine asynchronously and is polled through isFinished before probes() is read. The prober
 * tests point it at a temporary folder holding a shell script named ffmpeg, so the encoder and
 * muxer listings, a hang, a missing program and a read-only Documents folder can each be staged. A
 * final test probes the real machine.
 */
#include "l10n/app_localizations.h"
#include "services/support/desktop_support_check.h"
#include "services/support/desktop_support_prober.h"
#include "support/shell_script.h"
#include "support/wait_until.h"
#include "views/screens/settings/settings_texts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/mount.h>
#include <unistd.h>

namespace vlm::app {
namespace {

using Status = DesktopSupportStatus;

// A probe set for which every row is ok. Each case below starts from it and changes one or two
// fields.
DesktopSupportProbes fullMachine()
{
    DesktopSupportProbes probes;
    probes.qtVersion = QStringLiteral("6.4.2");
    probes.displayPlatform = QStringLiteral("xcb");
    probes.outputBackend = QStringLiteral("pulse");
    probes.hasCaptureDevice = true;
    probes.ffmpegPath = QStringLiteral("/usr/bin/ffmpeg");
    probes.ffmpegAnswered = true;
    probes.ffmpegHasAac = true;
    probes.ffmpegHasFlv = true;
    probes.recordingsFolder = QStringLiteral("/home/user/Documents/Recordings");
    probes.recordingsWritable = true;
    probes.trayAvailable = true;
    probes.closeToTray = true;
    return probes;
}

// Row statuses in report order, so a whole report can be compared in one assertion.
std::vector<Status> statuses(const DesktopSupportReport& report)
{
    std::vector<Status> result;
    for (const DesktopSupportItem& item : report.items)
        result.push_back(item.status);
    return result;
}

TEST(DesktopSupportCheckTest, StatusesFollowWhatTheProbesFound)
{
    struct Case {
        const char* rig;
        std::function<void(DesktopSupportProbes&)> change;
        std::vector<Status> expected;
    };
    const Status ok = Status::ok;
    // Rows are, in order: platform, audio, broadcast, recording, playlist and window with tray. A
    // missing tray, or close-to-tray turned off, is only partial. A missing, silent or flv-less
    // ffmpeg, and a missing AAC encoder, block broadcast, and read-only recordings block
    // recording. Null audio, no capture device or an unreported backend leave audio partial.
    const Case cases[] = {
        {"full", [](DesktopSupportProbes&) {}, {ok, ok, ok, ok, ok, ok}},
        {"no tray", [](DesktopSupportProbes& p) { p.trayAvailable = false; }, {ok, ok, ok, ok, ok, Status::partial}},
        {"tray but close-to-tray off", [](DesktopSupportProbes& p) { p.closeToTray = false; },
         {ok, ok, ok, ok, ok, Status::partial}},
        {"no ffmpeg", [](DesktopSupportProbes& p) { p.ffmpegPath.clear(); }, {ok, ok, Status::blocked, ok, ok, ok}},
        {"ffmpeg silent", [](DesktopSupportProbes& p) { p.ffmpegAnswered = false; },
         {ok, ok, Status::blocked, ok, ok, ok}},
        {"no flv muxer", [](DesktopSupportProbes& p) { p.ffmpegHasFlv = false; }, {ok, ok, Status::blocked, ok, ok, ok}},
        {"no aac and read-only recordings",
         [](DesktopSupportProbes& p) {
             p.ffmpegHasAac = false;
             p.recordingsWritable = false;
         },
         {ok, ok, Status::blocked, Status::blocked, ok, ok}},
        {"null audio", [](DesktopSupportProbes& p) { p.outputBackend = QStringLiteral("null"); },
         {ok, Status::partial, ok, ok, ok, ok}},
        {"no capture device", [](DesktopSupportProbes& p) { p.hasCaptureDevice = false; },
         {ok, Status::partial, ok, ok, ok, ok}},
        {"host silent", [](DesktopSupportProbes& p) { p.outputBackend.reset(); }, {ok, Status::partial, ok, ok, ok, ok}},
    };
    for (const Case& test : cases) {
        DesktopSupportProbes probes = fullMachine();
        test.change(probes);
        const DesktopSupportReport report = DesktopSupportCheck::run(probes);
        EXPECT_EQ(statuses(report), test.expected) << test.rig;
        // The expected blocker count comes from the expected statuses, so partial rows must not
        // count. The AAC and read-only case, for example, must give 2.
        const int blocked = int(std::count(test.expected.begin(), test.expected.end(), Status::blocked));
        EXPECT_EQ(report.blockerCount(), blocked) << test.rig;
        EXPECT_EQ(report.hasBlocker(), blocked > 0) << test.rig;
    }
}

TEST(DesktopSupportCheckTest, TitlesAreFixedAndDetailsNameWhatWasProbed)
{
    DesktopSupportProbes probes = fullMachine();
    probes.trayAvailable = false;
    probes.ffmpegHasAac = false;
    const DesktopSupportReport report = DesktopSupportCheck::run(probes);
    ASSERT_EQ(report.items.size(), 6u);
    // Titles stay the same whatever the probes found.
    const QStringList titles = {"Platform target",   "Audio engine (Player / DJ / Pads / Effects)",
                                "Broadcast (RTMP Live)", "Recording",
                                "Playlist & controls", "Window + tray hooks"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(report.items[std::size_t(i)].title, titles[i]);
    // The platform detail quotes the Qt version and display platform from the probes.
    EXPECT_EQ(report.items[0].detail, QStringLiteral("Running on Linux desktop (Qt 6.4.2, xcb)."));
    EXPECT_EQ(report.items[2].detail, QStringLiteral("ffmpeg at /usr/bin/ffmpeg lacks the AAC encoder."));
    EXPECT_EQ(report.items[5].detail, QStringLiteral("No system tray: the close button quits the app"));
}

TEST(DesktopSupportCheckTest, TheAudioRowNamesTheOutputAndTheCaptureDevice)
{
    struct Case {
        std::optional<QString> outputBackend;
        bool hasCaptureDevice;
        Status status;
        QString detail;
    };
    // Each output backend picks one opening sentence and the capture flag appends another, except
    // when the backend was never reported. Then a single sentence replaces both, and capture is
    // partial regardless of the flag.
    const Case cases[] = {
        {QStringLiteral("pulse"), true, Status::ok, "Sound plays through PulseAudio. A capture device is present."},
        {QStringLiteral("pulse"), false, Status::partial, "Sound plays through PulseAudio. No capture device was found."},
        {QStringLiteral("null"), true, Status::partial,
         "Sound goes to the silent null device, not to a sound server. A capture device is present."},
        {QStringLiteral("null"), false, Status::partial,
         "Sound goes to the silent null device, not to a sound server. No capture device was found."},
        {QStringLiteral("none"), true, Status::partial, "The output device did not open. A capture device is present."},
        {std::nullopt, false, Status::partial, "The audio engine did not report its output or capture device."},
    };
    for (const Case& test : cases) {
        DesktopSupportProbes probes = fullMachine();
        probes.outputBackend = test.outputBackend;
        probes.hasCaptureDevice = test.hasCaptureDevice;
        const DesktopSupportItem audio = DesktopSupportCheck::run(probes).items[1];
        // Builds a label for failure messages, naming a missing backend as "silent host".
        const QString rig = test.outputBackend.value_or(QStringLiteral("silent host")) +
                            (test.hasCaptureDevice ? QStringLiteral(" with") : QStringLiteral(" without")) +
                            QStringLiteral(" capture");
        EXPECT_EQ(audio.status, test.status) << rig.toStdString();
        EXPECT_EQ(audio.detail, test.detail) << rig.toStdString();
    }
}

// TearDown clears the locale override so a failing test cannot leave later tests running in Thai.
class DesktopSupportCheckLanguageTest : public ::testing::Test {
protected:
    void TearDown() override { AppLocalizations::overrideActiveLocale(std::nullopt); }

    // The override is set before run, so the report's text is built in that language.
    static DesktopSupportReport runIn(QLocale::Language language, const DesktopSupportProbes& probes)
    {
        AppLocalizations::overrideActiveLocale(QLocale(language));
        return DesktopSupportCheck::run(probes);
    }
};

TEST_F(DesktopSupportCheckLanguageTest, EveryRowSpeaksThai)
{
    struct Case {
        const char* rig;
        std::function<void(DesktopSupportProbes&)> change;
    };
    // The cases reach different detail branches: null audio, no tray, no flv, read-only and
    // missing recordings, a silent host and ffmpeg, and no ffmpeg at all.
    const Case cases[] = {
        {"full", [](DesktopSupportProbes&) {}},
        {"null audio without capture, no tray, no flv, read-only recordings",
         [](DesktopSupportProbes& p) {
             p.outputBackend = QStringLiteral("null");
             p.hasCaptureDevice = false;
             p.trayAvailable = false;
             p.ffmpegHasFlv = false;
             p.recordingsWritable = false;
         }},
        {"silent host, silent ffmpeg, no Documents",
         [](DesktopSupportProbes& p) {
             p.outputBackend.reset();
             p.ffmpegAnswered = false;
             p.recordingsFolder.clear();
         }},
        {"no ffmpeg", [](DesktopSupportProbes& p) { p.ffmpegPath.clear(); }},
    };
    for (const Case& test : cases) {
        DesktopSupportProbes probes = fullMachine();
        test.change(probes);
        const DesktopSupportReport english = runIn(QLocale::English, probes);
        const DesktopSupportReport thai = runIn(QLocale::Thai, probes);
        ASSERT_EQ(thai.items.size(), english.items.size()) << test.rig;
        // Statuses must match across languages while every title and detail differs, so no row can
        // fall back to English text.
        for (std::size_t i = 0; i < thai.items.size(); ++i) {
            EXPECT_EQ(thai.items[i].status, english.items[i].status) << test.rig << " row " << i;
            EXPECT_NE(thai.items[i].title, english.items[i].title) << test.rig << " row " << i;
            EXPECT_NE(thai.items[i].detail, english.items[i].detail) << test.rig << " row " << i;
        }
    }

    DesktopSupportProbes probes = fullMachine();
    probes.outputBackend = QStringLiteral("null");
    probes.hasCaptureDevice = false;
    probes.trayAvailable = false;
    const DesktopSupportReport thai = runIn(QLocale::Thai, probes);
    EXPECT_EQ(thai.items[1].title, QStringLiteral("เอนจินเสียง (เพลเยอร์ / ดีเจ / แพด / เอฟเฟกต์)"));
    EXPECT_EQ(thai.items[1].detail,
              QStringLiteral("เสียงออกไปที่อุปกรณ์เงียบ (null) ไม่ได้ออกทางเซิร์ฟเวอร์เสียง ไม่พบอุปกรณ์รับเสียง"));
    EXPECT_EQ(thai.items[5].detail, QStringLiteral("ไม่มีถาดระบบ: ปุ่มปิดจะออกจากแอป"));
}

TEST(DesktopSupportCheckTest, SummaryTitlesCountInBothLanguages)
{
    // blockedTitle picks the singular or plural form from its count.
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
    EXPECT_EQ(SettingsTexts::blockedTitle(1), QStringLiteral("Linux features blocked: 1 item"));
    EXPECT_EQ(SettingsTexts::blockedTitle(2), QStringLiteral("Linux features blocked: 2 items"));
    EXPECT_EQ(SettingsTexts::readyTitle(), QStringLiteral("Linux readiness looks good"));
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::Thai));
    EXPECT_EQ(SettingsTexts::blockedTitle(2), QStringLiteral("ฟีเจอร์ Linux ที่ถูกบล็อก: 2 รายการ"));
    // This is a plain test without the fixture's TearDown, so it clears the override itself. The
    // EXPECT checks do not abort, so this line always runs.
    AppLocalizations::overrideActiveLocale(std::nullopt);
}

// Probes with a program of our own standing in for ffmpeg beside the executable.
class SupportProberTest : public ::testing::Test {
protected:
    // Without the temporary folder none of the staged files can be written.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // An empty script writes no ffmpeg, and the empty search path leaves the prober nothing else
    // to find, so "" stages a missing program. Tray and close-to-tray report false, and the audio
    // callback answers at once with pulse and a capture device.
    DesktopSupportProber::Sources sources(const std::string& ffmpegScript)
    {
        DesktopSupportProber::Sources result;
        if (!ffmpegScript.empty())
            test::writeOwnerScript(folder_.filePath(QStringLiteral("ffmpeg")), "#!/bin/sh\n" + ffmpegScript);
        result.executableDirectory = folder_.path();
        result.searchPath = QString();
        result.recordingsFolder = folder_.filePath(QStringLiteral("Documents/Recordings"));
        result.trayAvailable = [] { return false; };
        result.closeToTray = [] { return false; };
        result.audioStatus = [](DesktopSupportProber::AudioStatusReply reply) {
            reply(QStringLiteral("pulse"), true);
        };
        return result;
    }

    QTemporaryDir folder_;
};

TEST_F(SupportProberTest, ReadsTheListingsOfTheProgramItFinds)
{
    struct Case {
        const char* what;
        std::string script;
        bool aac;
        bool flv;
    };
    // Lines in the column layout of ffmpeg's -encoders and -muxers listings. In the flv demuxer
    // case the flags column shows D rather than E.
    const std::string aacLine = R"( A....D aac                  AAC (Advanced Audio Coding))";
    const std::string flvLine = R"(  E flv             FLV (Flash Video))";
    // Each script dispatches on its second argument and echoes one listing line for -encoders and
    // one for -muxers.
    const Case cases[] = {
        {"both", "case \"$2\" in -encoders) echo '" + aacLine + "';; -muxers) echo '" + flvLine + "';; esac\n", true,
         true},
        {"no aac", "case \"$2\" in -encoders) echo ' A..... mp2 MP2';; -muxers) echo '" + flvLine + "';; esac\n", false,
         true},
        {"flv only as a demuxer", "case \"$2\" in -encoders) echo '" + aacLine + "';; -muxers) echo ' D  flv FLV';; esac\n",
         true, false},
    };
    for (const Case& test : cases) {
        DesktopSupportProber prober(sources(test.script));
        prober.start();
        ASSERT_TRUE(test::waitUntil([&] { return prober.isFinished(); }, 10000)) << test.what;
        EXPECT_TRUE(prober.probes().ffmpegAnswered) << test.what;
        EXPECT_EQ(prober.probes().ffmpegHasAac, test.aac) << test.what;
        EXPECT_EQ(prober.probes().ffmpegHasFlv, test.flv) << test.what;
        // Recordings start out missing in the temporary folder, so the prober must create the
        // folder and find it writable.
        EXPECT_TRUE(prober.probes().recordingsWritable) << test.what;
        EXPECT_TRUE(QDir(folder_.filePath(QStringLiteral("Documents/Recordings"))).exists()) << test.what;
    }
}

TEST_F(SupportProberTest, ASilentFfmpegIsGivenUpWithoutStallingTheUiThread)
{
    // The script hangs for ten seconds, longer than the 5000 ms timeout. The 9500 ms wait fails if
    // the prober waits for the script to exit.
    DesktopSupportProber::Sources silent = sources("sleep 10\n");
    silent.ffmpegTimeoutMs = 5000;
    DesktopSupportProber prober(silent);
    qint64 longestGap = 0;
    QElapsedTimer gap;
    QTimer ticks;
    ticks.setInterval(10);
    // The timer ticks every 10 ms on this thread, and gap.restart returns the time since the
    // previous tick, so longestGap measures the longest stall of the event loop.
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, gap.restart());
    });
    QElapsedTimer clock;
    clock.start();
    gap.start();
    ticks.start();
    prober.start();
    ASSERT_TRUE(test::waitUntil([&] { return prober.isFinished(); }, 9500));
    const qint64 finishedAfter = clock.elapsed();
    EXPECT_FALSE(prober.probes().ffmpegAnswered);
    // The 100 ms slack allows for timer precision. Finishing well before five seconds would mean
    // the timeout was not honoured.
    EXPECT_GE(finishedAfter, 4900);
    // A probe that waited on the UI thread would stall it for the whole five seconds.
    EXPECT_LT(longestGap, 1000);
    std::printf("given up after %lld ms; the UI thread's longest pause %lld ms\n", static_cast<long long>(finishedAfter),
                static_cast<long long>(longestGap));
    // An ffmpeg that never answers blocks the broadcast row.
    EXPECT_EQ(DesktopSupportCheck::run(prober.probes()).items[2].status, Status::blocked);
}

TEST_F(SupportProberTest, NoProgramMeansNoBroadcast)
{
    DesktopSupportProber prober(sources(""));
    prober.start();
    ASSERT_TRUE(test::waitUntil([&] { return prober.isFinished(); }, 5000));
    EXPECT_TRUE(prober.probes().ffmpegPath.isEmpty());
}

TEST_F(SupportProberTest, AReadOnlyDocumentsFolderCannotRecord)
{
    // Only root can mount, so other users skip the test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a read-only folder needs root (CI runs as root)";
    const QString documents = folder_.filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(documents));
    // Root writes through mode bits; only a read-only mount stops it.
    ASSERT_EQ(::mount("tmpfs", documents.toLocal8Bit().constData(), "tmpfs", MS_RDONLY, "size=1m"), 0);
    DesktopSupportProber prober(sources(""));
    prober.start();
    const bool finished = test::waitUntil([&] { return prober.isFinished(); }, 5000);
    ::umount(documents.toLocal8Bit().constData());
    ASSERT_TRUE(finished);
    EXPECT_FALSE(prober.probes().recordingsWritable);
    EXPECT_EQ(DesktopSupportCheck::run(prober.probes()).items[3].status, Status::blocked);
}

TEST(SupportProberRealTest, ProbesThisMachine)
{
    // Recordings go to a temporary folder so the real Documents folder is left untouched.
    QTemporaryDir documents;
    auto sources = DesktopSupportProber::systemSources();
    sources.recordingsFolder = documents.filePath(QStringLiteral("Recordings"));
    DesktopSupportProber prober(sources);
    prober.start();
    ASSERT_TRUE(test::waitUntil([&] { return prober.isFinished(); }, 30000));
    const DesktopSupportProbes& probes = prober.probes();
    // qtVersion must be the runtime version reported by qVersion.
    EXPECT_EQ(probes.qtVersion, QString::fromLatin1(qVersion()));
    EXPECT_FALSE(probes.displayPlatform.isEmpty());
    // Debian's ffmpeg, which scripts/setup installs, has both.
    EXPECT_FALSE(probes.ffmpegPath.isEmpty());
    EXPECT_TRUE(probes.ffmpegHasAac);
    EXPECT_TRUE(probes.ffmpegHasFlv);
    EXPECT_TRUE(probes.recordingsWritable);
    // Under the test runner the bridge has no host to ask.
    EXPECT_FALSE(probes.outputBackend.has_value());
}

}  // namespace
}  // namespace vlm::app

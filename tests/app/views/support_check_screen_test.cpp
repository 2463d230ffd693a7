/*
 * Checks that the support-check page's summary card title and body follow the statuses of its
 * report's rows, in English and Thai, and that the page shows one tile per row in the report's
 * order. Each case builds probe sources from a Machine: a program folder with or without a shell
 * script named ffmpeg, a recordings folder under the temporary directory, and fixed answers for
 * tray and audio. The screen probes asynchronously, so each case waits for the report before it
 * reads the card.
 */
#include "l10n/app_localizations.h"
#include "support/shell_script.h"
#include "support/wait_until.h"
#include "views/screens/settings/check_tile.h"
#include "views/screens/settings/desktop_support_check_screen.h"
#include "views/screens/settings/notice_card.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

#include <functional>

namespace vlm::app {
namespace {

// The support check page over probes of our making: an ffmpeg stand-in beside the
// executable, a Recordings folder of its own and the tray and audio answers given.
class SupportCheckScreenTest : public ::testing::Test {
protected:
    // Every program and recordings path is made under this folder, so it must exist.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    void TearDown() override { AppLocalizations::overrideActiveLocale(std::nullopt); }

    // The defaults describe a machine on which every row is ready; each case changes only the
    // fields it names.
    struct Machine {
        bool hasFfmpeg = true;
        bool hasTray = true;
        QString outputBackend = QStringLiteral("pulse");
        bool hasCaptureDevice = true;
    };

    DesktopSupportProber::Sources sources(const Machine& machine)
    {
        // Separate subfolders, so a script written for one case never lies in the folder of a case
        // that must not have it.
        const QString programs = folder_.filePath(machine.hasFfmpeg ? QStringLiteral("with") : QStringLiteral("without"));
        QDir().mkpath(programs);
        // The script answers by its second argument: one aac encoder line for -encoders, one flv
        // muxer line for -muxers, and nothing otherwise.
        if (machine.hasFfmpeg)
            test::writeOwnerScript(programs + QStringLiteral("/ffmpeg"),
                                   "#!/bin/sh\ncase \"$2\" in -encoders) echo ' A....D aac AAC';; "
                                   "-muxers) echo '  E flv FLV';; esac\n");
        DesktopSupportProber::Sources result;
        result.executableDirectory = programs;
        result.searchPath = QString();
        result.recordingsFolder = folder_.filePath(QStringLiteral("Documents/Recordings"));
        // Captures copy the values, so the answers do not refer to the Machine passed in.
        result.trayAvailable = [tray = machine.hasTray] { return tray; };
        result.closeToTray = [] { return true; };
        // Answers at once by calling reply with the output backend and the capture flag.
        result.audioStatus = [backend = machine.outputBackend,
                              capture = machine.hasCaptureDevice](DesktopSupportProber::AudioStatusReply reply) {
            reply(backend, capture);
        };
        return result;
    }

    QTemporaryDir folder_;
};

// A missing label yields a marker naming it, so a failure shows which label was absent instead of
// an empty string.
QString noticeText(const NoticeCard* card, const char* part)
{
    const auto* label = card->findChild<QLabel*>(QString::fromLatin1(part));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(part));
}

TEST_F(SupportCheckScreenTest, TheSummaryFollowsTheStatusesOfTheRowsBelowIt)
{
    struct Case {
        const char* rig;
        QLocale::Language language;
        Machine machine;
        QString title;
        QString body;
    };
    const Machine full;
    // Designated initializers keep every field not named at its ready default.
    const Machine noTrayAndNullAudio{.hasTray = false, .outputBackend = QStringLiteral("null")};
    const Machine noFfmpegNoTray{.hasFfmpeg = false, .hasTray = false};
    // A blocked row outranks partial ones in the title: with no ffmpeg and no tray, the title
    // counts one blocked row and leaves the partial tray row out.
    const Case cases[] = {
        {"everything ready", QLocale::English, full, "Linux readiness looks good",
         "All checked modules report support in this profile."},
        {"two rows partly ready", QLocale::English, noTrayAndNullAudio, "Linux features limited: 2 items",
         "Some Linux desktop features work only in part. The marked rows below say what is missing."},
        {"no capture device", QLocale::English, Machine{.hasCaptureDevice = false}, "Linux features limited: 1 item",
         "Some Linux desktop features work only in part. The marked rows below say what is missing."},
        {"one row blocked beside a partial one", QLocale::English, noFfmpegNoTray, "Linux features blocked: 1 item",
         "Some Linux desktop features are not yet available. Use this list to confirm what is blocked before release."},
        {"everything ready, in Thai", QLocale::Thai, full, "ความพร้อมบน Linux อยู่ในเกณฑ์ดี",
         "โมดูลที่ตรวจสอบทั้งหมดรายงานว่ารองรับในโปรไฟล์นี้"},
        {"two rows partly ready, in Thai", QLocale::Thai, noTrayAndNullAudio, "ฟีเจอร์ Linux ที่ใช้ได้บางส่วน: 2 รายการ",
         "ฟีเจอร์เดสก์ท็อปบางส่วนใช้งานได้ไม่ครบ รายการที่มีเครื่องหมายด้านล่างบอกว่าขาดอะไร"},
        {"one row blocked, in Thai", QLocale::Thai, noFfmpegNoTray, "ฟีเจอร์ Linux ที่ถูกบล็อก: 1 รายการ",
         "ฟีเจอร์เดสก์ท็อปบางส่วนยังใช้งานไม่ได้ ใช้รายการนี้ยืนยันสิ่งที่ถูกบล็อกก่อนปล่อยเวอร์ชันจริง"},
    };
    for (const Case& test : cases) {
        AppLocalizations::overrideActiveLocale(QLocale(test.language));
        // Built after the locale override, so the page's texts are in the case's language.
        DesktopSupportCheckScreen screen(sources(test.machine));
        ASSERT_TRUE(test::waitUntil([&] { return screen.report().has_value(); }, 10000)) << test.rig;
        EXPECT_EQ(noticeText(screen.summary(), "noticeTitle"), test.title) << test.rig;
        EXPECT_EQ(noticeText(screen.summary(), "noticeBody"), test.body) << test.rig;

        // The tiles shown are the report's rows, in its order.
        const QList<CheckTile*> tiles = screen.findChildren<CheckTile*>();
        // findChildren lists the tiles in the order they were created, which is what the index
        // comparison below relies on.
        ASSERT_EQ(std::size_t(tiles.size()), screen.report()->items.size()) << test.rig;
        for (std::size_t i = 0; i < screen.report()->items.size(); ++i)
            EXPECT_EQ(tiles[qsizetype(i)]->item(), screen.report()->items[i]) << test.rig;
    }
}

}  // namespace
}  // namespace vlm::app

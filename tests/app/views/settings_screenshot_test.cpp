/*
 * Renders the settings page and its support-check page to PNG files in English and Thai. The
 * parent test runs the disabled child test once per language in a separate process through
 * runChildTest, each with its own temporary home, then checks the lines the child printed: the
 * chip tooltip, the support summary and the audio row. The child starts in-process hosts, builds
 * the settings screen on a page stack, saves screenshots, opens the support check, waits for its
 * report and prints it.
 */
#include "platform/host_messenger.h"
#include "platform/memory_preferences.h"
#include "support/child_test_run.h"
#include "support/in_process_hosts.h"
#include "viewmodels/settings_view_model.h"
#include "views/screens/settings/desktop_support_check_screen.h"
#include "views/screens/settings/notice_card.h"
#include "views/screens/settings/settings_screen.h"
#include "views/screens/settings/settings_summary_card.h"
#include "views/widgets/page_stack.h"
#include "views/widgets/status_pill.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolTip>

namespace vlm::app {
namespace {

// Screenshots go under the build tree; those of particular states go to a faults subfolder.
const QString kScreenshots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");
const QString kFaultScreenshots = kScreenshots + QStringLiteral("/faults");

// Run in a child on its own X server, outside the test runner, so the maintenance tools show
// and the support check probes this machine and a real host.
TEST(SettingsScreenshotChild, DISABLED_Render)
{
    test::InProcessHosts hosts;
    hosts.start();
    // The app talks to the in-process hosts started above, which are stopped at the end.
    setHostMessenger(&hosts.appMessenger());
    // The parent's language reaches the child as LANGUAGE and names each file, so English and Thai
    // runs write separate images.
    const QString language = qEnvironmentVariable("LANGUAGE");

    ProviderContainer providers;
    providers.provide<Preferences>([](ProviderContainer&) { return std::make_unique<MemoryPreferences>(); });
    SettingsViewModel::provide(providers);
    PageStack stack;
    auto* settings = new SettingsScreen(providers, &stack);
    stack.setHome(settings);
    stack.resize(900, 900);
    stack.show();
    // Waits for the page to show, then pumps events for 300 ms so layout and painting finish
    // before the grab.
    ASSERT_TRUE(test::waitUntil([&] { return settings->isVisible(); }));
    test::pumpEvents(300);
    // Outside the test runner the maintenance tools exist, so this section must be present here.
    ASSERT_NE(settings->debugSection(), nullptr);
    ASSERT_TRUE(QDir().mkpath(kScreenshots));
    ASSERT_TRUE(stack.grab().save(kScreenshots + QStringLiteral("/settings_%1.png").arg(language)));

    // The auto-reconnect chip shows only its value; its tooltip says what the value is of.
    StatusPill* chip = settings->summary()->chip(2);
    // The tooltip is its own top-level window, so the whole screen is grabbed below; stack.grab
    // would not contain it.
    QToolTip::showText(chip->mapToGlobal(QPoint(chip->width() / 2, chip->height())), chip->toolTip(), chip);
    test::pumpEvents(300);
    ASSERT_TRUE(QDir().mkpath(kFaultScreenshots));
    ASSERT_TRUE(stack.screen()->grabWindow(0).save(kFaultScreenshots + QStringLiteral("/settings_chip_tooltip_%1.png").arg(language)));
    // Printed for the parent, which searches the child's output for this line.
    std::printf("chip: %s\n", qPrintable(chip->toolTip()));
    QToolTip::hideText();

    settings->openSupportCheck();
    auto* page = qobject_cast<DesktopSupportCheckScreen*>(stack.currentWidget());
    ASSERT_NE(page, nullptr);
    // Probing this machine and the host may take time, so the wait allows up to 30 s.
    ASSERT_TRUE(test::waitUntil([&] { return page->report().has_value(); }, 30000));
    test::pumpEvents(300);
    ASSERT_TRUE(stack.grab().save(kScreenshots + QStringLiteral("/support_check_%1.png").arg(language)));
    ASSERT_TRUE(stack.grab().save(kFaultScreenshots + QStringLiteral("/support_check_%1.png").arg(language)));
    std::printf("summary: %s\n", qPrintable(page->summary()->title()));
    for (const DesktopSupportItem& item : page->report()->items)
        std::printf("item: %s | %d | %s\n", qPrintable(item.title), int(item.status), qPrintable(item.detail));
    stack.close();
    hosts.stop();
}

TEST(SettingsScreenshots, SettingsAndSupportCheckInEnglishAndThai)
{
    // Each language gets its own child process and its own empty home.
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("th")}) {
        QTemporaryDir home;
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        QString output;
        const int code = test::runChildTest({.filter = QStringLiteral("SettingsScreenshotChild.DISABLED_Render"),
                                             .home = home.path(),
                                             .language = language},
                                            &output);
        EXPECT_EQ(code, 0) << output.toStdString();
        // A filter that matches no test also exits with 0, so the passed line confirms that the
        // one child test ran.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        const bool thai = language == QStringLiteral("th");
        // Under the child's Xvfb there is no tray, and the host plays on the null device: two
        // rows are partly ready, so the summary says so instead of reporting all is well.
        EXPECT_TRUE(output.contains(thai ? QStringLiteral("ไม่มีถาดระบบ: ปุ่มปิดจะออกจากแอป")
                                         : QStringLiteral("No system tray: the close button quits the app")))
            << output.toStdString();
        // The count in the summary is the two partly ready rows named in the comment above.
        EXPECT_TRUE(output.contains(thai ? QStringLiteral("summary: ฟีเจอร์ Linux ที่ใช้ได้บางส่วน: 2 รายการ")
                                         : QStringLiteral("summary: Linux features limited: 2 items")))
            << output.toStdString();
        // The audio row says whether a capture device exists, whatever the output device is.
        EXPECT_TRUE(output.contains(thai ? QStringLiteral("อุปกรณ์รับเสียง") : QStringLiteral("capture device")))
            << output.toStdString();
        EXPECT_TRUE(output.contains(thai ? QStringLiteral("chip: เชื่อมต่อใหม่อัตโนมัติเมื่อหลุด: เปิด")
                                         : QStringLiteral("chip: Auto-reconnect on drop: Enabled")))
            << output.toStdString();
        EXPECT_TRUE(QFileInfo::exists(kFaultScreenshots + QStringLiteral("/settings_chip_tooltip_%1.png").arg(language)));
        EXPECT_TRUE(QFileInfo::exists(kScreenshots + QStringLiteral("/support_check_%1.png").arg(language)));
        // Copies the child's lines from the first summary line up to the next gtest bracket into
        // this test's log.
        std::printf("%s\n", qPrintable(output.section(QStringLiteral("summary:"), 1).section(QStringLiteral("[ "), 0, 0)));
    }
}

}  // namespace
}  // namespace vlm::app

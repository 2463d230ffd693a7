#include "platform/host_messenger.h"
#include "platform/memory_preferences.h"
#include "support/child_test_run.h"
#include "support/in_process_hosts.h"
#include "viewmodels/settings_view_model.h"
#include "views/screens/settings/desktop_support_check_screen.h"
#include "views/screens/settings/notice_card.h"
#include "views/screens/settings/settings_screen.h"
#include "views/start/page_stack.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vlm::app {
namespace {

const QString kScreenshots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");

// Run in a child on its own X server, outside the test runner, so the maintenance tools show
// and the support check probes this machine and a real host.
TEST(SettingsScreenshotChild, DISABLED_Render)
{
    test::InProcessHosts hosts;
    hosts.start();
    setHostMessenger(&hosts.appMessenger());
    const QString language = qEnvironmentVariable("LANGUAGE");

    ProviderContainer providers;
    providers.provide<Preferences>([](ProviderContainer&) { return std::make_unique<MemoryPreferences>(); });
    SettingsViewModel::provide(providers);
    PageStack stack;
    auto* settings = new SettingsScreen(providers, &stack);
    stack.setHome(settings);
    stack.resize(900, 900);
    stack.show();
    ASSERT_TRUE(test::waitUntil([&] { return settings->isVisible(); }));
    test::pumpEvents(300);
    ASSERT_NE(settings->debugSection(), nullptr);
    ASSERT_TRUE(QDir().mkpath(kScreenshots));
    ASSERT_TRUE(stack.grab().save(kScreenshots + QStringLiteral("/settings_%1.png").arg(language)));

    settings->openSupportCheck();
    auto* page = qobject_cast<DesktopSupportCheckScreen*>(stack.currentWidget());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return page->report().has_value(); }, 15000));
    test::pumpEvents(300);
    ASSERT_TRUE(stack.grab().save(kScreenshots + QStringLiteral("/support_check_%1.png").arg(language)));
    std::printf("summary: %s\n", qPrintable(page->summary()->title()));
    for (const DesktopSupportItem& item : page->report()->items)
        std::printf("item: %s | %d | %s\n", qPrintable(item.title), int(item.status), qPrintable(item.detail));
    stack.close();
    hosts.stop();
}

TEST(SettingsScreenshots, SettingsAndSupportCheckInEnglishAndThai)
{
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("th")}) {
        QTemporaryDir home;
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        QString output;
        const int code = test::runChildTest({.filter = QStringLiteral("SettingsScreenshotChild.DISABLED_Render"),
                                             .home = home.path(),
                                             .language = language},
                                            &output);
        EXPECT_EQ(code, 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        // Under the child's Xvfb there is no tray, and the host plays on the null device.
        EXPECT_TRUE(output.contains(QStringLiteral("No system tray: the close button quits the app"))) << output.toStdString();
        EXPECT_TRUE(QFileInfo::exists(kScreenshots + QStringLiteral("/support_check_%1.png").arg(language)));
        std::printf("%s\n", qPrintable(output.section(QStringLiteral("summary:"), 1).section(QStringLiteral("[ "), 0, 0)));
    }
}

}  // namespace
}  // namespace vlm::app

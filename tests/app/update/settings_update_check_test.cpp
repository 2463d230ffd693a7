/*
 * Runs the settings screen's manual update check against a manifest served on loopback and reads
 * the result dialog that each outcome opens. The outcomes are up to date, a manifest for another
 * platform, a malformed manifest, a missing file and an empty endpoint, in English and Thai. It
 * also checks that a manual check offers a version skipped before and that declining it records
 * nothing. Each check returns a task that ends only after the dialog it shows is closed.
 */
#include "update_fixture.h"

#include "app/widget_lookup.h"
#include "l10n/app_localizations.h"
#include "support/finish_task.h"
#include "viewmodels/settings_view_model.h"
#include "views/screens/settings/settings_screen.h"
#include "views/update/update_prompt_dialog.h"
#include "views/update/update_result_dialog.h"

#include <QLabel>
#include <QPushButton>

namespace vlm::app::testing {
namespace {

using test::finish;
using test::waitUntil;

class ManualUpdateCheck : public UpdateFixture {
protected:
    void SetUp() override
    {
        UpdateFixture::SetUp();
        // The container gets its own in-memory preferences, while the update flow is passed the
        // fixture's store.
        providers.provide<Preferences>([](ProviderContainer&) { return std::make_unique<MemoryPreferences>(); });
        SettingsViewModel::provide(providers);
        screen = new SettingsScreen(providers, page.get());
        screen->resize(page->size());
        screen->show();
    }
    void TearDown() override
    {
        // The screen goes before the view models it reads.
        page.reset();
        AppLocalizations::overrideActiveLocale(std::nullopt);
    }

    // The result dialog's title and message once it shows; it is then closed.
    std::pair<QString, QString> resultOf(QCoro::Task<void>& task)
    {
        UpdateResultDialog* dialog = nullptr;
        // The wait's result is not checked here; a dialog that never shows yields a placeholder
        // title, so the comparison fails with a readable value.
        waitUntil([&]() { return (dialog = visibleChild<UpdateResultDialog>(page.get())) != nullptr; }, 5000);
        if (!dialog)
            return {QStringLiteral("<no dialog>"), {}};
        const auto shown = std::make_pair(dialog->windowTitle(),
                                          dialog->findChild<QLabel*>(QStringLiteral("updateResultMessage"))->text());
        // Closing the dialog is what lets the check's task end, so finish() comes after the click.
        dialog->findChild<QPushButton*>(QStringLiteral("updateResultClose"))->click();
        finish(task);
        return shown;
    }

    // These members are destroyed before the base fixture's page, which is why TearDown resets the
    // page first.
    ProviderContainer providers;
    SettingsScreen* screen = nullptr;
};

TEST_F(ManualUpdateCheck, EachOutcomeHasItsDialog)
{
    struct Case {
        const char* name;
        QByteArray manifest;  // empty: nothing served
        QString title;
        QString message;
    };
    const Case cases[] = {
        {"up to date",
         R"({"platform":"linux","latestVersion":"1.5.7+38","downloadUrl":"http://127.0.0.1/x.AppImage"})",
         QStringLiteral("Up to date"), QStringLiteral("You already run the latest version (1.5.7+38).")},
        {"older", R"({"platform":"LINUX","version":"1.5.7","downloadUrl":"http://127.0.0.1/x.AppImage"})",
         QStringLiteral("Up to date"), QStringLiteral("You already run the latest version (1.5.7+38).")},
        {"another platform", R"({"platform":"Win32","latestVersion":"2.0.0","downloadUrl":"http://127.0.0.1/x.exe"})",
         QStringLiteral("Invalid manifest"), QStringLiteral("The manifest is not marked for linux platform.")},
        {"no platform", R"({"latestVersion":"2.0.0","downloadUrl":"http://127.0.0.1/x.exe"})",
         QStringLiteral("Invalid manifest"), QStringLiteral("The manifest is not marked for linux platform.")},
        {"not an object", "[1,2]", QStringLiteral("Check failed"), QStringLiteral("Manifest is not JSON object")},
        {"empty version", R"({"latestVersion":"","downloadUrl":"x","platform":"linux"})", QStringLiteral("Check failed"),
         QStringLiteral("latestVersion is missing")},
        {"404", {}, QStringLiteral("Check failed"), QStringLiteral("Server returned 404")},
    };
    // The two up-to-date rows show that the platform is matched regardless of case and that a
    // version key is read when latestVersion is absent. Both messages quote 1.5.7+38, though the
    // second manifest says 1.5.7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row's manifest is removed first, so the empty row finds nothing and the
        // server answers 404.
        QFile::remove(served.path(QStringLiteral("manifest.json")));
        if (!c.manifest.isEmpty()) {
            ASSERT_TRUE(served.write(QStringLiteral("manifest.json"), c.manifest));
        }
        auto task = screen->onCheckDesktopUpdate(flow());
        EXPECT_EQ(resultOf(task), std::make_pair(c.title, c.message));
    }
    // No outcome of a manual check writes a skipped version.
    EXPECT_FALSE(preferences.contains(kSkippedVersionKey));
}

TEST_F(ManualUpdateCheck, AnEmptyAddressNamesTheSettingToMake)
{
    // A manifest address of spaces only counts as missing, and no request reaches the served
    // folder.
    service = makeService(QStringLiteral("  "));
    auto task = screen->onCheckDesktopUpdate(flow());
    const auto [title, message] = resultOf(task);
    EXPECT_EQ(title, QStringLiteral("Missing endpoint"));
    EXPECT_TRUE(message.contains(QStringLiteral("VELMORANT_UPDATE_MANIFEST_URL"))) << message.toStdString();
    EXPECT_TRUE(served.requests().isEmpty());

    AppLocalizations::overrideActiveLocale(QLocale(QLocale::Thai));
    auto thai = screen->onCheckDesktopUpdate(flow());
    const auto [thaiTitle, thaiMessage] = resultOf(thai);
    EXPECT_EQ(thaiTitle, QStringLiteral("ยังไม่ได้ตั้งค่า endpoint"));
    EXPECT_TRUE(thaiMessage.contains(QStringLiteral("VELMORANT_UPDATE_MANIFEST_URL"))) << thaiMessage.toStdString();
    // The Thai text differs from the English one but still names the same setting.
    EXPECT_NE(thaiMessage, message);
}

TEST_F(ManualUpdateCheck, ASkippedVersionIsStillOfferedAndDecliningRecordsNothing)
{
    // A version skipped earlier, 1.6.0, is still offered when the check is started by hand.
    preferences.setString(kSkippedVersionKey, QStringLiteral("1.6.0"));
    publish(QStringLiteral("1.6.0"));
    auto task = screen->onCheckDesktopUpdate(flow());
    UpdatePromptDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&]() { return (dialog = visibleChild<UpdatePromptDialog>(page.get())) != nullptr; }, 5000));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("updateLatestVersion"))->text(),
              QStringLiteral("Latest version: 1.6.0"));
    // The key is removed before declining, so its absence afterwards proves that Later wrote
    // nothing.
    preferences.remove(kSkippedVersionKey);
    dialog->findChild<QPushButton*>(QStringLiteral("updateLater"))->click();
    finish(task);
    EXPECT_FALSE(preferences.contains(kSkippedVersionKey));
}

TEST_F(ManualUpdateCheck, ThaiResultTexts)
{
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::Thai));
    struct Case {
        QByteArray manifest;
        QString title;
        QString message;
    };
    const Case cases[] = {
        {R"({"platform":"linux","latestVersion":"1.5.7+38","downloadUrl":"http://127.0.0.1/x.AppImage"})",
         QStringLiteral("เป็นเวอร์ชันล่าสุดแล้ว"), QStringLiteral("คุณใช้เวอร์ชันล่าสุดอยู่แล้ว (1.5.7+38)")},
        {R"({"platform":"desktop","latestVersion":"2.0.0","downloadUrl":"http://127.0.0.1/x"})",
         QStringLiteral("Manifest ไม่ถูกต้อง"), QStringLiteral("Manifest นี้ไม่ได้ระบุว่าใช้กับแพลตฟอร์ม Linux")},
        {"[1,2]", QStringLiteral("ตรวจสอบไม่สำเร็จ"), QStringLiteral("Manifest is not JSON object")},
    };
    for (const Case& c : cases) {
        // Each row overwrites manifest.json, so no removal is needed between rows.
        ASSERT_TRUE(served.write(QStringLiteral("manifest.json"), c.manifest));
        auto task = screen->onCheckDesktopUpdate(flow());
        // Reasons that come from the service, such as the JSON error in the last row, stay in
        // English.
        EXPECT_EQ(resultOf(task), std::make_pair(c.title, c.message));
    }
}

}  // namespace
}  // namespace vlm::app::testing

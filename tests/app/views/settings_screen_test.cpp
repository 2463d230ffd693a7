/*
 * Tests the settings screen over an in-memory preferences store that outlives each simulated run:
 * the defaults of a fresh profile, a toggle of auto-reconnect that reaches the view model, the
 * summary chips and the store and survives a restart, the view model's publish-then-write order,
 * reading stored values at creation, and the chips' localized names in English and Thai. start()
 * rebuilds the provider container and the screen over the same preferences_, which is how a test
 * restarts the app.
 */
#include "app/widget_input.h"
#include "l10n/app_localizations.h"
#include "platform/desktop_platform.h"
#include "platform/memory_preferences.h"
#include "theme/app_theme.h"
#include "viewmodels/settings_view_model.h"
#include "views/screens/settings/settings_screen.h"
#include "views/screens/settings/settings_summary_card.h"
#include "views/widgets/status_pill.h"
#include "views/widgets/toggle_switch.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>

namespace vlm::app {
namespace {

// A chip that is on is drawn in the accent colour, an off one in grey.
bool isActive(const StatusPill* chip)
{
    return chip->color() == AppTheme::kPrimary;
}

// Each test begins with start(); TearDown clears any locale override so a Thai case cannot change
// the language of later tests.
class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { AppLocalizations::overrideActiveLocale(std::nullopt); }

    // A new run of the studio over the same stored preferences.
    void start()
    {
        // The old screen goes first, because it was built from the providers that the next line
        // replaces.
        screen_.reset();
        providers_ = std::make_unique<ProviderContainer>();
        // The container receives a forwarder rather than preferences_ itself, so destroying the
        // container leaves the stored values in place.
        providers_->provide<Preferences>([this](ProviderContainer&) {
            return std::make_unique<ForwardingPreferences>(preferences_);
        });
        SettingsViewModel::provide(*providers_);
        screen_ = std::make_unique<SettingsScreen>(*providers_);
        screen_->resize(700, 900);
    }
    SettingsViewModel& viewModel() { return providers_->read<SettingsViewModel>(); }

    // The providers own their store; this one outlives them, as the file does.
    class ForwardingPreferences : public Preferences {
    public:
        explicit ForwardingPreferences(MemoryPreferences& inner) : _inner(inner) {}
        QString getString(const QString& key, const QString& fallback) const override
        {
            return _inner.getString(key, fallback);
        }
        bool getBool(const QString& key, bool fallback) const override { return _inner.getBool(key, fallback); }
        bool setString(const QString& key, const QString& value) override { return _inner.setString(key, value); }
        bool setBool(const QString& key, bool value) override { return _inner.setBool(key, value); }
        bool remove(const QString& key) override { return _inner.remove(key); }
        bool contains(const QString& key) const override { return _inner.contains(key); }

    private:
        MemoryPreferences& _inner;
    };

    // Declared before providers_ and screen_, so it is destroyed after both.
    MemoryPreferences preferences_;
    std::unique_ptr<ProviderContainer> providers_;
    std::unique_ptr<SettingsScreen> screen_;
};

// A fresh profile shows the theme chip active, the monitor chip Disabled in grey and the
// auto-reconnect chip Enabled and active.
TEST_F(SettingsScreenTest, AFreshProfileShowsTheSwitchOnAndItsChips)
{
    EXPECT_TRUE(screen_->autoReconnectSwitch()->isChecked());
    const SettingsSummaryCard* summary = screen_->summary();
    EXPECT_EQ(summary->chip(0)->text(), QStringLiteral("Original theme"));
    EXPECT_TRUE(isActive(summary->chip(0)));
    EXPECT_EQ(summary->chip(1)->text(), QStringLiteral("Disabled"));
    EXPECT_FALSE(isActive(summary->chip(1)));
    EXPECT_EQ(summary->chip(2)->text(), QStringLiteral("Enabled"));
    EXPECT_TRUE(isActive(summary->chip(2)));
    // The theme mode is written as light without any user action.
    EXPECT_EQ(preferences_.getString(QStringLiteral("settings.themeMode")), QStringLiteral("light"));
    // The maintenance tools show only outside the test runner (VELMORANT_UNDER_TEST_RUNNER).
    EXPECT_EQ(screen_->debugSection() != nullptr, DesktopPlatform::isDesktopRuntime());
    EXPECT_EQ(screen_->findChild<QWidget*>(QStringLiteral("debugSection")) != nullptr,
              DesktopPlatform::isDesktopRuntime());
}

TEST_F(SettingsScreenTest, SwitchingOffShowsAtOnceIsStoredAndSurvivesARestart)
{
    screen_->show();
    // A single click flips the switch, and view model, chip and store all change at once.
    testing::clickWidget(screen_->autoReconnectSwitch());
    EXPECT_FALSE(viewModel().state().autoReconnect);
    EXPECT_EQ(screen_->summary()->chip(2)->text(), QStringLiteral("Disabled"));
    EXPECT_FALSE(isActive(screen_->summary()->chip(2)));
    ASSERT_TRUE(preferences_.contains(QStringLiteral("settings.autoReconnect")));
    EXPECT_FALSE(preferences_.getBool(QStringLiteral("settings.autoReconnect"), true));

    // start() keeps preferences_, so the new run reads the stored false.
    start();
    EXPECT_FALSE(viewModel().state().autoReconnect);
    EXPECT_FALSE(screen_->autoReconnectSwitch()->isChecked());
    EXPECT_EQ(screen_->summary()->chip(2)->text(), QStringLiteral("Disabled"));
}

TEST_F(SettingsScreenTest, TheViewModelPublishesBeforeItWrites)
{
    // Starts true so that a slot that never runs fails the test as well.
    bool storedWhenPublished = true;
    QObject::connect(&viewModel(), &StateNotifierBase::changed, [this, &storedWhenPublished] {
        storedWhenPublished = preferences_.contains(QStringLiteral("settings.autoReconnect"));
    });
    viewModel().setAutoReconnect(false);
    // At the moment changed fired the key had not yet been written.
    EXPECT_FALSE(storedWhenPublished);
    EXPECT_FALSE(preferences_.getBool(QStringLiteral("settings.autoReconnect"), true));
}

// Values written before start() are what the new view model reads.
TEST_F(SettingsScreenTest, ReadsTheStoredMonitorFlagAndAutoReconnectAtCreation)
{
    preferences_.setBool(QStringLiteral("settings.monitorEnabled"), true);
    preferences_.setBool(QStringLiteral("settings.autoReconnect"), false);
    start();
    EXPECT_TRUE(viewModel().state().monitorEnabled);
    EXPECT_FALSE(viewModel().state().autoReconnect);
    EXPECT_EQ(screen_->summary()->chip(1)->text(), QStringLiteral("Enabled"));
    EXPECT_TRUE(isActive(screen_->summary()->chip(1)));
}

// A chip shows only its value; the tooltip and accessible name add what the value is of, and every
// chip is at least 32 px tall.
TEST_F(SettingsScreenTest, ChipsThatShowOnlyAValueSayWhatItIsOf)
{
    struct Case {
        QLocale::Language language;
        QStringList names;
    };
    const Case cases[] = {
        {QLocale::English, {"Original theme", "Headphone monitor: Disabled", "Auto-reconnect on drop: Enabled"}},
        {QLocale::Thai, {"ธีมเดิม", "มอนิเตอร์หูฟัง: ปิด", "เชื่อมต่อใหม่อัตโนมัติเมื่อหลุด: เปิด"}},
    };
    for (const Case& test : cases) {
        // The locale is set before start() so that the screen is built in that language.
        AppLocalizations::overrideActiveLocale(QLocale(test.language));
        start();
        screen_->show();
        for (int i = 0; i < 3; ++i) {
            const StatusPill* chip = screen_->summary()->chip(i);
            EXPECT_EQ(chip->toolTip(), test.names[i]) << i;
            EXPECT_EQ(chip->accessibleName(), test.names[i]) << i;
            EXPECT_GE(chip->height(), 32) << i;
        }
    }
    // The name follows the value.
    testing::clickWidget(screen_->autoReconnectSwitch());
    // The loop ended on the Thai case, so the renamed tooltip is expected in Thai.
    EXPECT_EQ(screen_->summary()->chip(2)->toolTip(), QStringLiteral("เชื่อมต่อใหม่อัตโนมัติเมื่อหลุด: ปิด"));
}

// Title and chip values in Thai, monitor off and auto-reconnect on as in a fresh profile.
TEST_F(SettingsScreenTest, SpeaksThai)
{
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::Thai));
    start();
    EXPECT_EQ(screen_->findChild<QLabel*>(QStringLiteral("settingsTitle"))->text(), QStringLiteral("ตั้งค่า"));
    EXPECT_EQ(screen_->summary()->chip(0)->text(), QStringLiteral("ธีมเดิม"));
    EXPECT_EQ(screen_->summary()->chip(1)->text(), QStringLiteral("ปิด"));
    EXPECT_EQ(screen_->summary()->chip(2)->text(), QStringLiteral("เปิด"));
}

}  // namespace
}  // namespace vlm::app

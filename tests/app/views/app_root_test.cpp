#include "platform/json_file_preferences.h"
#include "support/studio_start.h"
#include "util/debouncer.h"
#include "views/app_root.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

namespace vlm::app {
namespace {

// Saves its one value through the usual 300 ms debounce.
class DraftViewModel {
public:
    explicit DraftViewModel(Preferences& preferences) : preferences_(preferences) {}
    void setDraft(const QString& text)
    {
        saves_.call([this, text] { preferences_.setString(QStringLiteral("draft"), text); });
    }
    void dispose() { saves_.flush(); }

private:
    Preferences& preferences_;
    Debouncer saves_;
};

class AppRootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(directory_.isValid());
        qputenv("VELMORANT_CONFIG_DIR", directory_.path().toUtf8());
        // The pads copy their sounds into the documents folder of this home.
        qputenv("HOME", directory_.path().toUtf8());
        root_ = std::make_unique<AppRoot>(engine::ModuleContext{});
        root_->providers().provide<DraftViewModel>([](ProviderContainer& providers) {
            return std::make_unique<DraftViewModel>(providers.read<Preferences>());
        });
    }
    void TearDown() override
    {
        root_.reset();
        qunsetenv("VELMORANT_CONFIG_DIR");
        qputenv("HOME", home_);
    }

    QString savedDraft() const
    {
        return JsonFilePreferences(directory_.path()).getString(QStringLiteral("draft"), QStringLiteral("none"));
    }

    QTemporaryDir directory_;
    const QByteArray home_ = qgetenv("HOME");
    std::unique_ptr<AppRoot> root_;
};

TEST_F(AppRootTest, AboutToQuitFlushesPendingSaves)
{
    root_->providers().read<DraftViewModel>().setDraft(QStringLiteral("last words"));
    EXPECT_EQ(savedDraft(), QStringLiteral("none"));

    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    EXPECT_TRUE(root_->providers().isDisposed());
    EXPECT_EQ(savedDraft(), QStringLiteral("last words"));
    // The root may still be destroyed afterwards without a second disposal.
    root_.reset();
    EXPECT_EQ(savedDraft(), QStringLiteral("last words"));
}

TEST_F(AppRootTest, DestroyingTheRootFlushesPendingSaves)
{
    root_->providers().read<DraftViewModel>().setDraft(QStringLiteral("closing"));
    root_.reset();
    EXPECT_EQ(savedDraft(), QStringLiteral("closing"));
}

TEST_F(AppRootTest, ShowsThePlaylistScreenAndTheRadioSoundPadsEffectsRecordingsAndSettingsTabs)
{
    ASSERT_EQ(test::chooseMainRole(*root_), QString());
    const auto* tabs = root_->findChild<QTabWidget*>(QStringLiteral("rootTabs"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 6);
    EXPECT_EQ(tabs->widget(0)->objectName(), QStringLiteral("playlistScreen"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Radio"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Sound Pads"));
    EXPECT_EQ(tabs->widget(2)->objectName(), QStringLiteral("soundPadsScreen"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("Effects"));
    EXPECT_EQ(tabs->widget(3)->objectName(), QStringLiteral("effectsScreen"));
    EXPECT_EQ(tabs->tabText(4), QStringLiteral("Recordings"));
    EXPECT_EQ(tabs->widget(4)->objectName(), QStringLiteral("recordingsScreen"));
    EXPECT_EQ(tabs->tabText(5), QStringLiteral("Settings"));
    EXPECT_EQ(tabs->widget(5)->objectName(), QStringLiteral("settingsScreen"));
}

TEST_F(AppRootTest, TheRadioDecksEditButtonShowsTheSoundPadsTab)
{
    ASSERT_EQ(test::chooseMainRole(*root_), QString());
    auto* tabs = root_->findChild<QTabWidget*>(QStringLiteral("rootTabs"));
    ASSERT_NE(tabs, nullptr);
    auto* edit = root_->findChild<QPushButton*>(QStringLiteral("deckEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(tabs->currentIndex(), 0);
    edit->click();
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("soundPadsScreen"));
}

TEST_F(AppRootTest, TheEffectsViewModelLoadsAtStartWithoutTheEffectsTab)
{
    // An unreadable saved value is set aside by the load itself, so the copy shows that the
    // root made the view model without anything reading it.
    root_.reset();
    JsonFilePreferences(directory_.path()).setString(QStringLiteral("effects_state_json"), QStringLiteral("not json"));
    root_ = std::make_unique<AppRoot>(engine::ModuleContext{});
    EXPECT_EQ(JsonFilePreferences(directory_.path()).getString(QStringLiteral("effects_state_json.unreadable")),
              QStringLiteral("not json"));
}

}  // namespace
}  // namespace vlm::app

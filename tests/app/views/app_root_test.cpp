#include "platform/json_file_preferences.h"
#include "util/debouncer.h"
#include "views/app_root.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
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
        root_ = std::make_unique<AppRoot>(engine::ModuleContext{});
        root_->providers().provide<DraftViewModel>([](ProviderContainer& providers) {
            return std::make_unique<DraftViewModel>(providers.read<Preferences>());
        });
    }
    void TearDown() override { qunsetenv("VELMORANT_CONFIG_DIR"); }

    QString savedDraft() const
    {
        return JsonFilePreferences(directory_.path()).getString(QStringLiteral("draft"), QStringLiteral("none"));
    }

    QTemporaryDir directory_;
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

TEST_F(AppRootTest, ShowsThePlaylistScreenTheRadioTabAndTheRecordingsTab)
{
    auto* tabs = root_->findChild<QTabWidget*>(QStringLiteral("rootTabs"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->widget(0)->objectName(), QStringLiteral("playlistScreen"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Radio"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Recordings"));
    EXPECT_EQ(tabs->widget(2)->objectName(), QStringLiteral("recordingsScreen"));
}

}  // namespace
}  // namespace vlm::app

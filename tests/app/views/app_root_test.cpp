/*
 * Tests AppRoot against a temporary config and home directory. Pending debounced saves are written
 * both on aboutToQuit and when the root is destroyed. Every navigation destination can be shown,
 * and the radio deck's edit button moves the shell to sound pads. The effects view model is built
 * at start even when its screen is never opened. The fixture registers DraftViewModel with the
 * root's providers, so disposing them flushes the draft's save.
 */
#include "platform/json_file_preferences.h"
#include "support/studio_start.h"
#include "util/debouncer.h"
#include "views/app_root.h"
#include "views/shell/desktop_nav_item.h"
#include "views/shell/desktop_navigation_pane.h"
#include "views/shell/desktop_shell.h"
#include "views/tour/coach_marks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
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
        // Each call restarts the debounce, so only the last text is written, 300 ms after the last
        // call, unless dispose flushes it first.
        saves_.call([this, text] { preferences_.setString(QStringLiteral("draft"), text); });
    }
    // Flushing writes any pending save at once; the two flush tests depend on the root's disposal
    // calling this.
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
        // The root's preferences are written to the temporary directory, where savedDraft reads
        // them back.
        qputenv("VELMORANT_CONFIG_DIR", directory_.path().toUtf8());
        // The pads copy their sounds into the documents folder of this home.
        qputenv("HOME", directory_.path().toUtf8());
        // The first-run tour would take the clicks.
        JsonFilePreferences(directory_.path()).setBool(kLiveCoachMarksSeenKey, true);
        root_ = std::make_unique<AppRoot>(engine::ModuleContext{});
        // The factory builds the draft model from the root's own Preferences, so its save lands in
        // the same file.
        root_->providers().provide<DraftViewModel>([](ProviderContainer& providers) {
            return std::make_unique<DraftViewModel>(providers.read<Preferences>());
        });
    }
    void TearDown() override
    {
        root_.reset();
        qunsetenv("VELMORANT_CONFIG_DIR");
        // HOME is restored to the value read when the fixture was built.
        qputenv("HOME", home_);
    }

    QString savedDraft() const
    {
        // A fresh reader goes to disk, so "none" means nothing has been written yet.
        return JsonFilePreferences(directory_.path()).getString(QStringLiteral("draft"), QStringLiteral("none"));
    }

    QTemporaryDir directory_;
    const QByteArray home_ = qgetenv("HOME");
    std::unique_ptr<AppRoot> root_;
};

TEST_F(AppRootTest, AboutToQuitFlushesPendingSaves)
{
    root_->providers().read<DraftViewModel>().setDraft(QStringLiteral("last words"));
    // The debounce has not fired yet, so nothing is on disk.
    EXPECT_EQ(savedDraft(), QStringLiteral("none"));

    // The aboutToQuit signal is emitted directly, as quitting the application would emit it.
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

TEST_F(AppRootTest, EveryScreenIsReachableThroughTheShellsNavigation)
{
    // The shell is reached only after choosing the Main role; an empty string from the helper
    // means it succeeded.
    ASSERT_EQ(test::chooseMainRole(*root_), QString());
    const std::vector<std::pair<NavId, QString>> screens{
        {NavId::playlist, QStringLiteral("playlistScreen")},   {NavId::radio, QStringLiteral("radioScreen")},
        {NavId::effects, QStringLiteral("effectsScreen")},     {NavId::soundPads, QStringLiteral("soundPadsScreen")},
        {NavId::record, QStringLiteral("recordingsScreen")},   {NavId::live, QStringLiteral("liveVideoScreen")},
        {NavId::settings, QStringLiteral("settingsScreen")},
    };
    for (const auto& [id, objectName] : screens) {
        QWidget* screen = test::showDestination(*root_, id);
        ASSERT_NE(screen, nullptr) << objectName.toStdString();
        EXPECT_EQ(screen->objectName(), objectName);
        EXPECT_TRUE(screen->isVisible()) << objectName.toStdString();
    }
}

TEST_F(AppRootTest, TheRadioDecksEditButtonShowsTheSoundPadsScreen)
{
    ASSERT_EQ(test::chooseMainRole(*root_), QString());
    ASSERT_NE(test::showDestination(*root_, NavId::radio), nullptr);
    auto* shell = root_->findChild<DesktopShell*>();
    auto* edit = root_->findChild<QPushButton*>(QStringLiteral("deckEdit"));
    ASSERT_NE(edit, nullptr);
    edit->click();
    EXPECT_EQ(shell->selected(), NavId::soundPads);
    ASSERT_NE(shell->shownScreen(), nullptr);
    EXPECT_EQ(shell->shownScreen()->objectName(), QStringLiteral("soundPadsScreen"));
    ASSERT_NE(shell->pane(), nullptr);
    EXPECT_TRUE(shell->pane()->item(NavId::soundPads)->isSelected());
}

TEST_F(AppRootTest, TheEffectsViewModelLoadsAtStartWithoutTheEffectsScreen)
{
    // An unreadable saved value is set aside by the load itself, so the copy shows that the
    // root made the view model without anything reading it.
    root_.reset();
    // The unreadable value is written while no root exists, so the next root's load is the first
    // to see it.
    JsonFilePreferences(directory_.path()).setString(QStringLiteral("effects_state_json"), QStringLiteral("not json"));
    root_ = std::make_unique<AppRoot>(engine::ModuleContext{});
    // Nothing read the effects view model, yet the value was set aside under the ".unreadable"
    // key, which shows the root built that model and ran its load.
    EXPECT_EQ(JsonFilePreferences(directory_.path()).getString(QStringLiteral("effects_state_json.unreadable")),
              QStringLiteral("not json"));
}

}  // namespace
}  // namespace vlm::app

/*
 * Tests the tray service. When its tray-availability callback returns true, initialize builds an
 * icon and a menu whose entries carry keys in their action data. Triggering those entries, or a
 * left click on the icon, calls the show and quit callbacks given to initialize. updateLabels
 * replaces the menu with one in the given language only when the texts differ, which the tests
 * observe through QPointer guards going null. When there is no tray or the icon resource fails to
 * load, the service stays not ready, with no icon or menu, yet onTrayMenuItemClick still routes
 * keys to the stored callbacks.
 */
#include "l10n/app_localizations.h"
#include "platform/desktop/desktop_tray_service.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace vlm::app {
namespace {

// Flattens the menu into its visible texts and writes separators as "--", so an expected list
// shows exactly where the separator sits.
QStringList entryTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("--") : action->text());
    return texts;
}

// Looks an action up by the key held in its data rather than by its text, so the same lookup works
// in any language; returns nullptr when no action carries that key.
QAction* entry(const QMenu* menu, const QString& key)
{
    for (QAction* action : menu->actions()) {
        if (action->data().toString() == key)
            return action;
    }
    return nullptr;
}

// Counts callback invocations, so a test can check which callback a click reached and how many
// times.
struct Calls {
    int shows = 0;
    int quits = 0;
};

TEST(DesktopTrayServiceTest, WithATrayShowsTheIconWithItsEnglishMenuAndRoutesClicks)
{
    // The constructor's callback answers whether a system tray exists; returning true lets
    // initialize build the icon and the menu.
    DesktopTrayService tray([] { return true; });
    Calls calls;
    tray.initialize([&calls] { ++calls.shows; }, [&calls] { ++calls.quits; });
    ASSERT_TRUE(tray.isReady());
    // After initialize, the static instance() accessor returns this very object.
    EXPECT_EQ(DesktopTrayService::instance(), &tray);
    EXPECT_EQ(tray.trayIcon()->toolTip(), QStringLiteral("VELMORANT"));
    EXPECT_FALSE(tray.trayIcon()->icon().isNull());
    ASSERT_EQ(tray.trayIcon()->contextMenu(), tray.menu());
    EXPECT_EQ(entryTexts(tray.menu()), (QStringList{"Show window", "--", "Quit VELMORANT"}));

    // Entries are found by key, so routing is checked separately from the English texts asserted
    // above.
    entry(tray.menu(), QStringLiteral("open"))->trigger();
    EXPECT_EQ(calls.shows, 1);
    entry(tray.menu(), QStringLiteral("quit"))->trigger();
    EXPECT_EQ(calls.quits, 1);
    // A left click shows the window; the right button's menu is the context menu itself.
    emit tray.trayIcon()->activated(QSystemTrayIcon::Trigger);
    // The Context activation must call neither callback: shows reaches 2 only from the "open"
    // entry plus the Trigger activation, and quits stays at the 1 from the "quit" entry.
    emit tray.trayIcon()->activated(QSystemTrayIcon::Context);
    EXPECT_EQ(calls.shows, 2);
    EXPECT_EQ(calls.quits, 1);
}

TEST(DesktopTrayServiceTest, RelabelsInThaiAndRebuildsNothingWhenTheLabelsAreTheSame)
{
    DesktopTrayService tray([] { return true; });
    tray.initialize([] {}, [] {});
    ASSERT_TRUE(tray.isReady());
    const AppLocalizationsTh thai;
    const AppLocalizationsEn english;

    // A QPointer becomes null when its QAction is deleted, so it shows whether updateLabels
    // replaced the menu's actions.
    QPointer<QAction> englishEntry = entry(tray.menu(), QStringLiteral("open"));
    tray.updateLabels(english);
    // The menu already shows English, so relabelling in English must keep the same action object.
    EXPECT_FALSE(englishEntry.isNull()) << "an unchanged label rebuilt the menu";

    tray.updateLabels(thai);
    // A different language rebuilds the menu, which deletes the old actions.
    EXPECT_TRUE(englishEntry.isNull());
    EXPECT_EQ(entryTexts(tray.menu()), (QStringList{"แสดงหน้าต่าง", "--", "ออกจาก VELMORANT"}));
    QPointer<QAction> thaiEntry = entry(tray.menu(), QStringLiteral("quit"));
    // The guard is taken after the rebuild, so only this second, same-language call is being
    // checked.
    tray.updateLabels(thai);
    EXPECT_FALSE(thaiEntry.isNull()) << "a same-language relabel rebuilt the menu";
}

TEST(DesktopTrayServiceTest, StaysNotReadyWithoutATrayOrWithoutItsIcon)
{
    struct Case {
        const char* what;
        bool trayAvailable;
        QString icon;
    };
    // One case per way to fail: the tray check returns false while the icon resource is the real
    // one, or a tray exists but the icon path cannot be loaded.
    const Case cases[] = {
        {"no tray", false, DesktopTrayService::kIconResource},
        {"icon missing", true, QStringLiteral(":/no/such/icon.png")},
    };
    for (const Case& test : cases) {
        const bool available = test.trayAvailable;
        // The second constructor argument sets the icon resource path that initialize tries to
        // load.
        DesktopTrayService tray([available] { return available; }, test.icon);
        int quits = 0;
        tray.initialize([] {}, [&quits] { ++quits; });
        EXPECT_FALSE(tray.isReady()) << test.what;
        EXPECT_EQ(tray.trayIcon(), nullptr) << test.what;
        // Relabelling while not ready must not create a menu.
        tray.updateLabels(AppLocalizationsTh());
        EXPECT_EQ(tray.menu(), nullptr) << test.what;
        // The callbacks are kept, so a key from elsewhere still reaches them.
        tray.onTrayMenuItemClick(QStringLiteral("quit"));
        // An unknown key calls neither callback, so quits counts only the "quit" key and ends at
        // 1.
        tray.onTrayMenuItemClick(QStringLiteral("other"));
        EXPECT_EQ(quits, 1) << test.what;
    }
}

}  // namespace
}  // namespace vlm::app

/*
 * Drives the studio's start-up UI in tests through the same clicks a user makes. chooseMainRole
 * waits for the role screen to be laid out, clicks the Main card and waits for the desktop shell.
 * showDestination needs that shell: it reveals the navigation pane if hidden, clicks the item and
 * waits until the screen has settled. Both poll with waitUntil and report failure by return value,
 * a message or null, not by asserting.
 */
#include "studio_start.h"

#include "app/widget_input.h"
#include "support/wait_until.h"
#include "views/shell/desktop_nav_item.h"
#include "views/shell/desktop_navigation_pane.h"
#include "views/shell/desktop_shell.h"
#include "views/shell/rail_reveal_handle.h"
#include "views/shell/screen_switcher.h"
#include "views/start/role_card.h"
#include "views/start/role_select_screen.h"

namespace vlm::test {

namespace {

// Returns the first visible descendant of type T, optionally matched by object name, in
// findChildren order. Returns null when none is visible.
template <class T>
T* visibleChild(QWidget& root, const QString& name = QString())
{
    for (auto* candidate : root.findChildren<T*>(name)) {
        if (candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

}  // namespace

QString chooseMainRole(QWidget& root, int timeoutMs)
{
    // Children of a hidden window never become visible, so the window is shown first.
    if (!root.window()->isVisible())
        root.window()->show();
    app::RoleSelectScreen* choice = nullptr;
    // Shown and laid out: a card without a size takes no click.
    const bool shown = waitUntil(
        [&]() {
            choice = visibleChild<app::RoleSelectScreen>(root);
            return choice != nullptr && !choice->mainCard()->size().isEmpty();
        },
        timeoutMs);
    if (!shown)
        return QStringLiteral("the role choice did not show after the splash");
    // The wait above ensures the card has a size, so the click lands on it.
    app::testing::clickWidget(choice->mainCard());
    if (!waitUntil([&]() { return visibleChild<app::DesktopShell>(root) != nullptr; }, timeoutMs))
        return QStringLiteral("the desktop shell did not show after choosing Main");
    // An empty string means success.
    return {};
}

QWidget* showDestination(QWidget& root, app::NavId id, int timeoutMs)
{
    auto* shell = visibleChild<app::DesktopShell>(root);
    if (shell == nullptr)
        return nullptr;
    // A null pane means it is not out, so the reveal handle is clicked and the pane awaited.
    if (shell->pane() == nullptr) {
        if (shell->revealHandle() == nullptr)
            return nullptr;
        app::testing::clickWidget(shell->revealHandle());
        if (!waitUntil([&]() { return shell->pane() != nullptr && shell->pane()->isVisible(); }, timeoutMs))
            return nullptr;
    }
    app::DesktopNavItem* item = shell->pane()->item(id);
    if (item == nullptr)
        return nullptr;
    app::testing::clickWidget(item);
    // Only non-live destinations use the switcher in the wait below.
    auto* switcher = shell->findChild<app::ScreenSwitcher*>();
    const bool settled = waitUntil(
        [&]() {
            if (shell->selected() != id)
                return false;
            // The live screen is checked by its own visibility. Other screens must also wait for
            // the switcher's fade to end.
            if (id == app::NavId::live)
                return shell->liveScreen() != nullptr && shell->liveScreen()->isVisible();
            return shell->shownScreen() != nullptr && !switcher->isFading();
        },
        timeoutMs);
    if (!settled)
        return nullptr;
    // The same choice as the wait, so the returned screen is the one whose readiness was checked.
    return id == app::NavId::live ? shell->liveScreen() : shell->shownScreen();
}

}  // namespace vlm::test

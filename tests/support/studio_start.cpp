#include "studio_start.h"

#include "app/widget_input.h"
#include "support/wait_until.h"
#include "views/start/role_card.h"
#include "views/start/role_select_screen.h"

#include <QTabWidget>

namespace vlm::test {

namespace {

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
    app::testing::clickWidget(choice->mainCard());
    if (!waitUntil([&]() { return visibleChild<QTabWidget>(root, QStringLiteral("rootTabs")) != nullptr; }, timeoutMs))
        return QStringLiteral("the Main page did not show after choosing Main");
    return {};
}

}  // namespace vlm::test

/*
 * Stacks the live console and the screen switcher in one layout where every page stays visible,
 * and arrange decides which one is on top. The console is made through the callback only when
 * first needed. It is deleted only when live is neither selected nor kept alive. The body's
 * background follows the selection.
 */
#include "shell_body.h"

#include "screen_switcher.h"
#include "theme/app_theme.h"

#include <QStackedLayout>

namespace vlm::app {

ShellBody::ShellBody(std::function<QWidget*(QWidget* parent)> makeLiveScreen, QWidget* parent)
    : QWidget(parent), _makeLiveScreen(std::move(makeLiveScreen))
{
    setObjectName(QStringLiteral("shellBody"));
    setAutoFillBackground(true);
    _stack = new QStackedLayout(this);
    // StackAll keeps every page visible, so a mounted console keeps drawing beneath the switcher
    // rather than being hidden by the layout.
    _stack->setStackingMode(QStackedLayout::StackAll);
    _switcher = new ScreenSwitcher(this);
    _stack->addWidget(_switcher);
}

void ShellBody::arrange(bool liveSelected, bool keepLiveAlive)
{
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgba(liveSelected ? kLiveBackground : AppTheme::kPageBackground));
    setPalette(background);

    const bool liveMounted = liveSelected || keepLiveAlive;
    if (liveMounted && !_live) {
        _live = _makeLiveScreen(this);
        // It is inserted ahead of the switcher; which one is on top is settled below by
        // setCurrentWidget, hide and raise.
        _stack->insertWidget(0, _live);
        _live->show();
    }
    if (!liveMounted && _live) {
        // Later: this may run inside one of the console's own handlers.
        QWidget* live = _live;
        _live.clear();
        _stack->removeWidget(live);
        live->hide();
        live->deleteLater();
    }
    if (liveSelected) {
        // The screen of another destination is let go when live is chosen again.
        _switcher->clear();
        _stack->setCurrentWidget(_live);
        // Under StackAll the switcher would stay visible over the console unless it is hidden
        // explicitly.
        _switcher->hide();
        return;
    }
    _stack->setCurrentWidget(_switcher);
    _switcher->show();
    _switcher->raise();
}

}  // namespace vlm::app

/*
 * Builds QMenu entries, plain or as red danger buttons, and opens the menu under a widget at the
 * point popupPosition computes from the anchor, window and screen areas.
 */
#include "popup_menu.h"

#include "popup_placement.h"

#include <QPushButton>
#include <QScreen>
#include <QWidgetAction>

namespace vlm::app {

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {}

QAction* PopupMenu::addEntry(const QString& text, const QString& objectName)
{
    QAction* action = addAction(text);
    action->setObjectName(objectName);
    return action;
}

QAction* PopupMenu::addDangerEntry(const QString& text, const QString& objectName)
{
    // A QWidgetAction shows the styled button in place of a normal entry, yet callers still
    // connect to the returned action's triggered signal.
    auto* action = new QWidgetAction(this);
    action->setObjectName(objectName);
    action->setText(text);
    auto* button = new QPushButton(text, this);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #FF4757; text-align: left; padding: 4px 24px;"
                                         " border: none; } QPushButton:hover { background: #F1F0FB; }"));
    action->setDefaultWidget(button);
    connect(button, &QPushButton::clicked, this, [this, action]() {
        // The menu closes before the action triggers, so handlers run with the menu gone, as for a
        // plain entry.
        close();
        action->trigger();
    });
    addAction(action);
    return action;
}

void PopupMenu::popupBelow(QWidget* anchor)
{
    const QWidget* window = anchor->window();
    const QRect anchorArea(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QRect windowArea(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QScreen* screen = window->screen();
    // With no screen, the window's area bounds the menu.
    const QRect screenArea = screen ? screen->availableGeometry() : windowArea;
    // sizeHint gives the menu's size before it has been shown.
    popup(popupPosition(sizeHint(), anchorArea, windowArea, screenArea));
}

}  // namespace vlm::app

#pragma once

#include "app/widget_input.h"
#include "support/wait_until.h"
#include "views/screens/live/fx/fx_controls.h"
#include "views/screens/live/fx/fx_row.h"
#include "views/screens/live/fx/fx_tab_pill.h"
#include "views/screens/live/fx/fx_toolbar.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace vlm::app::testing {

// The Effects sheet's parts as an operator finds them: rows by title, their trailing
// controls, the action squares under the list, chips' menu items and the tab pills.

// Lets the sheet rebuild after a change and reach its new height; a sheet that closes meanwhile
// ends the wait.
inline void settleSheet(const QPointer<FxToolbar>& toolbar)
{
    vlm::test::pumpEvents(20);
    vlm::test::waitUntil([&]() { return !toolbar || !toolbar->isResizing(); });
}

inline FxRow* sheetRow(const FxToolbar* toolbar, const QString& title)
{
    for (FxRow* candidate : toolbar->groups()->findChildren<FxRow*>()) {
        if (candidate->title() == title)
            return candidate;
    }
    return nullptr;
}

inline QStringList sheetRowTitles(const FxToolbar* toolbar)
{
    QStringList titles;
    for (FxRow* candidate : toolbar->groups()->findChildren<FxRow*>())
        titles << candidate->title();
    return titles;
}

template <class Control>
Control* sheetTrailing(const FxToolbar* toolbar, const QString& title)
{
    FxRow* found = sheetRow(toolbar, title);
    return found ? qobject_cast<Control*>(found->trailing()) : nullptr;
}

// The action square with that label under the list.
inline QPushButton* sheetSquare(const FxToolbar* toolbar, const QString& label)
{
    for (QPushButton* button : toolbar->groups()->findChildren<QPushButton*>(QStringLiteral("fxActionSquare"))) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

// A tap on the body of the row with that title, scrolled into view first; false when there is none.
inline bool tapSheetRow(const QPointer<FxToolbar>& toolbar, const QString& title)
{
    FxRow* found = sheetRow(toolbar, title);
    if (!found)
        return false;
    toolbar->reveal(found);
    clickAt(found, QPointF(found->width() / 2.0, found->height() / 2.0));
    settleSheet(toolbar);
    return true;
}

// Opens the chip's menu and picks the enabled item with that text; false when there is none.
inline bool chooseInChip(FxChip* chip, const QString& label)
{
    if (!chip)
        return false;
    chip->click();
    QMenu* menu = chip->menu();
    if (!menu)
        return false;
    for (QAction* action : menu->actions()) {
        if (action->text() == label && action->isEnabled()) {
            action->trigger();
            menu->close();
            return true;
        }
    }
    menu->close();
    return false;
}

// The visible tab pill with that label.
inline FxTabPill* sheetTab(const FxToolbar* toolbar, const QString& label)
{
    for (FxTabPill* candidate : toolbar->findChildren<FxTabPill*>()) {
        if (candidate->text() == label && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

// The header's count ("2 on"), empty when it shows none.
inline QString sheetCount(const FxToolbar* toolbar)
{
    for (FxCountPill* candidate : toolbar->findChildren<FxCountPill*>()) {
        if (candidate->isVisible())
            return candidate->label();
    }
    return {};
}

// The dialog of that kind shown in window, once it shows; null when none does.
template <class Dialog>
Dialog* shownDialog(const QWidget* window)
{
    Dialog* found = nullptr;
    vlm::test::waitUntil([&]() {
        for (Dialog* candidate : window->findChildren<Dialog*>()) {
            if (candidate->isVisible())
                found = candidate;
        }
        return found != nullptr;
    });
    return found;
}

// Clicks the button of dialog with that object name; false when there is none.
inline bool pressIn(const QWidget* dialog, const char* objectName)
{
    auto* button = dialog ? dialog->findChild<QPushButton*>(QString::fromLatin1(objectName)) : nullptr;
    if (!button)
        return false;
    button->click();
    return true;
}

// Picks path in the file dialog once one shows, as a user does; false when none showed or it
// was not the studio's own dialog.
inline bool pickInFileDialog(const QString& path)
{
    QFileDialog* picker = nullptr;
    vlm::test::waitUntil([&]() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible())
                picker = dialog;
        }
        return picker != nullptr;
    });
    if (!picker || !picker->testOption(QFileDialog::DontUseNativeDialog))
        return false;
    picker->selectFile(path);
    // A name field with the focus keeps what it holds: the path is typed there too.
    if (auto* name = picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    QMetaObject::invokeMethod(picker, "accept");
    return true;
}

}  // namespace vlm::app::testing

#pragma once

#include "app/shell/shell_fixture.h"
#include "app/widget_input.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"
#include "views/screens/live/fx/fx_controls.h"
#include "views/screens/live/fx/fx_row.h"
#include "views/screens/live/fx/show_fx_sheet.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/toggle_switch.h"

#include <QAction>
#include <QPointer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace vlm::app::testing {

// A studio window over the studio's view models, a broadcast bridge on a scripted host that
// carries program video, and the Effects sheet opened on demand.
class FxSheetFixture : public ShellFixture {
public:
    void SetUp() override
    {
        ShellFixture::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        window->show();
        vlm::test::waitUntil([&]() { return window->isVisible(); });
    }

    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellFixture::TearDown();
    }

    FxToolbar* openSheet()
    {
        toolbar = showFxSheet(window.get(), {&camera(), &broadcast(), &broadcastBridge});
        settle();
        return toolbar;
    }

    // Lets the sheet rebuild after a change and reach its new height.
    void settle() const
    {
        vlm::test::pumpEvents(20);
        vlm::test::waitUntil([&]() { return !toolbar || !toolbar->isResizing(); });
    }

    // A tap on the body of the row with that title, scrolled into view first.
    void tapRow(const QString& title) const
    {
        FxRow* found = row(title);
        ASSERT_NE(found, nullptr) << title.toStdString();
        toolbar->reveal(found);
        clickAt(found, QPointF(found->width() / 2.0, found->height() / 2.0));
        settle();
    }

    void setFx(const ProgramFx& fx)
    {
        camera().setProgramFx(fx);
        settle();
    }

    const ProgramFx& fx() { return camera().state().programFx; }

    void showTab(FxTab tab)
    {
        toolbar->selectTab(tab);
        settle();
    }

    FxRow* row(const QString& title) const
    {
        for (FxRow* candidate : toolbar->groups()->findChildren<FxRow*>()) {
            if (candidate->title() == title)
                return candidate;
        }
        return nullptr;
    }

    QStringList rowTitles() const
    {
        QStringList titles;
        for (FxRow* candidate : toolbar->groups()->findChildren<FxRow*>())
            titles << candidate->title();
        return titles;
    }

    template <class Control>
    Control* trailing(const QString& title) const
    {
        FxRow* found = row(title);
        return found ? qobject_cast<Control*>(found->trailing()) : nullptr;
    }

    // The enabled action square with that label under the list, or a disabled one when no enabled one is.
    QPushButton* square(const QString& label) const
    {
        for (QPushButton* button : toolbar->groups()->findChildren<QPushButton*>(QStringLiteral("fxActionSquare"))) {
            if (button->text() == label)
                return button;
        }
        return nullptr;
    }

    // Opens the chip's menu and picks the item with that text; false when there is none.
    bool choose(FxChip* chip, const QString& label) const
    {
        chip->click();
        QMenu* menu = chip->menu();
        if (!menu)
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text() == label && action->isEnabled()) {
                action->trigger();
                menu->close();
                settle();
                return true;
            }
        }
        menu->close();
        return false;
    }

    template <class Dialog>
    Dialog* openDialog() const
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

    void press(QWidget* dialog, const char* objectName) const
    {
        auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(objectName));
        ASSERT_NE(button, nullptr) << objectName;
        button->click();
        settle();
    }

    QTemporaryDir root;
    vlm::test::ScopedEnvironment dataHome{"XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8()};
    std::unique_ptr<QWidget> window;
    QPointer<FxToolbar> toolbar;
};

}  // namespace vlm::app::testing

#pragma once

#include "app/shell/shell_fixture.h"
#include "app/fx_sheet/fx_sheet_lookup.h"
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
    void settle() const { settleSheet(toolbar); }

    // A tap on the body of the row with that title, scrolled into view first.
    void tapRow(const QString& title) const { ASSERT_TRUE(tapSheetRow(toolbar, title)) << title.toStdString(); }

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

    FxRow* row(const QString& title) const { return sheetRow(toolbar, title); }

    QStringList rowTitles() const { return sheetRowTitles(toolbar); }

    template <class Control>
    Control* trailing(const QString& title) const
    {
        return sheetTrailing<Control>(toolbar, title);
    }

    // The action square with that label under the list.
    QPushButton* square(const QString& label) const { return sheetSquare(toolbar, label); }

    // Opens the chip's menu and picks the item with that text; false when there is none.
    bool choose(FxChip* chip, const QString& label) const
    {
        const bool chosen = chooseInChip(chip, label);
        settle();
        return chosen;
    }

    template <class Dialog>
    Dialog* openDialog() const
    {
        return shownDialog<Dialog>(window.get());
    }

    void press(QWidget* dialog, const char* objectName) const
    {
        ASSERT_TRUE(pressIn(dialog, objectName)) << objectName;
        settle();
    }

    QTemporaryDir root;
    vlm::test::ScopedEnvironment dataHome{"XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8()};
    std::unique_ptr<QWidget> window;
    QPointer<FxToolbar> toolbar;
};

}  // namespace vlm::app::testing

// Esc, Tab and the focus across the window's dialogs, sheets and pushed pages, with keys
// delivered where the application delivers them: to the focused widget, else the window.
#include "app/widget_input.h"
#include "support/color_contrast.h"
#include "support/wait_until.h"
#include "util/launch_task.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/confirm_dialog.h"
#include "views/widgets/focus_ring.h"
#include "views/widgets/overlay/modal_dialog.h"
#include "views/widgets/page_stack.h"
#include "views/widgets/pressable_surface.h"
#include "views/widgets/tap_target.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

// The fixture gives every test a 900x700 window with one "pageButton" control that holds the focus
// at the start. sheetButton stays null until openSheet runs.
class OverlayKeyboardTest : public ::testing::Test {
public:
    void SetUp() override
    {
        window->resize(900, 700);
        opener->setObjectName(QStringLiteral("pageButton"));
        opener->setGeometry(20, 20, 160, 40);
        window->show();
        window->activateWindow();
        // Focus calls only take effect in the active window, so SetUp stops here rather than
        // running tests whose focus calls would do nothing.
        ASSERT_TRUE(waitUntil([&]() { return window->isActiveWindow(); }));
        // The page control starts focused, so each sheet or page has a known widget to hand the
        // focus back to.
        opener->setFocus();
    }

    // A key as the user types it: to the focused widget, else to the window.
    void type(int key)
    {
        // With no focus widget the key goes to the top-level window. That is how the "nowhere" Esc
        // case still reaches the overlays.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        pressKey(target, key);
        // Closing an overlay or moving the focus can leave queued work. Twenty rounds of pumping
        // let it finish before the test looks.
        pumpEvents(20);
    }

    // A sheet with one button, opened from the focused control.
    BottomSheet* openSheet()
    {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        sheetButton = new QPushButton(QStringLiteral("Edit"), content);
        sheetButton->setObjectName(QStringLiteral("sheetButton"));
        column->addWidget(sheetButton);
        auto* sheet = new BottomSheet(window.get(), content);
        // The focus is set after the sheet exists, so the sheet's button, not the page, is focused
        // when a dialog opens over it.
        sheetButton->setFocus();
        return sheet;
    }

public:
    QPointer<ModalDialog> openConfirm()
    {
        // launch starts the ask without the test waiting on its answer, so the dialog stays open
        // while the test goes on.
        launch(ConfirmDialog::ask(window.get(), QStringLiteral("Remove"), QStringLiteral("Sure?"),
                                  QStringLiteral("Remove"), QString()));
        // The dialog appears only after queued events run. If it never did, findChild returns
        // null, which callers catch with ASSERT_TRUE.
        pumpEvents(10);
        // The QPointer goes null once the dialog is deleted, which the tests use to wait for it to
        // close.
        return window->findChild<ConfirmDialog*>();
    }

    // Declared before opener, so the window exists when opener's initializer parents the button to
    // it. The unique_ptr deletes the window and every child after each test.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPushButton* opener = new QPushButton(QStringLiteral("Open"), window.get());
    QPushButton* sheetButton = nullptr;
};

TEST_F(OverlayKeyboardTest, EscClosesOnlyTheTopmostWhereverTheFocusIs)
{
    const struct {
        const char* name;
        // Where the focus is when Esc comes, with the dialog over the sheet.
        std::function<void(OverlayKeyboardTest&)> focus;
    } cases[] = {
        {"in the dialog", [](OverlayKeyboardTest&) {}},
        {"left in the sheet below", [](OverlayKeyboardTest& test) { test.sheetButton->setFocus(); }},
        {"nowhere", [](OverlayKeyboardTest&) { QApplication::focusWidget()->clearFocus(); }},
        {"on the page below", [](OverlayKeyboardTest& test) { test.opener->setFocus(); }},
    };
    // Each round builds a fresh sheet with a dialog over it. The first Esc must close only the
    // dialog wherever the focus is, and the second must close the sheet.
    for (const auto& check : cases) {
        SCOPED_TRACE(check.name);
        // Each round starts from the page control, so the previous round's focus does not carry
        // over.
        opener->setFocus();
        QPointer<BottomSheet> sheet = openSheet();
        QPointer<ModalDialog> dialog = openConfirm();
        ASSERT_TRUE(dialog);
        // The focus moves only after both overlays are up. For "nowhere", type() then sends the
        // Esc to the window itself.
        check.focus(*this);
        type(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&]() { return !dialog || !dialog->isVisible(); }));
        EXPECT_TRUE(sheet && sheet->isVisible()) << "the sheet behind closed too";
        type(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&]() { return !sheet || !sheet->isVisible(); })) << "the second Esc missed the sheet";
        // Waits for the sheet to be deleted so nothing from this round is left in the window when
        // the next round starts. Its result is not checked, since the expectation above already
        // reports a sheet that stayed.
        waitUntil([&]() { return !sheet; });
    }
}

TEST_F(OverlayKeyboardTest, AClosedDialogGivesTheFocusBackToItsOpenerSoEscReachesTheSheet)
{
    const struct {
        const char* name;
        // When true, the sheet's button is deleted while the dialog is over it, so the dialog has
        // nothing left to give the focus back to.
        bool isOpenerDeleted;
        // What the focus is on once the dialog has gone.
        const char* focused;
    } cases[] = {
        {"opener kept", false, "sheetButton"},
        // A sheet that rebuilds its rows while the dialog is open.
        {"opener gone", true, "bottomSheet"},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.name);
        opener->setFocus();
        QPointer<BottomSheet> sheet = openSheet();
        QPointer<ModalDialog> dialog = openConfirm();
        ASSERT_TRUE(dialog);
        // On opening, the dialog must take the focus itself or give it to one of its children.
        EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()) || dialog->hasFocus());
        if (check.isOpenerDeleted)
            delete sheetButton;
        clickWidget(dialog->findChild<QPushButton*>(QStringLiteral("confirmCancel")));
        ASSERT_TRUE(waitUntil([&]() { return !dialog; }));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // With the button kept, the focus returns to it. With the button deleted, the focus falls
        // back to the sheet, whose object name is "bottomSheet".
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(check.focused));
        type(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&]() { return !sheet; }));
        // The page control was focused when this round's sheet opened, so closing the sheet must
        // hand the focus back to it.
        EXPECT_EQ(QApplication::focusWidget(), opener) << "the sheet gave the focus back to the page";
    }
}

TEST_F(OverlayKeyboardTest, ADialogWithATextFieldOpensWithTheFocusInIt)
{
    const struct {
        const char* name;
        bool isActionEnabled;
        bool hasField;
        const char* focused;
    } cases[] = {
        // The first name of a camera: Save waits for text.
        {"field, action disabled", false, true, "field"},
        {"field, action enabled", true, true, "field"},
        {"no field", true, false, "action"},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.name);
        auto* dialog = new ModalDialog(QStringLiteral("Name this camera"));
        if (check.hasField) {
            // The hidden field comes ahead of the visible one, so opening must skip fields that
            // are not shown instead of taking the first line edit.
            auto* hidden = new QLineEdit(dialog);
            hidden->setObjectName(QStringLiteral("hiddenField"));
            dialog->content()->addWidget(hidden);
            hidden->hide();
            auto* field = new QLineEdit(dialog);
            field->setObjectName(QStringLiteral("field"));
            dialog->content()->addWidget(field);
        }
        // The third argument is the button's object name, "action". The "no field" case expects
        // that button to hold the focus, and a disabled Save must not draw the focus away from the
        // field.
        dialog->addAction(ButtonKind::filled, QStringLiteral("Save"), QStringLiteral("action"))
            ->setEnabled(check.isActionEnabled);
        dialog->present(window.get());
        // Checked right after present() with no event pumping, so the focus must already be set
        // when present returns.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(check.focused));
        if (check.hasField) {
            // Typing through the focus widget proves the key lands in the visible field, not in
            // the hidden one.
            typeText(QApplication::focusWidget(), QStringLiteral("a"));
            EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("field"))->text(), QStringLiteral("a"));
        }
        dialog->reject();
        // Lets the rejected dialog go before the next case presents another one.
        pumpEvents(10);
    }
}

TEST_F(OverlayKeyboardTest, EscLeavesAPushedPageAndTheFocusReturnsToWhatOpenedIt)
{
    // The stack sits below the page button, from y 80. Its home page has a button standing for
    // what opens the pushed page.
    auto* stack = new PageStack(window.get());
    stack->setGeometry(0, 80, 900, 600);
    auto* home = new QWidget;
    auto* open = new QPushButton(QStringLiteral("Support check"), home);
    stack->setHome(home);
    stack->show();
    // This is the focus the pop must restore.
    open->setFocus();
    auto* page = new QWidget;
    auto* back = new QToolButton(page);
    back->setObjectName(QStringLiteral("back"));
    bool popped = false;
    // The lambda records that the pop callback ran. The pushed page has only a back button, named
    // "back".
    stack->push(page, [&popped]() { popped = true; });
    EXPECT_EQ(QApplication::focusWidget(), back) << "Esc reaches a page only through the focus";
    type(Qt::Key_Escape);
    EXPECT_TRUE(popped);
    // After one Esc the stack is back on its home page with nothing pushed.
    EXPECT_EQ(stack->pushedCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), open);
    // The home page has no Back: Esc there pops nothing and does not fail.
    type(Qt::Key_Escape);
    EXPECT_EQ(stack->currentWidget(), home);
}

// Controls painted by the studio take the keyboard as buttons do.
TEST_F(OverlayKeyboardTest, TabReachesPaintedControlsAndReturnOrSpacePressesThem)
{
    int surfaceTaps = 0;
    int targetTaps = 0;
    // The surface reports taps through a constructor callback and the tile through its tapped
    // signal. Each has its own counter.
    auto* surface = new PressableSurface([&surfaceTaps]() { ++surfaceTaps; }, window.get());
    surface->setGeometry(20, 100, 200, 100);
    auto* target = new TapTarget(window.get());
    target->setGeometry(240, 100, 200, 100);
    QObject::connect(target, &TapTarget::tapped, target, [&targetTaps]() { ++targetTaps; });
    // A real button inside the tile, used to show that a key it does not handle does not turn into
    // a tile tap.
    auto* inner = new QPushButton(QStringLiteral("More"), target);
    inner->setGeometry(10, 10, 60, 30);
    surface->show();
    target->show();
    opener->setFocus();

    // Tab from the page control reaches the surface first, as the surface is the next focusable
    // widget created in the window.
    type(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), surface);
    const struct {
        int key;
        int taps;
    } keys[] = {{Qt::Key_Return, 1}, {Qt::Key_Enter, 2}, {Qt::Key_Space, 3}, {Qt::Key_A, 3}};
    for (const auto& press : keys) {
        type(press.key);
        EXPECT_EQ(surfaceTaps, press.taps) << press.key;
    }
    type(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), target);
    type(Qt::Key_Space);
    EXPECT_EQ(targetTaps, 1);
    // Return on a child button that leaves it unhandled is not a tap of the tile around it.
    type(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), inner);
    type(Qt::Key_Return);
    // The count stays at the single Space tap from before.
    EXPECT_EQ(targetTaps, 1);
}

// A click as the window system gives it: through the window, which moves the focus on a press.
void clickThroughWindow(QWidget* widget)
{
    QWindow* window = widget->window()->windowHandle();
    // The widget's centre, in window coordinates for the local position and in screen coordinates
    // for the global one, as a real press carries both.
    const QPointF at = widget->mapTo(widget->window(), QPointF(widget->width() / 2.0, widget->height() / 2.0));
    const QPointF global = widget->mapToGlobal(QPointF(widget->width() / 2.0, widget->height() / 2.0));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Sent to the QWindow rather than the widget, so the press travels from the window down to the
    // widget as a real click does.
    QApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
}

TEST_F(OverlayKeyboardTest, TheFocusRingShowsForTheKeyboardOnLightAndDarkPages)
{
    // The ring is installed once and serves every page colour in the loop.
    FocusRing::install();
    const struct {
        const char* name;
        QRgb page;
    } pages[] = {{"light page", 0xFFFFFFFF}, {"light grey page", 0xFFF5F6FA}, {"dark console", 0xFF0E1113},
                 {"dark sheet", 0xFF1A1C1E}};
    for (const auto& look : pages) {
        SCOPED_TRACE(look.name);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor::fromRgba(look.page));
        window->setPalette(palette);
        // Filling the background makes the grab show the palette colour, so any pixel outside the
        // ring reads as the page.
        window->setAutoFillBackground(true);
        // A fresh tile is created each round and deleted at its end, so Tab from the page control
        // lands on it in every round.
        auto* tile = new TapTarget(window.get());
        tile->setGeometry(300, 300, 160, 90);
        tile->show();
        opener->setFocus();
        type(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), tile);
        EXPECT_EQ(FocusRing::ringedWidget(), tile);
        QImage shot = window->grab().toImage();
        // The ring's outer edge at the middle of the tile's left side, against the page beside it.
        const QRgb ring = shot.pixel(301, 345);
        // 3.0 is the WCAG minimum contrast for non-text UI parts. Pixel (301, 345) is one pixel
        // inside the tile's left edge (x 300), at its middle height (300 + 90 / 2). On failure,
        // std::hex prints the ring pixel.
        EXPECT_GE(vlm::test::contrastRatio(ring, look.page), 3.0) << std::hex << ring;

        // A click takes the focus without a ring.
        clickThroughWindow(opener);
        ASSERT_EQ(QApplication::focusWidget(), opener);
        clickThroughWindow(tile);
        ASSERT_EQ(QApplication::focusWidget(), tile);
        // A focus taken by a click must clear any ring left by the Tab.
        EXPECT_EQ(FocusRing::ringedWidget(), nullptr);
        shot = window->grab().toImage();
        // The OR sets the alpha byte to full so the pixel compares with the opaque page value.
        // Equality means nothing is painted where the ring was.
        EXPECT_EQ(shot.pixel(301, 345) | 0xFF000000, look.page);
        delete tile;
    }
}

}  // namespace
}  // namespace vlm::app::testing

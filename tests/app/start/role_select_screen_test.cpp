/*
 * Tests the role selection screen as the home page of a page stack. A camera is loaded before each
 * test. The checks cover the card layout on each side of a 620 pixel column, the effect of the
 * Main card on the camera role and LAN transport, the push and pop of the recorder page from the
 * Record card, the Thai texts, and the painted gradient. Each open() replaces the stack, so each
 * test works on its own screen.
 */
#include "app/widget_input.h"
#include "start_fixture.h"
#include "views/start/recorder_page.h"
#include "views/start/role_card.h"
#include "views/start/role_select_screen.h"
#include "views/widgets/page_stack.h"

#include <QLabel>
#include <QToolButton>

namespace vlm::app::testing {
namespace {

class RoleSelectScreenTest : public StartFixture {
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        // The screen reads the camera view model, so every test starts with it loaded.
        ASSERT_TRUE(loadCamera());
    }

    // The screen as the home page of a page stack, as the studio shows it.
    RoleSelectScreen& open(int width, int height = 720)
    {
        // Assigning a new stack destroys any earlier stack, and with it the screen that stack
        // owned.
        stack = std::make_unique<PageStack>();
        // The stack is the screen's parent and owns it, so the reference returned lives as long as
        // the stack.
        auto* screen = new RoleSelectScreen(providers, stack.get());
        stack->setHome(screen);
        stack->resize(width, height);
        stack->show();
        vlm::test::pumpEvents(30);
        return *screen;
    }

    std::unique_ptr<PageStack> stack;
};

TEST_F(RoleSelectScreenTest, StacksTheCardsBelowA620PixelColumn)
{
    struct Case {
        int windowWidth;
        bool sideBySide;
        int columnWidth;
    };
    // The column is the window width less 48, up to a cap of 760: 667 gives 619 and stacked cards,
    // 668 gives 620 and side-by-side cards, and 1280 is capped at 760.
    for (const Case& row : {Case{667, false, 619}, Case{668, true, 620}, Case{1280, true, 760}}) {
        SCOPED_TRACE(row.windowWidth);
        RoleSelectScreen& screen = open(row.windowWidth, 1000);
        const QRect main = screen.mainCard()->geometry();
        const QRect record = screen.recordCard()->geometry();
        EXPECT_EQ(screen.areCardsSideBySide(), row.sideBySide);
        if (row.sideBySide) {
            EXPECT_EQ(main.top(), record.top());
            EXPECT_EQ(main.width(), record.width());
            EXPECT_EQ(main.height(), record.height());
            EXPECT_EQ(record.left() - main.right() - 1, 16);
            // Side by side, the two cards together span the column exactly.
            EXPECT_EQ(record.right() - main.left() + 1, row.columnWidth);
        } else {
            EXPECT_EQ(main.left(), record.left());
            EXPECT_EQ(main.width(), row.columnWidth);
            EXPECT_EQ(record.width(), row.columnWidth);
            EXPECT_EQ(record.top() - main.bottom() - 1, 16);
        }
    }
}

TEST_F(RoleSelectScreenTest, MainSetsTheRoleForThisRun)
{
    RoleSelectScreen& screen = open(1280);
    clickWidget(screen.mainCard());
    EXPECT_EQ(camera().state().role, LocalCameraRole::main);
    EXPECT_TRUE(camera().state().roleChosenThisLaunch);
    // Choosing Main starts the LAN transport in that role, and nothing before did.
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return !transport.starts.empty(); }));
    EXPECT_EQ(transport.starts, (std::vector<LocalCameraRole>{LocalCameraRole::main}));
}

TEST_F(RoleSelectScreenTest, RecordOpensOneRecorderPageAndBackReturnsWithoutARole)
{
    RoleSelectScreen& screen = open(1280);
    clickWidget(screen.recordCard());
    // A second click while the recorder page is open must not push another page.
    clickWidget(screen.recordCard());
    EXPECT_EQ(stack->pushedCount(), 1);
    auto* page = qobject_cast<RecorderPage*>(stack->currentWidget());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title()->text(), QStringLiteral("Record"));
    EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("recordingsScreen")), nullptr);

    page->backButton()->click();
    EXPECT_EQ(stack->pushedCount(), 0);
    EXPECT_EQ(stack->currentWidget(), &screen);
    // Opening and leaving the recorder page sets no role and starts no transport.
    EXPECT_EQ(camera().state().role, LocalCameraRole::off);
    EXPECT_FALSE(camera().state().roleChosenThisLaunch);
    EXPECT_TRUE(transport.starts.empty());

    clickWidget(screen.recordCard());
    EXPECT_EQ(stack->pushedCount(), 1);
    // Closes the page opened again just above, so the test ends with only the home page.
    qobject_cast<RecorderPage*>(stack->currentWidget())->backButton()->click();
}

TEST_F(RoleSelectScreenTest, SpeaksThai)
{
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::Thai));
    RoleSelectScreen& screen = open(1280);
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("roleSelectHeading"))->text(),
              QStringLiteral("อยากใช้เครื่องนี้ทำอะไร?"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("roleSelectHint"))->text(),
              QStringLiteral("เลือกได้เลย เปลี่ยนทีหลังได้ทุกเมื่อ"));
    // The brand label stays in Latin letters under the Thai locale.
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("roleSelectBrand"))->text(), QStringLiteral("VELMORANT"));
    EXPECT_EQ(screen.mainCard()->titleLabel()->text(), QStringLiteral("เครื่องหลัก (Main)"));
    EXPECT_EQ(screen.recordCard()->titleLabel()->text(), QStringLiteral("อัดเสียง (Record)"));
    clickWidget(screen.recordCard());
    auto* page = qobject_cast<RecorderPage*>(stack->currentWidget());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title()->text(), QStringLiteral("อัดเสียง (Record)"));
    page->backButton()->click();
}

TEST_F(RoleSelectScreenTest, PaintsItsGradientFromTopToBottom)
{
    RoleSelectScreen& screen = open(1280);
    const QImage picture = screen.grab().toImage();
    // The top row shows the gradient's top colour exactly, and the bottom row shows its bottom
    // colour.
    EXPECT_EQ(picture.pixel(2, 0), RoleSelectScreen::kGradientTop);
    EXPECT_EQ(picture.pixel(2, picture.height() - 1), RoleSelectScreen::kGradientBottom);
}

}  // namespace
}  // namespace vlm::app::testing

#include "camera_manager_fixture.h"

#include "views/screens/camera/cards/local_camera_manager_card.h"
#include "views/screens/camera/panels/node_panel.h"

#include <QScrollArea>
#include <QScrollBar>

namespace vlm::app::testing {
namespace {

class LocalCameraManagerFrameTest : public CameraManagerFixture {
protected:
    QWidget* panel(LocalCameraManagerFrame* frame) const
    {
        return frame->findChild<QWidget*>(QStringLiteral("localCameraManagerPanel"));
    }

    void drag(QWidget* area, int dy)
    {
        const QPointF start(area->width() / 2.0, 4);
        QMouseEvent press(QEvent::MouseButtonPress, start, area->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(area, &press);
        const QPointF end = start + QPointF(0, dy);
        QMouseEvent move(QEvent::MouseMove, end, area->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, end, area->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(area, &release);
        vlm::test::pumpEvents(10);
    }
};

TEST_F(LocalCameraManagerFrameTest, WideWindowsGetACentredDialogOfBoundedSize)
{
    struct SizeCase {
        QSize window;
        QSize expected;
    };
    int scrolled = 0;
    for (const SizeCase sizeCase : {SizeCase{{1600, 1000}, {680, 780}}, SizeCase{{840, 700}, {680, 636}},
                                    SizeCase{{900, 600}, {680, 536}}}) {
        window->resize(sizeCase.window);
        vlm::test::pumpEvents(10);
        LocalCameraManagerFrame* frame = openManager();
        EXPECT_EQ(frame->form(), LocalCameraManagerFrame::Form::dialog) << sizeCase.window.width();
        const QRect geometry = panel(frame)->geometry();
        EXPECT_EQ(geometry.size(), sizeCase.expected) << sizeCase.window.width();
        EXPECT_EQ(geometry.center(), frame->rect().center()) << sizeCase.window.width();
        EXPECT_EQ(frame->screen()->scrollArea()->widget()->findChild<QWidget*>(QStringLiteral("dragHandle")) != nullptr,
                  true);
        // The scroll bar stays clear of the card's rounded corners.
        const QScrollBar* bar = frame->screen()->scrollArea()->verticalScrollBar();
        if (bar->isVisible()) {
            ++scrolled;
            const QRect inCard(bar->mapTo(panel(frame), QPoint(0, 0)), bar->size());
            EXPECT_GE(inCard.top(), LocalCameraManagerFrame::kDialogRadius) << sizeCase.window.width();
            EXPECT_LE(inCard.bottom(), geometry.height() - LocalCameraManagerFrame::kDialogRadius)
                << sizeCase.window.width();
        }
        QPointer<LocalCameraManagerFrame> watched(frame);
        clickWidget(frame->screen()->closeButton());
        ASSERT_TRUE(vlm::test::waitUntil([&]() { return watched.isNull(); }));
    }
    EXPECT_GT(scrolled, 0) << "no window size made the list scroll";
}

TEST_F(LocalCameraManagerFrameTest, NarrowWindowsGetASheetThatDragsAndCloses)
{
    window->resize(839, 1000);
    vlm::test::pumpEvents(10);
    LocalCameraManagerFrame* frame = openManager();
    ASSERT_EQ(frame->form(), LocalCameraManagerFrame::Form::sheet);
    EXPECT_EQ(panel(frame)->height(), 920);
    EXPECT_EQ(panel(frame)->geometry().bottom(), frame->rect().bottom());

    QWidget* handle = frame->screen()->dragArea();
    drag(handle, 420);
    EXPECT_EQ(panel(frame)->height(), 500);
    // Never taller than 0.97, never left below half.
    drag(handle, -900);
    EXPECT_EQ(panel(frame)->height(), 970);
    drag(handle, 530);
    EXPECT_EQ(panel(frame)->height(), 500);

    QPointer<LocalCameraManagerFrame> watched(frame);
    drag(handle, 300);
    EXPECT_TRUE(vlm::test::waitUntil([&]() { return watched.isNull(); }));
}

TEST_F(LocalCameraManagerFrameTest, APhoneSizedSheetNeverGrowsWiderThanItself)
{
    setState([](LocalCameraVmState& state) {
        state.role = LocalCameraRole::main;
        state.localCameras = {source("a", "A camera with a long name", LocalCameraSourceKind::externalStream, " ")};
        state.localActiveCameraId = "a";
    });
    window->resize(560, 990);
    vlm::test::pumpEvents(10);
    LocalCameraManagerFrame* frame = openManager();
    ASSERT_EQ(frame->form(), LocalCameraManagerFrame::Form::sheet);
    QScrollArea* scroll = frame->screen()->scrollArea();
    vlm::test::pumpEvents(20);
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    EXPECT_LE(frame->screen()->mainCameraCard()->contentWidth(), 520);
}

TEST_F(LocalCameraManagerFrameTest, EscapeAndAClickBesideClose)
{
    for (const bool isEscape : {true, false}) {
        LocalCameraManagerFrame* frame = openManager();
        QPointer<LocalCameraManagerFrame> watched(frame);
        if (isEscape)
            pressKey(frame, Qt::Key_Escape);
        else
            clickAt(frame, QPointF(4, 4));
        EXPECT_TRUE(vlm::test::waitUntil([&]() { return watched.isNull(); })) << isEscape;
    }
}

TEST_F(LocalCameraManagerFrameTest, ARoleChangeKeepsTheManagerOpenOverTheWindow)
{
    auto* page = new QWidget(window.get());
    page->resize(window->size());
    page->show();
    launch(showLocalCameraManager(page, camera()));
    LocalCameraManagerFrame* frame = waitForChild<LocalCameraManagerFrame>();
    ASSERT_TRUE(frame);
    QPointer<LocalCameraManagerFrame> watched(frame);
    clickWidget(frame->screen()->modeCard()->segment(LocalCameraRole::node));
    // The role gate replaces the page; the manager stays, on the node's panel.
    delete page;
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return camera().state().role == LocalCameraRole::node; }));
    vlm::test::pumpEvents(20);
    ASSERT_FALSE(watched.isNull());
    EXPECT_TRUE(frame->screen()->nodePanel()->isVisible());
}

}  // namespace
}  // namespace vlm::app::testing

/*
 * Builds the connect-camera content and its bottom sheet, styles the panel, and waits until the
 * sheet answers.
 */
#include "views/screens/camera/connect/show_connect_camera_sheet.h"

#include "views/screens/camera/connect/connect_camera_sheet.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/overlay/overlay_answer.h"

namespace vlm::app {

QCoro::Task<> showConnectCameraSheet(QWidget* context, LocalCameraViewModel& camera)
{
    // The content is built first and gets its sheet afterwards, since the sheet takes the content
    // when it is built. context must not be null: its window is dereferenced.
    auto* content = new ConnectCameraSheet(camera);
    auto* sheet = new BottomSheet(context->window(), content);
    sheet->panel()->setStyleSheet(QStringLiteral("QWidget#bottomSheetPanel { background: #F8F9FE;"
                                                 " border-top-left-radius: 24px; border-top-right-radius: 24px; }"));
    content->setSheet(sheet);
    // The bool answer is awaited only to know when the sheet is done; its value is not used.
    co_await awaitAnswer<bool>(sheet);
}

}  // namespace vlm::app

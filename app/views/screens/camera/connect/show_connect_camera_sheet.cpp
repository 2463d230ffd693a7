#include "views/screens/camera/connect/show_connect_camera_sheet.h"

#include "viewmodels/camera/local_camera_view_model.h"
#include "views/app_root.h"
#include "views/screens/camera/connect/connect_camera_sheet.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/overlay/overlay_answer.h"

namespace vlm::app {

QCoro::Task<> showConnectCameraSheet(QWidget* context)
{
    for (QWidget* widget = context; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* root = qobject_cast<AppRoot*>(widget)) {
            co_await showConnectCameraSheet(context, root->providers().read<LocalCameraViewModel>());
            co_return;
        }
    }
    qWarning("showConnectCameraSheet: the context is not inside the studio's window");
}

QCoro::Task<> showConnectCameraSheet(QWidget* context, LocalCameraViewModel& camera)
{
    auto* content = new ConnectCameraSheet(camera);
    auto* sheet = new BottomSheet(context->window(), content);
    sheet->panel()->setStyleSheet(QStringLiteral("QWidget#bottomSheetPanel { background: #F8F9FE;"
                                                 " border-top-left-radius: 24px; border-top-right-radius: 24px; }"));
    content->setSheet(sheet);
    co_await awaitAnswer<bool>(sheet);
}

}  // namespace vlm::app

#include "show_local_camera_manager.h"

#include "views/screens/camera/manager/local_camera_manager_frame.h"
#include "views/widgets/overlay/overlay_answer.h"

#include <QWidget>

namespace vlm::app {

QCoro::Task<> showLocalCameraManager(QWidget* context, LocalCameraViewModel& camera)
{
    auto* frame = new LocalCameraManagerFrame(context->window(), camera);
    // Named before it is awaited: the compiler destroys temporaries of an awaited call twice.
    QCoro::Task<std::optional<bool>> closing = awaitAnswer<bool>(frame);
    co_await closing;
}

}  // namespace vlm::app

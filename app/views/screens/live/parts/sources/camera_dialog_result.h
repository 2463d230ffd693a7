#pragma once

#include "models/camera/local_camera_source.h"
#include "views/screens/camera/manager/camera_dialog_result.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace vlm::app {

// The camera manager's own add/edit dialog: no camera to add one, the camera to edit it.
using CameraDialog =
    std::function<QCoro::Task<std::optional<CameraDialogResult>>(QWidget*, std::optional<LocalCameraSource>)>;

}  // namespace vlm::app

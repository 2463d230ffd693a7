#pragma once

#include "models/camera/local_camera_node.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace vlm::app {

class LocalCameraViewModel;

// Asks "Unpair" about the node and unpairs it only when confirmed; completes after the dialog.
QCoro::Task<> confirmUnpair(QWidget* context, LocalCameraViewModel& camera, LocalCameraNode node);

}  // namespace vlm::app

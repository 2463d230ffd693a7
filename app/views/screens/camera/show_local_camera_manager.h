#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace vlm::app {

class LocalCameraViewModel;

// Opens the camera manager over context's top-level window, a dialog when the window is at
// least 840 pixels wide, else a sheet; completes when it closes. It hangs off the window, not
// off context, so a role change that replaces the page beneath keeps it open.
QCoro::Task<> showLocalCameraManager(QWidget* context, LocalCameraViewModel& camera);

}  // namespace vlm::app

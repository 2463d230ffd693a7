#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace vlm::app {

class LocalCameraViewModel;

// Opens the connect-camera sheet over context's window and completes when it closes. The
// camera view model is the studio's, found through the window's root.
QCoro::Task<> showConnectCameraSheet(QWidget* context);
QCoro::Task<> showConnectCameraSheet(QWidget* context, LocalCameraViewModel& camera);

}  // namespace vlm::app

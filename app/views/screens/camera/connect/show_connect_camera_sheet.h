#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace vlm::app {

class LocalCameraViewModel;

// Opens the connect-camera sheet over context's window and completes when it closes. The
// caller hands in the studio's camera view model (screens do not reach the window's root).
QCoro::Task<> showConnectCameraSheet(QWidget* context, LocalCameraViewModel& camera);

}  // namespace vlm::app

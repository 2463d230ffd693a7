#pragma once

class QWidget;

namespace vlm::app {

// Opens the camera manager over `context`'s window: a dialog when the window is at least
// 840 pixels wide, else a bottom sheet. Until the manager itself is built this opens a
// stand-in that says so.
void showLocalCameraManager(QWidget* context);

}  // namespace vlm::app

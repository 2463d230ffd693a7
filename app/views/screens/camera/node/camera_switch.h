#pragma once

#include <functional>

class QWidget;

namespace vlm::app {

class OverlayIconButton;

// The camera on/off and flip buttons, shown on the pairing card and in the paired row alike.
OverlayIconButton* makeCameraSwitch(QWidget* parent, std::function<void()> toggle);
// A video camera while the camera is on, a crossed-out one while it is off.
void showCameraSwitch(OverlayIconButton* button, bool isCameraOff);
OverlayIconButton* makeFlipButton(QWidget* parent, std::function<void()> flip);

}  // namespace vlm::app

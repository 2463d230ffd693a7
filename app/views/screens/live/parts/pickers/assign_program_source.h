#pragma once

#include "views/screens/live/parts/pickers/image_choice.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace vlm::app {

class LocalCameraViewModel;
struct LocalCameraVmState;

// "Program source": puts the chosen camera live on program, shows a still picture instead, or
// goes back from the picture to the camera. Completes once the choice is applied.
QCoro::Task<> assignProgramSource(QWidget* context, LocalCameraViewModel& camera, LocalCameraVmState state,
                                  ImageChoice chooseImage = chooseStashedImage);

}  // namespace vlm::app

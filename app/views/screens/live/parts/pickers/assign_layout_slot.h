#pragma once

#include "views/screens/live/parts/pickers/image_choice.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace vlm::app {

class LocalCameraViewModel;
struct LocalCameraVmState;

// "Pick a source" for an extra cell of the program layout (counted from 0): a camera, a still
// picture or nothing. Who is live does not change.
QCoro::Task<> assignLayoutSlot(QWidget* context, LocalCameraViewModel& camera, LocalCameraVmState state, int slotIndex,
                               ImageChoice chooseImage = chooseStashedImage);

}  // namespace vlm::app

#pragma once

#include "views/screens/live/parts/quick_switch/quick_preset_selection.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vlm::app {

// "Assign camera" for quick slot index: the choice made, the clear choice, or nothing. With no
// camera to offer it says "No cameras available." and gives nothing.
QCoro::Task<std::optional<QuickPresetSelection>> openQuickPresetPicker(QWidget* context, LocalCameraVmState state,
                                                                       int index);

}  // namespace vlm::app

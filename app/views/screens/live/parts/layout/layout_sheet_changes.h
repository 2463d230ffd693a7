#pragma once

#include "views/screens/live/parts/layout/layout_option_rows.h"

namespace vlm::app {

class LocalCameraViewModel;

// A tap on a cycling option: the look as it is now, with that one field moved on.
void applyLayoutOptionTap(LocalCameraViewModel& camera, LayoutOptionRow::Kind kind);
// A layout switch turned on or off, on the look as it is now.
void applyLayoutSwitch(LocalCameraViewModel& camera, LayoutOptionRow::Kind kind, bool on);

}  // namespace vlm::app

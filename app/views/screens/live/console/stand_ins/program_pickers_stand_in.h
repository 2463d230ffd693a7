#pragma once

class QWidget;

namespace vlm::app {

// Stands in for the program source and layout-slot pickers until they are built: a note on
// the window's messenger.
void showProgramPickerStandIn(QWidget* context);

}  // namespace vlm::app

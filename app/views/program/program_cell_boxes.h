#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <QSize>

#include <array>

namespace vlm::app {

// About how many pixels of the output the primary area and each layout cell cover, so sources
// decode no larger than the program draws them. Gaps and frames are left out: they only shrink
// a cell.
struct ProgramCellBoxes {
    QSize primary;
    std::array<QSize, 3> cells{};
};

ProgramCellBoxes programCellBoxesFor(const LocalCameraVmState& state, QSize output);

}  // namespace vlm::app

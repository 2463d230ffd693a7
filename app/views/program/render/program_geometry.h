#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <QRectF>
#include <QSizeF>

#include <array>

namespace vlm::app {

// Where the primary area and the layout cells of one program view lie on the canvas.
struct ProgramGeometry {
    static constexpr double kGap = 3.0;
    static constexpr double kInsetMargin = 8.0;

    QRectF primary;
    // By slot index; an empty rectangle for a cell the layout does not show.
    std::array<QRectF, 3> cells{};
    // Insets lie over the primary area and carry a frame unless borderless.
    std::array<bool, 3> isInset{};

    static ProgramGeometry of(const LocalCameraVmState& state, QSizeF canvas);
};

}  // namespace vlm::app

#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"
#include "views/widgets/glyph_icon.h"

#include <QString>

#include <vector>

namespace vlm::app {

// One row of the layout options, as the state shows it.
struct LayoutOptionRow {
    enum class Kind { slot, swap, orientation, splitRatio, gridArrangement, frameless, roundedCorners };
    enum class Trailing { chevron, clear, valuePill, switchControl };
    Kind kind = Kind::slot;
    // The extra cell of a slot row, from 0.
    int slotIndex = -1;
    GlyphIcon::Kind icon = GlyphIcon::Kind::plus;
    QString title;
    QString subtitle;
    bool isHighlighted = false;
    Trailing trailing = Trailing::chevron;
    QString value;
    bool isOn = false;

    bool operator==(const LayoutOptionRow&) const = default;
};

// The rows the current layout mode offers, in order.
std::vector<LayoutOptionRow> layoutOptionRows(const LocalCameraVmState& state);

}  // namespace vlm::app

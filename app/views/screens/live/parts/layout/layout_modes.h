#pragma once

#include "models/camera/camera_enums.h"

#include <QString>

#include <array>

namespace vlm::app {

// The layout cards' order, single first.
const std::array<CameraPresetLayoutMode, 9>& layoutModeOrder();
QString layoutModeLabel(CameraPresetLayoutMode mode);

// The next value of the option cycles; a value outside a cycle starts it again.
SplitRatio nextSplitRatio(SplitRatio ratio);
GridArrangement nextGridArrangement(GridArrangement arrangement);

QString splitRatioLabel(SplitRatio ratio);
QString gridArrangementLabel(GridArrangement arrangement);

}  // namespace vlm::app

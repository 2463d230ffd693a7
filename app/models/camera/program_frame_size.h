#pragma once

#include "models/camera/camera_enums.h"

#include <QSize>

namespace vlm::app {

// The size of the program pictures a broadcast carries for each output shape.
QSize programFrameSize(ProgramAspect aspect);

}  // namespace vlm::app

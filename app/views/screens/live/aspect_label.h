#pragma once

#include "models/camera/camera_enums.h"

#include <QString>

namespace vlm::app {

// The program shape as the console writes it everywhere: "16:9", "9:16" or "1:1".
QString aspectLabel(ProgramAspect aspect);

}  // namespace vlm::app

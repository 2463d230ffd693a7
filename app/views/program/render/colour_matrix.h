#pragma once

#include "models/camera/camera_enums.h"

#include <QImage>

namespace vlm::app {

// Runs an opaque picture (ARGB32, premultiplied or not) through the filter's colour matrix,
// in place; alpha stays as it is. Nothing for `none`.
void applyColourMatrix(QImage& picture, ProgramFilter filter);

}  // namespace vlm::app

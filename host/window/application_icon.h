#pragma once

#include <QIcon>

namespace vlm {

// The studio's 256x256 icon, drawn rather than shipped as a file.
QIcon applicationIcon();

}  // namespace vlm

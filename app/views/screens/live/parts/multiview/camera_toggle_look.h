#pragma once

#include "models/camera/local_camera_node.h"
#include "views/widgets/glyph_icon.h"

#include <QString>

namespace vlm::app {

// How a tile's camera toggle shows its node, and what a tap on it does.
struct CameraToggleLook {
    enum class Tap { toggle, explainSwitchedOff };
    GlyphIcon::Kind icon = GlyphIcon::Kind::videocamOff;
    bool isOn = false;
    QString tooltip;
    Tap tap = Tap::toggle;
};

CameraToggleLook cameraToggleLook(const LocalCameraNode& node, bool isLocal);

}  // namespace vlm::app

/*
 * Decides whether a quick-switch slot points at a camera; an absent id and a blank id both count
 * as unset.
 */
#include "models/camera/local_camera_quick_preset.h"

#include "models/camera/camera_text.h"

namespace vlm::app {

bool LocalCameraQuickPreset::isConfigured() const
{
    return index >= 0 && nodeId && !isBlank(*nodeId) && cameraId && !isBlank(*cameraId);
}

}  // namespace vlm::app

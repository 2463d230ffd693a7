#pragma once

#include "services/camera/camera_backend.h"

namespace vlm::app {

// The camera a device id names, from a non-empty list: the first camera for a blank id; else the
// camera whose id, or whose lower-cased name, equals it (ids first, so identical webcams stay
// apart); a lens direction by name ("front", "back", "external"); a facing the id mentions
// ("front"; "back" or "rear"); else the first camera.
const CameraDeviceInfo& resolveCameraDescription(const QList<CameraDeviceInfo>& cameras, const QString& deviceId);

}  // namespace vlm::app

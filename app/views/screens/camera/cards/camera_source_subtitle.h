#pragma once

#include "models/camera/local_camera_source.h"

#include <QString>

namespace vlm::app {

// The stream address as the camera screens show it: a user:password part is masked.
QString shownStreamUrl(const std::string& streamUrl);

// One line about a camera: "1080p - 30 FPS - " then "Device camera" (and " - " and the device
// id when it has one), the no-URL note for a stream without an address, or the address.
QString cameraSourceSubtitle(const LocalCameraSource& camera);

}  // namespace vlm::app

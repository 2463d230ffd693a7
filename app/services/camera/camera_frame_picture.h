#pragma once

#include "services/camera/camera_frame.h"

#include <QImage>

namespace vlm::app {

// A camera frame as a picture to draw; null when the frame cannot be read. Slow for a UI
// thread at camera sizes: runs on a worker.
QImage cameraFramePicture(const CameraFrame& frame);

}  // namespace vlm::app

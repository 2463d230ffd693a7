#pragma once

#include "services/camera/camera_frame.h"

#include <QVideoFrameFormat>

namespace vlm::app {

// The camera layouts a worker unpacks: packed 4:2:2 (YUYV, UYVY) and two-plane 4:2:0 (NV12,
// NV21) become planar 4:2:0 without a round trip through RGB; JPEG is decoded to RGB.
bool isUnpackedOnWorker(QVideoFrameFormat::PixelFormat format);

// A frame in a layout the encoder and the preview read: a camera frame not yet unpacked is
// unpacked, any other frame comes back as it is. Invalid when the frame cannot be read.
// Runs on any thread.
CameraFrame unpackedFrame(const CameraFrame& frame);

}  // namespace vlm::app

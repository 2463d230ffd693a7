#pragma once

#include "services/camera/camera_frame.h"

#include <QByteArray>

namespace vlm::app {

// Compresses camera frames with libjpeg-turbo. Planar 4:2:0 frames are compressed from their
// planes directly, without a round trip through RGB. Safe to use from a worker thread: each
// call has its own compressor.
class JpegEncoder {
public:
    // The JPEG bytes, or empty when the frame is malformed or the library fails.
    static QByteArray encode(const CameraFrame& frame, int quality);
};

}  // namespace vlm::app

#pragma once

#include "models/camera/local_camera_source.h"

#include <QString>

namespace vlm::app {

// The shared frame source a camera surface draws from: its stream address when the address is
// playable, else this PC's own device camera, else none.
struct DrawnSource {
    enum class Kind { none, motionJpeg, snapshot, video, device };
    Kind kind = Kind::none;
    // The trimmed address, or the device id.
    QString address;
    // The key its frames are shared under in a snapshot.
    QString key;
};

DrawnSource drawnSourceFor(const LocalCameraSource& source, bool isLocal);

}  // namespace vlm::app

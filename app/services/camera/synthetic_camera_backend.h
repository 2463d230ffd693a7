#pragma once

#include "services/camera/camera_backend.h"

namespace vlm::app {

// Two test-pattern cameras with the same description (like two identical webcams): one facing
// front, one back. Every open and close is logged, and appended to the file named by
// VELMORANT_CAMERA_LOG when that is set, so tests can count them.
class SyntheticCameraBackend : public CameraBackend {
public:
    static constexpr int kFramesPerSecond = 30;

    QList<CameraDeviceInfo> devices() override;
    std::unique_ptr<CameraStream> open(const CameraDeviceInfo& device, QSize preferredSize,
                                       QString& errorText) override;
};

}  // namespace vlm::app

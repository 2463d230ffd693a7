#pragma once

#include "services/camera/camera_backend.h"

namespace vlm::app {

// The cameras Qt Multimedia lists (V4L2 devices through its media backend).
class QtCameraBackend : public CameraBackend {
public:
    QList<CameraDeviceInfo> devices() override;
    std::unique_ptr<CameraStream> open(const CameraDeviceInfo& device, QSize preferredSize,
                                       QString& errorText) override;
};

}  // namespace vlm::app

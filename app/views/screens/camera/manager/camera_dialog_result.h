#pragma once

#include "models/camera/camera_enums.h"
#include "viewmodels/camera/local_camera_view_model.h"

#include <QMetaType>
#include <QString>

#include <optional>
#include <string>

namespace vlm::app {

// What the camera dialog answers: the name trimmed and never empty, the other texts as typed.
// Both the address and the device id come back whatever the kind.
struct CameraDialogResult {
    QString name;
    QString streamUrl;
    QString resolution;
    QString fps;
    LocalCameraSourceKind kind = LocalCameraSourceKind::externalStream;
    QString deviceId;

    // The frame rate typed as a whole number, else 30; the view model clamps it.
    int parsedFps() const;
    // The view model's fields for the camera with editedId, or for a new one.
    LocalCameraFields toFields(std::optional<std::string> editedId) const;
};

}  // namespace vlm::app

Q_DECLARE_METATYPE(vlm::app::CameraDialogResult)

#pragma once

#include "models/camera/local_camera_source.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace vlm::app {

// What the camera dialog gives back: the texts as typed, and the kind.
struct CameraDialogResult {
    QString name;
    QString streamUrl;
    QString resolution;
    QString fps;
    LocalCameraSourceKind kind = LocalCameraSourceKind::externalStream;
    QString deviceId;
};

// The camera manager's own add/edit dialog: no camera to add one, the camera to edit it.
using CameraDialog =
    std::function<QCoro::Task<std::optional<CameraDialogResult>>(QWidget*, std::optional<LocalCameraSource>)>;

// The frame rate typed, or 30 when it is not a whole number.
int fpsFromText(const QString& text);

}  // namespace vlm::app

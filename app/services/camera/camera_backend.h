#pragma once

#include "services/camera/camera_frame.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

namespace vlm::app {

enum class CameraPosition { unspecified, front, back };

struct CameraDeviceInfo {
    // Stable per device; two identical webcams differ here, not in their description.
    QString id;
    QString description;
    CameraPosition position = CameraPosition::unspecified;
};

// An open camera that delivers frames on the thread that opened it until it is destroyed.
class CameraStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString deviceId() const = 0;
    virtual QSize frameSize() const = 0;
    // The error that stopped the camera, or empty while it runs.
    virtual QString errorText() const = 0;

signals:
    void frameReady(const vlm::app::CameraFrame& frame);
    void failed(const QString& errorText);
};

// The system's cameras: a listing, and a way to open one at a size preset.
class CameraBackend {
public:
    virtual ~CameraBackend() = default;
    virtual QList<CameraDeviceInfo> devices() = 0;
    // The stream, or null with the reason in errorText.
    virtual std::unique_ptr<CameraStream> open(const CameraDeviceInfo& device, QSize preferredSize,
                                               QString& errorText) = 0;
};

// The backend this process uses: the synthetic test pattern when VELMORANT_CAMERA is
// "synthetic", else the cameras Qt Multimedia lists. Made on first use, on the UI thread.
CameraBackend& systemCameraBackend();

}  // namespace vlm::app

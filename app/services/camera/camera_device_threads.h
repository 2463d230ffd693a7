#pragma once

#include "services/camera/camera_backend.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QObject;
class QThread;

namespace vlm::app {

// The streams open on one device's thread, by the generation of the session that asked for
// them. Touched only on that thread, where the streams live and are destroyed.
using OpenCameraStreams = std::map<quint64, std::unique_ptr<CameraStream>>;

// Opening or closing a camera can take the driver a second: each device gets a thread of its
// own, so neither the UI thread nor another camera waits, and one device's jobs run in the
// order they were given (a close always before the next open). Made and used on the UI thread.
class CameraDeviceThreads {
public:
    CameraDeviceThreads();
    // Finishes.
    ~CameraDeviceThreads();
    CameraDeviceThreads(const CameraDeviceThreads&) = delete;
    CameraDeviceThreads& operator=(const CameraDeviceThreads&) = delete;

    // Runs `job` on the device's thread after every job given for that device before it.
    void post(const QString& deviceId, std::function<void(OpenCameraStreams&)> job);
    // Runs what is queued, closes every stream still open and joins the threads; a later post
    // starts afresh.
    void finish();

private:
    struct Lane;
    std::map<QString, std::unique_ptr<Lane>> _lanes;
};

}  // namespace vlm::app

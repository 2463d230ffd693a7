/*
 * Chooses the process-wide camera backend once, from an environment variable, and returns that
 * same instance for the rest of the run.
 */
#include "services/camera/camera_backend.h"

#include "services/camera/qt_camera_backend.h"
#include "services/camera/synthetic_camera_backend.h"

namespace vlm::app {

CameraBackend& systemCameraBackend()
{
    // A function-local static is initialised once, thread-safely, and destroyed at exit; the
    // variable is read only on that first call.
    static const std::unique_ptr<CameraBackend> backend = []() -> std::unique_ptr<CameraBackend> {
        if (qEnvironmentVariable("VELMORANT_CAMERA") == QLatin1String("synthetic"))
            return std::make_unique<SyntheticCameraBackend>();
        return std::make_unique<QtCameraBackend>();
    }();
    return *backend;
}

}  // namespace vlm::app

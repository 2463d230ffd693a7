/*
 * Gives the key under which a camera's decoded frames are stored in a snapshot's sources map.
 */
#include "models/camera/local_camera_stream_profile.h"
#include "views/program/program_snapshot.h"

namespace vlm::app {

QString sourceKeyFor(const LocalCameraSource& source, bool isLocal)
{
    const LocalCameraStreamProfile profile = LocalCameraStreamProfile::fromUrl(source.streamUrl);
    switch (profile.kind) {
    case LocalCameraStreamKind::motionJpeg:
    case LocalCameraStreamKind::snapshot:
    case LocalCameraStreamKind::video:
        // Any recognised stream kind is keyed by the profile's URL.
        return QString::fromStdString(profile.url);
    case LocalCameraStreamKind::empty:
    case LocalCameraStreamKind::unsupportedProtocol:
    case LocalCameraStreamKind::invalid:
        break;
    }
    // Only a device camera on this node gets a "device:" key. Remote device cameras and bad URLs
    // get the empty key, which paintSurface treats as having no frame.
    if (source.kind == LocalCameraSourceKind::deviceCamera && isLocal)
        return QStringLiteral("device:") + QString::fromStdString(source.deviceId);
    return {};
}

}  // namespace vlm::app

#include "views/program/program_source_choice.h"

#include "models/camera/local_camera_stream_profile.h"

namespace vlm::app {

DrawnSource drawnSourceFor(const LocalCameraSource& source, bool isLocal)
{
    const LocalCameraStreamProfile profile = LocalCameraStreamProfile::fromUrl(source.streamUrl);
    const QString address = QString::fromStdString(profile.url);
    switch (profile.kind) {
    case LocalCameraStreamKind::motionJpeg:
        return {DrawnSource::Kind::motionJpeg, address, address};
    case LocalCameraStreamKind::snapshot:
        return {DrawnSource::Kind::snapshot, address, address};
    case LocalCameraStreamKind::video:
        return {DrawnSource::Kind::video, address, address};
    case LocalCameraStreamKind::empty:
    case LocalCameraStreamKind::unsupportedProtocol:
    case LocalCameraStreamKind::invalid:
        break;
    }
    if (source.kind == LocalCameraSourceKind::deviceCamera && isLocal) {
        const QString device = QString::fromStdString(source.deviceId);
        return {DrawnSource::Kind::device, device, QStringLiteral("device:") + device};
    }
    return {};
}

}  // namespace vlm::app

/*
 * Picks the shared frame source a camera surface draws from. The stream profile parsed from the
 * source's address selects a motion-JPEG, snapshot or video stream, and any address the profile
 * rejects falls back to the device id.
 */
#include "views/program/program_source_choice.h"

#include "models/camera/local_camera_stream_profile.h"
#include "views/program/program_snapshot.h"

namespace vlm::app {

DrawnSource drawnSourceFor(const LocalCameraSource& source, bool isLocal)
{
    // The renderer looks frames up by the same key.
    const QString key = sourceKeyFor(source, isLocal);
    // An empty key yields a none source, so nothing is drawn for it.
    if (key.isEmpty())
        return {};
    const LocalCameraStreamProfile profile = LocalCameraStreamProfile::fromUrl(source.streamUrl);
    switch (profile.kind) {
    case LocalCameraStreamKind::motionJpeg:
        return {DrawnSource::Kind::motionJpeg, key, key};
    case LocalCameraStreamKind::snapshot:
        return {DrawnSource::Kind::snapshot, key, key};
    case LocalCameraStreamKind::video:
        return {DrawnSource::Kind::video, key, key};
    case LocalCameraStreamKind::empty:
    case LocalCameraStreamKind::unsupportedProtocol:
    case LocalCameraStreamKind::invalid:
        break;
    }
    // Empty, unsupported and invalid addresses land here, and the device id is returned as it is,
    // even if empty.
    return {DrawnSource::Kind::device, QString::fromStdString(source.deviceId), key};
}

}  // namespace vlm::app

/*
 * Resolves a user-given device id to one camera of a non-empty list, trying in turn an exact id, a
 * name, a lens-direction word and a facing hint, with the first camera as the last resort. The key
 * is trimmed and lower-cased once and compared case-insensitively.
 */
#include "services/camera/resolve_camera_description.h"

namespace vlm::app {

namespace {

QString lensDirectionName(CameraPosition position)
{
    switch (position) {
    case CameraPosition::front:
        return QStringLiteral("front");
    case CameraPosition::back:
        return QStringLiteral("back");
    case CameraPosition::unspecified:
        break;
    }
    // Unspecified positions read as "external", so that word picks the first camera of unknown
    // facing.
    return QStringLiteral("external");
}

const CameraDeviceInfo& firstFacing(const QList<CameraDeviceInfo>& cameras, CameraPosition position)
{
    for (const CameraDeviceInfo& camera : cameras) {
        if (camera.position == position)
            return camera;
    }
    // With no camera facing that way, the first camera stands in.
    return cameras.front();
}

}  // namespace

const CameraDeviceInfo& resolveCameraDescription(const QList<CameraDeviceInfo>& cameras, const QString& deviceId)
{
    const QString key = deviceId.trimmed().toLower();
    if (key.isEmpty())
        return cameras.front();
    for (const CameraDeviceInfo& camera : cameras) {
        if (camera.id.trimmed().toLower() == key)
            return camera;
    }
    for (const CameraDeviceInfo& camera : cameras) {
        // Names are lower-cased but not trimmed, so a description with surrounding spaces never
        // matches here.
        if (camera.description.toLower() == key)
            return camera;
    }
    for (const CameraDeviceInfo& camera : cameras) {
        if (lensDirectionName(camera.position) == key)
            return camera;
    }
    if (key.contains(QLatin1String("front")))
        return firstFacing(cameras, CameraPosition::front);
    if (key.contains(QLatin1String("back")) || key.contains(QLatin1String("rear")))
        return firstFacing(cameras, CameraPosition::back);
    return cameras.front();
}

}  // namespace vlm::app

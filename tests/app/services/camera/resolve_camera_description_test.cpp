/*
 * Table-tests how resolveCameraDescription picks one camera from a list for a requested device id.
 * It matches by id, ignoring case and surrounding spaces, then by name, then by facing words such
 * as front, back or rear. Anything else falls to the first camera. The second test shows that
 * facing words also fall back to the first camera when no camera states a position.
 */
#include "services/camera/resolve_camera_description.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

// Two cameras share the name "USB Camera", so only their ids tell them apart. Exactly one camera
// faces back and exactly one faces front.
const QList<CameraDeviceInfo> kCameras{
    {QStringLiteral("/dev/video0"), QStringLiteral("USB Camera"), CameraPosition::unspecified},
    {QStringLiteral("/dev/video2"), QStringLiteral("USB Camera"), CameraPosition::unspecified},
    {QStringLiteral("/dev/video4"), QStringLiteral("Rear Lens"), CameraPosition::back},
    {QStringLiteral("/dev/video6"), QStringLiteral("Face Cam"), CameraPosition::front},
};

TEST(ResolveCameraDescription, FirstMatchingRuleDecides)
{
    struct Case {
        const char* deviceId;
        const char* expectedId;
    };
    // Empty and blank ids give the first camera. "usb camera" matches the name of both webcams and
    // yields the first of them in list order.
    const Case cases[] = {
        {"", "/dev/video0"},
        {"   ", "/dev/video0"},
        // Identical webcams are told apart by id.
        {"/dev/video2", "/dev/video2"},
        {" /DEV/VIDEO2 ", "/dev/video2"},
        {"usb camera", "/dev/video0"},
        {"  FACE cam ", "/dev/video6"},
        {"front", "/dev/video6"},
        {"back", "/dev/video4"},
        {"external", "/dev/video0"},
        {"my Front camera", "/dev/video6"},
        {"REAR", "/dev/video4"},
        {"rear lens", "/dev/video4"},
        {"unknown", "/dev/video0"},
    };
    // The failure message names the requested id, since several cases expect the same result.
    for (const Case& resolveCase : cases) {
        EXPECT_EQ(resolveCameraDescription(kCameras, QString::fromLatin1(resolveCase.deviceId)).id,
                  QString::fromLatin1(resolveCase.expectedId))
            << "device id \"" << resolveCase.deviceId << "\"";
    }
}

TEST(ResolveCameraDescription, MissingFacingFallsBackToTheFirstCamera)
{
    const QList<CameraDeviceInfo> unspecified{
        {QStringLiteral("a"), QStringLiteral("Cam A"), CameraPosition::unspecified},
        {QStringLiteral("b"), QStringLiteral("Cam B"), CameraPosition::unspecified},
    };
    for (const char* deviceId : {"front", "rear", "back camera"})
        EXPECT_EQ(resolveCameraDescription(unspecified, QString::fromLatin1(deviceId)).id, QStringLiteral("a")) << deviceId;
}

}  // namespace
}  // namespace vlm::app

/*
 * Checks LocalCameraSource's JSON form and canProduceVideo. fromJson fills missing or null keys
 * with defaults, truncates a fractional fps toward zero and saturates it to the int range. It
 * reads kind only from its exact names and falls back to externalStream otherwise. A wrongly typed
 * text key or fps, or a non-object root, fails the whole read. toJson writes every key in a fixed
 * order, so a round trip through its dump gives an equal source.
 */
#include "models/camera/local_camera_source.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using Json = nlohmann::ordered_json;

TEST(LocalCameraSourceTest, AnEmptyObjectReadsAsTheDefaultsWrittenInKeyOrder)
{
    const auto source = LocalCameraSource::fromJson(Json::object());
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(source->toJson().dump(),
        R"({"id":"","name":"Camera","streamUrl":"","resolution":"1080p","fps":30,"kind":"externalStream","deviceId":""})");
}

TEST(LocalCameraSourceTest, ReadsLenientlyWhereAllowedAndFailsOnWrongTypes)
{
    struct Case {
        const char* json;
        bool readable;
        int fps;
        LocalCameraSourceKind kind;
        const char* name;
    };
    // kind is matched case-sensitively, and a non-string kind falls back instead of failing,
    // unlike fps and the text keys; the name keeps its spaces.
    const Case cases[] = {
        {R"({"fps":29.97,"kind":"deviceCamera"})", true, 29, LocalCameraSourceKind::deviceCamera, "Camera"},
        {R"({"fps":-7.9,"kind":"DeviceCamera"})", true, -7, LocalCameraSourceKind::externalStream, "Camera"},
        {R"({"fps":1e300,"kind":3,"name":null})", true, 2147483647, LocalCameraSourceKind::externalStream, "Camera"},
        {R"({"fps":-1e300,"name":" Cam "})", true, -2147483648, LocalCameraSourceKind::externalStream, " Cam "},
        {R"({"fps":null,"kind":null})", true, 30, LocalCameraSourceKind::externalStream, "Camera"},
        {R"({"fps":"30"})", false, 0, LocalCameraSourceKind::externalStream, ""},
        {R"({"fps":true})", false, 0, LocalCameraSourceKind::externalStream, ""},
        {R"({"name":42})", false, 0, LocalCameraSourceKind::externalStream, ""},
        {R"({"streamUrl":["x"]})", false, 0, LocalCameraSourceKind::externalStream, ""},
        {R"({"deviceId":{}})", false, 0, LocalCameraSourceKind::externalStream, ""},
        {R"("camera")", false, 0, LocalCameraSourceKind::externalStream, ""},
        {R"([])", false, 0, LocalCameraSourceKind::externalStream, ""},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.json);
        const auto source = LocalCameraSource::fromJson(Json::parse(testCase.json));
        ASSERT_EQ(source.has_value(), testCase.readable);
        if (!source)
            continue;
        EXPECT_EQ(source->fps, testCase.fps);
        EXPECT_EQ(source->kind, testCase.kind);
        EXPECT_EQ(source->name, testCase.name);
    }
}

TEST(LocalCameraSourceTest, RoundTripsEveryField)
{
    // Thai text, an escaped quote and a padded address check that writing and reading keep text
    // exactly, without trimming.
    const LocalCameraSource source{"cam-1", "ห้องสตูดิโอ \"A\"", " http://10.0.0.5/x ", "720p", 25,
        LocalCameraSourceKind::deviceCamera, "front"};
    const auto back = LocalCameraSource::fromJson(Json::parse(source.toJson().dump()));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, source);
}

TEST(LocalCameraSourceTest, ProducesVideoAsADeviceCameraOrWithAStreamAddress)
{
    struct Case {
        LocalCameraSourceKind kind;
        const char* streamUrl;
        bool canProduceVideo;
    };
    // A device camera needs no address; an external stream needs one that is not blank after its
    // whitespace is trimmed.
    const Case cases[] = {
        {LocalCameraSourceKind::deviceCamera, "", true},
        {LocalCameraSourceKind::externalStream, "", false},
        {LocalCameraSourceKind::externalStream, " \t ", false},
        {LocalCameraSourceKind::externalStream, " rtsp://x/y ", true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.streamUrl);
        LocalCameraSource source;
        source.kind = testCase.kind;
        source.streamUrl = testCase.streamUrl;
        EXPECT_EQ(source.canProduceVideo(), testCase.canProduceVideo);
    }
}

}  // namespace
}  // namespace vlm::app

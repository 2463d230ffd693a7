/*
 * Checks LocalCameraStreamProfile::fromUrl, which trims the text and sorts it into one kind:
 * empty, motion JPEG, snapshot, video, unsupported protocol or invalid. In every case the trimmed
 * text is kept as url, even when it is classed as invalid or unsupported.
 */
#include "models/camera/local_camera_stream_profile.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

TEST(LocalCameraStreamProfileTest, ClassifiesEveryKindOfAddress)
{
    using Kind = LocalCameraStreamKind;
    struct Case {
        const char* text;
        Kind kind;
        const char* url;
    };
    // The cases show the following. Motion JPEG is found by an .mjpeg or .MJPG ending, an mjpg
    // path segment or an MJPEG query value, yet a lowercase action=mjpg query stays video. Image
    // endings, image and snapshot paths or queries, and data image URIs are snapshots, even a .mp4
    // under images. rtsp, rtsps, srt and webrtc are unsupported, while rtmp, ftp and file video
    // count as video. No scheme, a non-video file, a non-image data URI and a broken host or port
    // are invalid.
    const Case cases[] = {
        {"", Kind::empty, ""},
        {" \t\n ", Kind::empty, ""},
        {"  http://10.0.0.5:47502/stream.mjpeg  ", Kind::motionJpeg, "http://10.0.0.5:47502/stream.mjpeg"},
        {"http://10.0.0.5:47502/snapshot.jpg", Kind::snapshot, "http://10.0.0.5:47502/snapshot.jpg"},
        {"https://cam/video.MJPG", Kind::motionJpeg, "https://cam/video.MJPG"},
        {"http://cam/axis-cgi/mjpg/video.cgi", Kind::motionJpeg, "http://cam/axis-cgi/mjpg/video.cgi"},
        {"http://cam/?action=mjpg", Kind::video, "http://cam/?action=mjpg"},
        {"http://cam/?action=MJPEG", Kind::motionJpeg, "http://cam/?action=MJPEG"},
        {"http://cam/cgi-bin/image.cgi", Kind::snapshot, "http://cam/cgi-bin/image.cgi"},
        {"http://cam/images/clip.mp4", Kind::snapshot, "http://cam/images/clip.mp4"},
        {"http://cam/cgi?cmd=Snapshot", Kind::snapshot, "http://cam/cgi?cmd=Snapshot"},
        {"http://cam/pic.PNG", Kind::snapshot, "http://cam/pic.PNG"},
        {"https://cdn/live/index.m3u8", Kind::video, "https://cdn/live/index.m3u8"},
        {"HTTP://cam/live", Kind::video, "HTTP://cam/live"},
        {"RTSP://cam/live", Kind::unsupportedProtocol, "RTSP://cam/live"},
        {"rtsps://cam/live.mjpeg", Kind::unsupportedProtocol, "rtsps://cam/live.mjpeg"},
        {"srt://cam:9000", Kind::unsupportedProtocol, "srt://cam:9000"},
        {"webrtc://cam/room", Kind::unsupportedProtocol, "webrtc://cam/room"},
        {"rtmp://server/live/key", Kind::video, "rtmp://server/live/key"},
        {"ftp://host/x", Kind::video, "ftp://host/x"},
        {"file:///videos/a.mp4", Kind::video, "file:///videos/a.mp4"},
        {"file:///videos/a.txt", Kind::invalid, "file:///videos/a.txt"},
        {"data:image/png;base64,AAAA", Kind::snapshot, "data:image/png;base64,AAAA"},
        {"data:text/plain,hello", Kind::invalid, "data:text/plain,hello"},
        {"localhost:8080/live", Kind::invalid, "localhost:8080/live"},
        {"10.0.0.5:8080", Kind::invalid, "10.0.0.5:8080"},
        {"not a url", Kind::invalid, "not a url"},
        {"http://[::1", Kind::invalid, "http://[::1"},
        {"http://cam:port/x", Kind::invalid, "http://cam:port/x"},
        {":::", Kind::invalid, ":::"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        const auto profile = LocalCameraStreamProfile::fromUrl(testCase.text);
        // Comparing valueName strings makes a failing case print readable kind names.
        EXPECT_EQ(valueName(profile.kind), valueName(testCase.kind));
        EXPECT_EQ(profile.url, testCase.url);
    }
}

}  // namespace
}  // namespace vlm::app

#include "l10n/app_localizations.h"
#include "views/screens/camera/cards/camera_source_subtitle.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

LocalCameraSource source(LocalCameraSourceKind kind, std::string streamUrl, std::string deviceId)
{
    LocalCameraSource camera;
    camera.id = "cam";
    camera.name = "Cam";
    camera.resolution = "720p";
    camera.fps = 25;
    camera.kind = kind;
    camera.streamUrl = std::move(streamUrl);
    camera.deviceId = std::move(deviceId);
    return camera;
}

struct SubtitleCase {
    const char* label;
    LocalCameraSource camera;
    QLocale locale;
    QString expected;
};

TEST(CameraSourceSubtitleTest, DescribesEachKindOfSource)
{
    const QLocale english(QLocale::English);
    const QLocale thai(QLocale::Thai);
    const std::vector<SubtitleCase> cases = {
        {"device camera with its id", source(LocalCameraSourceKind::deviceCamera, "", "front"), english,
         "720p - 25 FPS - Device camera - front"},
        {"device camera without an id", source(LocalCameraSourceKind::deviceCamera, "", ""), english,
         "720p - 25 FPS - Device camera"},
        // A device camera's address is never shown, even when one is stored.
        {"device camera with a stored address", source(LocalCameraSourceKind::deviceCamera, "http://a/s", ""), english,
         "720p - 25 FPS - Device camera"},
        {"external stream with a blank address", source(LocalCameraSourceKind::externalStream, "   ", ""), english,
         "720p - 25 FPS - No stream URL set on this camera yet."},
        {"external stream as stored", source(LocalCameraSourceKind::externalStream, "http://10.0.0.5:47502/s.mjpg", ""),
         english, "720p - 25 FPS - http://10.0.0.5:47502/s.mjpg"},
        {"credentials masked", source(LocalCameraSourceKind::externalStream, "http://user:pw@host/s.mjpg", ""), english,
         "720p - 25 FPS - http://***@host/s.mjpg"},
        {"Thai device camera", source(LocalCameraSourceKind::deviceCamera, "", "back"), thai,
         QString::fromUtf8("720p - 25 FPS - กล้องของเครื่อง - back")},
        {"Thai blank address", source(LocalCameraSourceKind::externalStream, "", ""), thai,
         QString::fromUtf8("720p - 25 FPS - กล้องนี้ยังไม่มี Stream URL")},
    };
    for (const SubtitleCase& subtitleCase : cases) {
        AppLocalizations::overrideActiveLocale(subtitleCase.locale);
        EXPECT_EQ(cameraSourceSubtitle(subtitleCase.camera), subtitleCase.expected) << subtitleCase.label;
    }
    AppLocalizations::overrideActiveLocale(std::nullopt);
}

TEST(CameraSourceSubtitleTest, ShownAddressHidesOnlyTheCredentials)
{
    EXPECT_EQ(shownStreamUrl("rtsp://admin:secret@192.168.1.20:554/live"), "rtsp://***@192.168.1.20:554/live");
    EXPECT_EQ(shownStreamUrl("http://host/s.mjpg?x=1"), "http://host/s.mjpg?x=1");
}

TEST(CameraSourceSubtitleTest, ShownAddressHidesSecretQueryParameters)
{
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"srt://10.0.0.5:9000?passphrase=letmein12345", "srt://10.0.0.5:9000?passphrase=***"},
        {"srt://10.0.0.5:9000?streamid=cam&PassPhrase=abc&latency=200",
         "srt://10.0.0.5:9000?streamid=cam&PassPhrase=***&latency=200"},
        {"rtsp://cam/live?user=admin&password=hunter2", "rtsp://cam/live?user=admin&password=***"},
        {"http://cam/s.mjpg?pass=1;token=2#view", "http://cam/s.mjpg?pass=***;token=***#view"},
        {"rtmp://host/app?KEY=abc&secret=def", "rtmp://host/app?KEY=***&secret=***"},
        {"rtsp://admin:pw@cam/live?token=x", "rtsp://***@cam/live?token=***"},
        // Other parameters, and names that only contain a secret's name, stay.
        {"http://cam/s.mjpg?passthrough=1&monkey=2&x=key=3", "http://cam/s.mjpg?passthrough=1&monkey=2&x=key=3"},
        {"http://cam/s.mjpg?key=", "http://cam/s.mjpg?key="},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.stored);
        EXPECT_EQ(shownStreamUrl(testCase.stored), QString::fromUtf8(testCase.shown));
    }
}

}  // namespace
}  // namespace vlm::app

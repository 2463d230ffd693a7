#include "support/hostctl_process.h"
#include "picture_probe.h"
#include "support/rtmp_server.h"
#include "support/xvfb_server.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vlm {
namespace {

using Json = nlohmann::json;
using test::HostctlProcess;
using test::Rgb;
using test::RtmpServer;

struct VideoSize {
    int width = 0;
    int height = 0;
};

class ProgramVideoStream : public testing::TestWithParam<VideoSize> {};

Json fillFrame(const std::string& pixel, VideoSize size)
{
    return {{"rgba", {{"$fill", pixel}, {"count", size.width * size.height}}},
            {"width", size.width},
            {"height", size.height}};
}

// Sends the same picture at 24 pictures a second for the given time. Each picture waits for the
// reply to the one before, so a driver slowed by load never holds a backlog of them.
void sendPictures(HostctlProcess& host, const Json& frame, int milliseconds)
{
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 41) {
        host.call("broadcast", "appendProgramVideoFrame", frame);
        host.waitForReply("appendProgramVideoFrame", 10000);
        host.waitFor([](const Json&) { return false; }, 41);
    }
}

// The colours of the pictures with runs of one colour folded into one entry; a picture that is
// none of the named colours (a blend at a change) is skipped.
std::vector<std::string> colourRuns(const std::vector<Rgb>& pixels)
{
    const std::vector<std::pair<std::string, Rgb>> named = {
        {"black", {0, 0, 0}}, {"red", {255, 0, 0}}, {"green", {0, 255, 0}}, {"blue", {0, 0, 255}}};
    std::vector<std::string> runs;
    for (const Rgb& pixel : pixels) {
        for (const auto& [name, colour] : named) {
            if (test::isNear(pixel, colour, 24) && (runs.empty() || runs.back() != name))
                runs.push_back(name);
        }
    }
    return runs;
}

TEST_P(ProgramVideoStream, CarriesTheSentPicturesInOrderWithSound)
{
    const VideoSize size = GetParam();
    RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();

    HostctlProcess host;
    ASSERT_TRUE(host.isRunning());
    host.call("broadcast", "startProgramVideo", {{"width", size.width}, {"height", size.height}});
    host.call("broadcast", "start",
              {{"channelId", "v"}, {"serverUrl", server.serverUrl()}, {"streamKey", "video"}});
    ASSERT_TRUE(host.waitForState("v", "LIVE", 15000));
    // Black pictures stand in until the first real one.
    host.waitFor([](const Json&) { return false; }, 1000);

    sendPictures(host, fillFrame("ff0000ff", size), 2000);
    sendPictures(host, fillFrame("00ff00ff", size), 2000);
    // Pictures of another size and a short array are dropped; green stays.
    const VideoSize other{size.height == size.width ? size.width + 2 : size.height, size.width};
    host.call("broadcast", "appendProgramVideoFrame", fillFrame("ff0000ff", other));
    Json shortFrame = fillFrame("ff0000ff", size);
    shortFrame["rgba"]["count"] = size.width * size.height - 1;
    host.call("broadcast", "appendProgramVideoFrame", shortFrame);
    // Without new pictures the last one keeps going out.
    host.waitFor([](const Json&) { return false; }, 3000);
    sendPictures(host, fillFrame("0000ffff", size), 1500);

    // The driver runs its lines in order, so under load the stop waits behind the pictures
    // sent before it; its reply comes once the session has ended.
    host.call("broadcast", "stop", {{"channelId", "v"}});
    ASSERT_TRUE(host.waitForReply("stop", 60000));
    ASSERT_TRUE(host.waitForState("v", "DISCONNECTED", 5000));
    EXPECT_EQ(host.finish(10000), 0);

    const QString recording = server.recordingPath(QStringLiteral("video"));
    ASSERT_TRUE(QFileInfo::exists(recording));
    const std::optional<test::StreamInfo> video = test::probeStream(recording, QStringLiteral("v:0"));
    const std::optional<test::StreamInfo> audio = test::probeStream(recording, QStringLiteral("a:0"));
    ASSERT_TRUE(video);
    ASSERT_TRUE(audio);
    EXPECT_EQ(video->codecName, "h264");
    EXPECT_EQ(video->width, size.width);
    EXPECT_EQ(video->height, size.height);
    EXPECT_EQ(audio->codecName, "aac");
    EXPECT_LE(std::abs(video->startSeconds - audio->startSeconds), 0.3);

    const std::optional<std::vector<Rgb>> pixels = test::pixelPerPicture(recording, size.width / 2, size.height / 2);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(colourRuns(*pixels), (std::vector<std::string>{"black", "red", "green", "blue"}));
    // The middle of the red run has the sent colour within the codec's error.
    const auto firstRed = std::find_if(pixels->begin(), pixels->end(),
                                       [](const Rgb& pixel) { return test::isNear(pixel, {255, 0, 0}, 24); });
    ASSERT_NE(firstRed, pixels->end());
    ASSERT_LT(std::distance(pixels->begin(), firstRed) + 24, static_cast<std::ptrdiff_t>(pixels->size()));
    const Rgb settled = *(firstRed + 24);
    EXPECT_TRUE(test::isNear(settled, {255, 0, 0})) << settled[0] << " " << settled[1] << " " << settled[2];
    // About 5 s of green (2 s sent, 3 s repeated) at 24 pictures a second: well above what
    // was sent, even when the sender fell behind.
    const auto greenCount = std::count_if(pixels->begin(), pixels->end(),
                                          [](const Rgb& pixel) { return test::isNear(pixel, {0, 255, 0}, 24); });
    EXPECT_GE(greenCount, 70);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramVideoStream,
                         testing::Values(VideoSize{1280, 720}, VideoSize{720, 1280}, VideoSize{720, 720}),
                         [](const testing::TestParamInfo<VideoSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Sets the X server's root window to the picture (red left half, blue right half).
bool paintRootWindow(const QString& display, int width, int height)
{
    QTemporaryDir directory;
    const QString pattern = directory.filePath(QStringLiteral("pattern.png"));
    const QString half = QStringLiteral("%1x%2").arg(width / 2).arg(height);
    QProcess convert;
    convert.start(QStringLiteral("convert"), {QStringLiteral("-size"), half, QStringLiteral("xc:red"),
                                              QStringLiteral("-size"), half, QStringLiteral("xc:blue"),
                                              QStringLiteral("+append"), pattern});
    if (!convert.waitForFinished(30000) || convert.exitCode() != 0)
        return false;
    QProcess show;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    show.setProcessEnvironment(environment);
    show.start(QStringLiteral("display"), {QStringLiteral("-window"), QStringLiteral("root"), pattern});
    // It sets the background and ends; its exit code says nothing about that.
    return show.waitForFinished(30000);
}

TEST(ScreenCaptureStream, ShowsTheScaledDisplayBetweenBlackBars)
{
    test::XvfbServer xvfb(1280, 1024);
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    ASSERT_TRUE(paintRootWindow(xvfb.display(), 1280, 1024));
    RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), xvfb.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    HostctlProcess host(environment);
    ASSERT_TRUE(host.isRunning());
    // Capture asked for before program video and before any session: it waits for both.
    host.call("broadcast", "startScreenCapture");
    host.call("broadcast", "startProgramVideo", {{"width", 1280}, {"height", 720}});
    host.call("broadcast", "start", {{"channelId", "s"}, {"serverUrl", server.serverUrl()}, {"streamKey", "screen"}});
    ASSERT_TRUE(host.waitForState("s", "LIVE", 15000));
    host.waitFor([](const Json&) { return false; }, 3000);
    host.call("broadcast", "stop", {{"channelId", "s"}});
    ASSERT_TRUE(host.waitForState("s", "DISCONNECTED", 5000));
    EXPECT_EQ(host.finish(10000), 0);

    const QString recording = server.recordingPath(QStringLiteral("screen"));
    const std::optional<test::RgbPicture> picture = test::pictureAt(recording, 2.0, 1280, 720);
    ASSERT_TRUE(picture);
    // 1280x1024 fits 1280x720 as 900x720 at x = 190: bars left and right, red then blue between.
    const std::vector<std::pair<int, Rgb>> expected = {
        {10, {0, 0, 0}}, {180, {0, 0, 0}}, {200, {255, 0, 0}}, {630, {255, 0, 0}},
        {650, {0, 0, 255}}, {1080, {0, 0, 255}}, {1100, {0, 0, 0}}, {1270, {0, 0, 0}}};
    for (const auto& [x, colour] : expected) {
        for (const int y : {5, 360, 715}) {
            const Rgb pixel = picture->at(x, y);
            EXPECT_TRUE(test::isNear(pixel, colour, 24))
                << "(" << x << ", " << y << ") is " << pixel[0] << " " << pixel[1] << " " << pixel[2];
        }
    }
}

}  // namespace
}  // namespace vlm

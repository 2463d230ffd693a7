/*
 * End-to-end tests of the studio's program output. Four solid-colour MJPEG cameras from a loopback
 * server feed a Main studio driven through velmorant-appctl on an Xvfb display. The program goes
 * live to a loopback RTMP server, and both the recording and the on-screen monitor are checked by
 * colour at known points. Each run goes setUpQuad, goLive, waitForFrames, then stopLive before the
 * recording is probed. The first test also clicks the monitor's quarters and switches to the
 * single layout mid-run; the second repeats the setup at portrait and square sizes.
 */
#include "integration/broadcast/picture_probe.h"
#include "integration/program/monitor_window.h"
#include "integration/program/solid_mjpeg_server.h"
#include "support/appctl_process.h"
#include "support/rtmp_server.h"
#include "support/wait_until.h"
#include "support/xvfb_server.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

// Used both as the stream key given to the studio and to find the server's recording for it.
constexpr char kStreamKey[] = "program";

// id serves as the camera's id and name in the studio and as the path of its stream on the MJPEG
// server; colour fills every frame of that stream.
struct Camera {
    const char* id;
    QRgb colour;
};
// Program camera first, then layout slots 0..2.
constexpr std::array<Camera, 4> kCameras{{{"cam-red", qRgb(220, 30, 30)},
                                          {"cam-green", qRgb(30, 200, 40)},
                                          {"cam-blue", qRgb(30, 40, 220)},
                                          {"cam-yellow", qRgb(230, 220, 30)}}};

// Splits a QRgb into the Rgb triple the picture probe compares, dropping alpha.
Rgb rgbOf(QRgb colour)
{
    return {qRed(colour), qGreen(colour), qBlue(colour)};
}

// All three channels must be below 48, e.g. (20,20,20) is dark and (50,10,10) is not.
bool isDark(const Rgb& colour)
{
    return colour[0] < 48 && colour[1] < 48 && colour[2] < 48;
}

// Solid-colour MJPEG streams, one per camera, from a loopback server.
std::vector<std::pair<QString, QRgb>> cameraPictures()
{
    std::vector<std::pair<QString, QRgb>> pictures;
    for (const Camera& camera : kCameras)
        pictures.emplace_back(QString::fromLatin1(camera.id), camera.colour);
    return pictures;
}

// One SolidMjpegServer serves all four cameras at 640x360; isRunning stays false when the server
// never reported its port.
class SolidStreams {
public:
    bool isRunning() const { return _server.isRunning(); }
    QString urlOf(const Camera& camera) const { return _server.urlOf(QString::fromLatin1(camera.id)); }

private:
    SolidMjpegServer _server{cameraPictures(), QSize(640, 360)};
};

// The studio driven through velmorant-appctl: a Main whose own four cameras fill the program
// and the three layout slots, in the grid layout of `aspect`.
void setUpQuad(AppctlProcess& studio, const SolidStreams& streams, const char* aspect)
{
    // An ASSERT in this void helper only returns from the helper, so a failed step ends setup
    // there while the calling test keeps running.
    ASSERT_FALSE(studio.call("camera", "setRole", {{"role", "main"}}).contains("error"));
    for (const Camera& camera : kCameras) {
        const Json added = studio.call("camera", "addOrUpdateLocalCamera",
                                       {{"id", camera.id}, {"name", camera.id}, {"kind", "externalStream"},
                                        {"streamUrl", streams.urlOf(camera).toStdString()}, {"fps", 10}});
        ASSERT_FALSE(added.contains("error")) << added.dump();
    }
    // cam-red, the first entry, is selected as the local camera and becomes the program picture.
    ASSERT_FALSE(studio.call("camera", "selectLocalCamera", {{"cameraId", kCameras[0].id}}).contains("error"));
    // All four cameras live on this one node, so its id is used for the preview, the program cut
    // and every layout slot.
    const std::string mainNode = studio.state("camera").at("localNodeId").get<std::string>();
    ASSERT_FALSE(studio.call("camera", "setRemotePreview", {{"nodeId", mainNode}, {"enabled", true}}).contains("error"));
    ASSERT_FALSE(studio.call("camera", "cutToProgram", {{"nodeId", mainNode}}).contains("error"));
    ASSERT_FALSE(studio.call("camera", "setProgramLayoutMode", {{"mode", "grid"}}).contains("error"));
    // Slots 0..2 take cameras 1..3: slot 0 is cam-green, slot 1 cam-blue and slot 2 cam-yellow.
    for (int slot = 0; slot < 3; ++slot) {
        const Json set = studio.call("camera", "setProgramLayoutSlot",
                                     {{"index", slot}, {"nodeId", mainNode}, {"cameraId", kCameras[std::size_t(slot) + 1].id}});
        ASSERT_FALSE(set.contains("error")) << set.dump();
    }
    // The quad arrangement and the requested aspect set the layout that the recording and the
    // monitor are checked against.
    const Json look = studio.call("camera", "setProgramFx",
                                  {{"fx", {{"gridArrangement", "quad"}, {"aspect", aspect}, {"videoOutEnabled", true}}}});
    ASSERT_FALSE(look.contains("error")) << look.dump();
}

// One channel to the fixture, live.
void goLive(AppctlProcess& studio, const RtmpServer& server, QSize size)
{
    // The new channel's id comes back in result; a missing result fails here before any call uses
    // the id.
    const Json channel = studio.call("broadcast", "addChannel", {{"name", "Program"}});
    ASSERT_TRUE(channel.contains("result")) << channel.dump();
    const std::string id = channel.at("result").get<std::string>();
    // The results of these three setters are not checked; a failure would show only later, as no
    // live state.
    studio.call("broadcast", "setActiveChannel", {{"channelId", id}});
    studio.call("broadcast", "setServerUrl", {{"serverUrl", server.serverUrl()}});
    studio.call("broadcast", "setStreamKey", {{"streamKey", kStreamKey}});
    // Started before the channel at 24 fps; width and height here are what the recording's size is
    // later compared with.
    const Json started = studio.call("program", "startProgramVideo",
                                     {{"width", size.width()}, {"height", size.height()}, {"fps", 24}, {"bitrateKbps", 2500}});
    ASSERT_FALSE(started.contains("error")) << started.dump();
    ASSERT_FALSE(studio.call("broadcast", "startChannel", {{"channelId", id}}, 20000).contains("error"));
    // stateWhen polls the broadcast state until this channel's runtime reports live; the ASSERT_EQ
    // after it fails with the whole state dumped when live was not reached.
    const Json live = studio.stateWhen("broadcast", [&](const Json& state) {
        return state.at("runtimes").contains(id) && state.at("runtimes").at(id).at("state") == "live";
    });
    ASSERT_EQ(live.at("runtimes").at(id).at("state"), "live") << live.dump();
}

void stopLive(AppctlProcess& studio)
{
    // Channels stop first, with 20 s allowed, then the program video; neither result is checked.
    studio.call("broadcast", "stopAllChannels", Json::object(), 20000);
    studio.call("program", "stopProgramVideo");
}

// Frames that went to the host, once the cameras' pictures are in.
void waitForFrames(AppctlProcess& studio, int frames)
{
    // delivered counts frames sent to the host; at 24 fps, 72 frames is about three seconds and 48
    // about two.
    const Json program = studio.stateWhen("program", [&](const Json& state) { return state.at("delivered") >= frames; });
    ASSERT_GE(program.at("delivered").get<int>(), frames) << program.dump();
}

TEST(ProgramRoundTrip, FourCamerasInAQuadGoOnAirAsTheMonitorShowsThemAndALayoutSwitchFollows)
{
    SolidStreams streams;
    ASSERT_TRUE(streams.isRunning());
    RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    XvfbServer display(1280, 800);
    ASSERT_TRUE(display.isRunning()) << display.error().toStdString();
    // The studio runs on the Xvfb display so its monitor window can be grabbed and clicked.
    AppctlProcess studio({}, display.display());
    ASSERT_TRUE(studio.isStarted());
    setUpQuad(studio, streams, "landscape16x9");
    goLive(studio, server, {1280, 720});
    // 72 frames at 24 fps leaves about three seconds of quad in the recording before the layout
    // changes.
    waitForFrames(studio, 72);

    // The monitor shows the tap's frames, scaled into its 640x360 box 8 pixels in.
    const Json monitor = studio.stateWhen("program", [](const Json& state) {
        return state.at("monitor").at("showsTapFrame").get<bool>();
    });
    ASSERT_TRUE(monitor.at("monitor").at("showsTapFrame").get<bool>()) << monitor.dump();
    const std::optional<MonitorWindow> window = grabMonitor(display.display(), QStringLiteral("monitor_quad_landscape.png"));
    ASSERT_TRUE(window);
    // The box sits at (8,8) in the window picture and is 640x360, half the 1280x720 output each
    // way.
    const QImage box = window->picture.copy(8, 8, 640, 360);

    // Clicks on each quarter ask for the primary area's or that slot's picker.
    const std::vector<std::pair<QPoint, std::string>> taps{{{160, 90}, "assignProgramSource"},
                                                           {{480, 90}, "assignLayoutSlot 0"},
                                                           {{160, 270}, "assignLayoutSlot 1"},
                                                           {{480, 270}, "assignLayoutSlot 2"}};
    for (const auto& [point, action] : taps) {
        // Only log lines after this index count, so one click's log cannot satisfy the next wait.
        const int from = int(studio.output().size());
        // Window origin plus the 8-pixel inset plus a point in the box, e.g. (160,90) is the
        // centre of the box's top-left quarter.
        ASSERT_TRUE(click(display.display(), window->origin + QPoint(8, 8) + point));
        // A result below 0 fails this check; as an EXPECT it lets the remaining clicks still run.
        EXPECT_GE(studio.waitFor([&](const Json& line) { return line.value("log", "") == action; }, 5000, from), 0)
            << action;
    }

    // Counted from here, 48 more frames, about two seconds at 24 fps, go out in the single layout.
    const int before = studio.state("program").at("delivered").get<int>();
    ASSERT_FALSE(studio.call("camera", "setProgramLayoutMode", {{"mode", "single"}}).contains("error"));
    waitForFrames(studio, before + 48);
    stopLive(studio);

    const QString recording = server.recordingPath(QString::fromLatin1(kStreamKey));
    // The recording's size is polled for up to 5 s, since the file may fill only after the stream
    // stops.
    ASSERT_TRUE(waitUntil([&]() { return QFileInfo(recording).size() > 0; }, 5000));
    const std::optional<StreamInfo> video = probeStream(recording, QStringLiteral("v:0"));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->codecName, QStringLiteral("h264"));
    EXPECT_EQ(QSize(video->width, video->height), QSize(1280, 720));
    const std::optional<StreamInfo> audio = probeStream(recording, QStringLiteral("a:0"));
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->codecName, QStringLiteral("aac"));

    // 1.5 s in lies within the first 72 frames, so this picture is still the quad layout.
    const std::optional<RgbPicture> quad = pictureAt(recording, 1.5, 1280, 720);
    ASSERT_TRUE(quad);
    // Points just inside the centre of each quarter of 1280x720, e.g. (318,178) near (320,180), in
    // kCameras order: program, then slots 0..2.
    const std::array<QPoint, 4> centres{QPoint(318, 178), QPoint(961, 178), QPoint(318, 541), QPoint(961, 541)};
    for (std::size_t cell = 0; cell < kCameras.size(); ++cell) {
        EXPECT_TRUE(isNear(quad->at(centres[cell].x(), centres[cell].y()), rgbOf(kCameras[cell].colour)))
            << kCameras[cell].id;
        // The monitor's box shows the same picture at half the size.
        const QRgb shown = box.pixel(centres[cell] / 2);
        EXPECT_TRUE(isNear(rgbOf(shown), rgbOf(kCameras[cell].colour), 16)) << kCameras[cell].id << " on the monitor";
    }
    // The gaps between the cells stay dark.
    for (const QPoint gap : {QPoint(640, 178), QPoint(640, 541), QPoint(318, 360), QPoint(961, 360)})
        EXPECT_TRUE(isDark(quad->at(gap.x(), gap.y()))) << gap.x() << "," << gap.y();

    // After the switch to the single layout the program camera fills slot 0's quarter too.
    const std::optional<std::vector<Rgb>> slotQuarter = pixelPerPicture(recording, 961, 178);
    ASSERT_TRUE(slotQuarter && !slotQuarter->empty());
    // In the quad this quarter was cam-green; after the switch it must be the program camera's
    // red.
    EXPECT_TRUE(isNear(slotQuarter->back(), rgbOf(kCameras[0].colour)));
}

TEST(ProgramRoundTrip, PortraitAndSquareGoOutAtTheirSizesAndTheMonitorTakesTheAspect)
{
    SolidStreams streams;
    ASSERT_TRUE(streams.isRunning());
    // One display serves both runs, while each aspect gets its own RTMP server and studio, so no
    // recording or state carries over.
    XvfbServer display(1280, 800);
    ASSERT_TRUE(display.isRunning()) << display.error().toStdString();
    const std::vector<std::tuple<const char*, QSize>> aspects{{"portrait9x16", {720, 1280}}, {"square1x1", {720, 720}}};
    for (const auto& [aspect, size] : aspects) {
        RtmpServer server;
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        AppctlProcess studio({}, display.display());
        ASSERT_TRUE(studio.isStarted());
        setUpQuad(studio, streams, aspect);
        goLive(studio, server, size);
        // 48 frames, about two seconds at 24 fps, before the state is read.
        waitForFrames(studio, 48);
        const Json program = studio.state("program");
        EXPECT_EQ(program.at("width"), size.width());
        EXPECT_EQ(program.at("height"), size.height());
        // The box keeps the aspect inside the window's height.
        const Json box = program.at("monitor").at("box");
        // box is read as [x, y, width, height]; portrait must give 720/1280 = 0.5625 and square
        // 1.0, each within 0.01.
        EXPECT_NEAR(box[2].get<double>() / box[3].get<double>(), double(size.width()) / size.height(), 0.01) << aspect;
        // Saved as monitor_quad_portrait9x16.png and monitor_quad_square1x1.png; only that a grab
        // succeeded is checked.
        EXPECT_TRUE(grabMonitor(display.display(), QStringLiteral("monitor_quad_%1.png").arg(QString::fromLatin1(aspect))));
        stopLive(studio);

        const QString recording = server.recordingPath(QString::fromLatin1(kStreamKey));
        ASSERT_TRUE(waitUntil([&]() { return QFileInfo(recording).size() > 0; }, 5000));
        const std::optional<StreamInfo> video = probeStream(recording, QStringLiteral("v:0"));
        ASSERT_TRUE(video) << aspect;
        EXPECT_EQ(QSize(video->width, video->height), size) << aspect;
        // 1.0 s is frame 24 at 24 fps, inside the 48 frames sent before stopping.
        const std::optional<RgbPicture> picture = pictureAt(recording, 1.0, size.width(), size.height());
        ASSERT_TRUE(picture);
        // The program camera's quarter, top left.
        EXPECT_TRUE(isNear(picture->at(size.width() / 4, size.height() / 4), rgbOf(kCameras[0].colour))) << aspect;
    }
}

}  // namespace
}  // namespace vlm::test

/*
 * Runs the studio's live console end to end on a three-host namespace rig. The parent test starts
 * a camera node in host 1 and captures UDP on host 0. It then runs the child test in host 0 twice,
 * Thai first and English second, each time with a fresh home, and echoes the child's timing lines.
 * The child adds a synthetic camera and a solid-colour MJPEG stream, pairs the node, and points
 * one channel at a loopback RTMP server. It then walks through ordered scenarios: number keys,
 * going live after the video question, aspects and fade, cut latency, audio only, dismissals,
 * double click, cancel, a stopped server, a dead server, and a camera being found. The Console
 * helper reads the rail, dialogs, snack bars and monitor, and the FLV and pixel helpers check what
 * reached the recordings.
 */
#include "app/widget_input.h"
#include "integration/broadcast/picture_probe.h"
#include "integration/playlist_screen/studio_session.h"
#include "integration/program/fx_studio.h"
#include "integration/program/main_console.h"
#include "platform/broadcast_bridge.h"
#include "platform/json_file_preferences.h"
#include "support/appctl_process.h"
#include "support/child_test_run.h"
#include "support/finish_task.h"
#include "support/line_process.h"
#include "support/network_namespace_rig.h"
#include "support/rtmp_server.h"
#include "support/scoped_environment.h"
#include "support/studio_start.h"
#include "support/udp_capture.h"
#include "support/wait_until.h"
#include "util/launch_task.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "viewmodels/recording_view_model.h"
#include "viewmodels/settings_view_model.h"
#include "views/app_root.h"
#include "views/program/monitor/studio_monitor.h"
#include "views/program/render/video_surface.h"
#include "views/screens/live/console/director_console.h"
#include "views/screens/live/console/go_live_flow.h"
#include "views/screens/live/console/live_pane_header.h"
#include "views/screens/live/console/option_toggle.h"
#include "views/screens/live/console/program_info_chip.h"
#include "views/screens/live/console/program_monitor.h"
#include "views/screens/live/console/transport_rail.h"
#include "views/screens/live/live_video_screen.h"
#include "views/shell/desktop_shell.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/overlay/modal_dialog.h"
#include "views/widgets/toggle_switch.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

// The child writes its screenshots here, and the parent checks that the question and live shots
// exist for each language.
const QString kShots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/console_rig");
// The colour filled into the solid stream's picture. Checks look for it within a tolerance of 40
// on the monitor and in the recorded frames.
constexpr QRgb kSolidColour = 0xFF2878DC;
// The port on host 0 where the parent captures datagrams, so it can count the live commands sent
// to the node.
constexpr quint16 kCommandPort = 47500;
// The picture rate program video is started with.
constexpr int kProgramFps = 24;

// One solid-colour MJPEG stream from a loopback server.
class SolidStream {
public:
    // Writes a 640×360 picture filled with the solid colour as a JPEG into a temporary directory,
    // then starts the Python server on that directory. The port is taken from the first output
    // line starting with "PORT " within 10 s, so "PORT 8123" gives 8123. If no such line appears,
    // _port stays 0 and isRunning reports false.
    SolidStream()
    {
        QImage picture(640, 360, QImage::Format_RGB32);
        picture.fill(kSolidColour);
        picture.save(_frames.filePath(QStringLiteral("solid.jpg")), "JPEG", 95);
        _server.start({QStringLiteral("/usr/bin/python3"),
                       QStringLiteral(VELMORANT_SOURCE_DIR "/tests/integration/program/solid_mjpeg_server.py"), _frames.path()});
        const int line = _server.waitForLine([](const std::string& text) { return text.rfind("PORT ", 0) == 0; }, 10000);
        if (line >= 0)
            _port = std::stoi(_server.lines()[std::size_t(line)].substr(5));
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/solid"; }
    bool isRunning() const { return _port > 0; }

private:
    // Declared before _server, so it is destroyed after it: the server process goes away before
    // its frame directory is removed.
    QTemporaryDir _frames;
    LineProcess _server;
    int _port = 0;
};

// The console as the studio shows it, and what the checks read of it.
struct Console {
    StudioSession& studio;
    app::LiveVideoScreen& screen;
    app::LocalCameraViewModel& camera;
    app::BroadcastViewModel& broadcast;

    app::TransportRail& rail() const { return *screen.directorConsole()->rail(); }
    QString railText() const { return rail().mainButton()->text(); }

    // Finds the go-live question by object name; nullptr while no such dialog exists. The
    // dismissal checks rely on it turning null once the dialog is gone.
    app::ModalDialog* question() const
    {
        return studio.window.findChild<app::ModalDialog*>(QStringLiteral("goLiveWithoutVideoDialog"));
    }

    QString snackText() const
    {
        const app::SnackBar* bar = app::SnackMessenger::of(&studio.window)->currentBar();
        return bar ? bar->text() : QString();
    }

    // Starts from the current program effects and sets only video out and aspect. Fade to black is
    // always cleared, so a fade from an earlier scenario does not carry into the next.
    void setProgram(bool videoOut, app::ProgramAspect aspect) const
    {
        app::ProgramFx fx = camera.state().programFx;
        fx.videoOutEnabled = videoOut;
        fx.aspect = aspect;
        fx.fadeToBlack = false;
        camera.setProgramFx(fx);
        pumpEvents(50);
    }

    // Each scenario uses its own key, so the RTMP server keeps a separate recording per key,
    // looked up later through recordingPath.
    void useStreamKey(const QString& key) const
    {
        broadcast.setStreamKey(key);
        pumpEvents(50);
    }

    // Presses the rail's button as a user clicks it; the console keeps the focus.
    void pressRail() const
    {
        app::testing::clickWidget(rail().mainButton());
        pumpEvents(20);
    }

    // Waits for the live state, noting every rail text seen on the way.
    QStringList railTextsUntilLive(int timeoutMs = 20000) const
    {
        QStringList seen;
        waitUntil(
            [&]() {
                if (seen.isEmpty() || seen.last() != railText())
                    seen << railText();
                return broadcast.state().anyLive();
            },
            timeoutMs);
        seen << railText();
        return seen;
    }

    // First waits for any running go-live flow to end, because a press during that flow cancels it
    // instead of ending live. It presses only while a channel is active, then reports whether
    // every channel went inactive and no flow runs within 20 s.
    bool endLive() const
    {
        if (!waitUntil([&]() { return !screen.goLiveFlow()->isRunning(); }, 10000))
            return false;
        if (broadcast.state().anyActive())
            pressRail();
        return waitUntil([&]() { return !broadcast.state().anyActive() && !screen.goLiveFlow()->isRunning(); }, 20000);
    }

    // button is the object name of a push button inside the question dialog, such as
    // "goLiveWithVideo".
    void answer(const char* button) const
    {
        ASSERT_TRUE(waitUntil([&]() { return question() != nullptr; })) << button;
        auto* choice = question()->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(choice, nullptr) << button;
        choice->click();
        pumpEvents(20);
    }

    bool shot(const QString& name) const { return studio.screenshot(QStringLiteral("console_rig/") + name); }

    // What the studio monitor paints in its picture's box now.
    QImage monitorPicture() const
    {
        app::StudioMonitor* monitor = screen.directorConsole()->programMonitor()->monitor();
        return monitor->grab().toImage().copy(monitor->pictureBox().toAlignedRect()).convertToFormat(QImage::Format_RGB32);
    }
};

// Returns an empty array when the file cannot be opened, for example before the server has created
// it.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether an FLV recording written so far holds a video tag.
bool hasVideoTag(const QString& path)
{
    const QByteArray bytes = fileBytes(path);
    constexpr qsizetype kFileHeader = 9 + 4;
    constexpr qsizetype kTagHeader = 11;
    for (qsizetype at = kFileHeader; at + kTagHeader <= bytes.size();) {
        if (bytes[at] == 9)
            return true;
        const qsizetype dataSize = (quint8(bytes[at + 1]) << 16) | (quint8(bytes[at + 2]) << 8) | quint8(bytes[at + 3]);
        at += kTagHeader + dataSize + 4;
    }
    return false;
}

// The preference holds the program effects as a JSON string. Parsing does not throw, so a missing
// or broken value gives a non-object, and both that and a missing field read as false.
bool savedVideoOut(const QString& configDirectory)
{
    const QString saved =
        app::JsonFilePreferences::peek(configDirectory).getString(QStringLiteral("local_camera.program_fx"));
    const Json fx = Json::parse(saved.toStdString(), nullptr, false);
    return fx.is_object() && fx.value("videoOutEnabled", false);
}

// Dark means every channel is below 40.
bool isDark(const Rgb& colour)
{
    return colour[0] < 40 && colour[1] < 40 && colour[2] < 40;
}

Rgb rgbOf(QRgb colour)
{
    return {qRed(colour), qGreen(colour), qBlue(colour)};
}

// The pixels of `colour` (give or take the encoder's rounding) in the top-left corner where the
// status pill sits, over the given share of each side.
int pixelsNear(const QImage& picture, QRgb colour, double share)
{
    int count = 0;
    for (int y = 0; y < int(picture.height() * share); ++y) {
        for (int x = 0; x < int(picture.width() * share); ++x)
            count += isNear(rgbOf(picture.pixel(x, y)), rgbOf(colour), 40) ? 1 : 0;
    }
    return count;
}

// Copies a decoded frame pixel by pixel into a QImage so the same pixel counting can run on
// recordings as on the monitor.
QImage imageOf(const RgbPicture& picture)
{
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb colour = picture.at(x, y);
            image.setPixel(x, y, qRgb(colour[0], colour[1], colour[2]));
        }
    }
    return image;
}

struct RigPeer {
    QString namespaceName;
    QString id;
    QString code;
};

// The studio in host 0 of the rig: the Main role, its own synthetic and solid cameras, the
// node of host 1 paired, nginx on its loopback.
TEST(LiveConsoleStudioChild, DISABLED_Session)
{
    // The parent runs this child once per language. Under Thai only the first go-live scenario
    // runs, and its English text and pixel checks are skipped.
    const bool thai = qEnvironmentVariable("LANGUAGE") == QStringLiteral("th");
    const QString suffix = thai ? QStringLiteral("_th.png") : QStringLiteral("_en.png");
    const RigPeer node{qEnvironmentVariable("VLM_RIG_NODE_NAMESPACE"), qEnvironmentVariable("VLM_RIG_NODE_ID"),
                       qEnvironmentVariable("VLM_RIG_NODE_CODE")};
    // The namespace of host 2, where the camera-found scenario starts its extra nodes.
    const QString spareNamespace = qEnvironmentVariable("VLM_RIG_SPARE_NAMESPACE");
    ASSERT_FALSE(node.id.isEmpty());
    ASSERT_TRUE(QDir().mkpath(kShots));

    // Both servers live for the whole test. A server that failed to start stops the test before
    // the studio opens.
    SolidStream solid;
    ASSERT_TRUE(solid.isRunning());
    RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();

    StudioSession studio;
    const MainConsole opened = MainConsole::open(studio);
    ASSERT_EQ(opened.error, QString());
    app::AppRoot* root = opened.root;
    auto& camera = *opened.camera;
    auto& broadcast = root->providers().read<app::BroadcastViewModel>();
    app::LiveVideoScreen* screen = opened.console;
    const Console console{studio, *screen, camera, broadcast};
    // Where the studio keeps its preferences. It is read to check the saved video-out flag and to
    // compare the preferences file around each dismissal.
    const QString configDirectory = app::JsonFilePreferences::defaultDirectory();

    // Own cameras: the synthetic device camera, then the solid stream.
    for (const app::LocalCameraSource& source : camera.state().localCameras)
        camera.removeLocalCamera(source.id);
    // Removing every camera first leaves exactly these two, in this order. Key 1 then selects the
    // synthetic camera and key 2 the solid stream.
    camera.addOrUpdateLocalCamera({.name = "Synthetic", .kind = app::LocalCameraSourceKind::deviceCamera, .id = "synthetic"});
    camera.addOrUpdateLocalCamera({.name = "Solid",
                                   .kind = app::LocalCameraSourceKind::externalStream,
                                   .streamUrl = solid.url(),
                                   .fps = 10,
                                   .id = "solid"});
    ASSERT_TRUE(waitUntil([&]() { return camera.state().localCameras.size() == 2; }));
    // A single channel keeps the counts that follow at one, as in "END LIVE (1)", "ON AIR · 1" and
    // liveCount.
    for (const app::BroadcastChannel& channel : broadcast.state().channels)
        finish(broadcast.removeChannel(channel.id));
    ASSERT_TRUE(broadcast.addChannel(QStringLiteral("Loopback")).has_value());
    broadcast.setServerUrl(QString::fromStdString(server.serverUrl()));
    // With reconnecting off, the stopped-server and dead-server scenarios expect every channel to
    // go inactive instead of retrying.
    root->providers().read<app::SettingsViewModel>().setAutoReconnect(false);

    // The node of host 1, paired by its code.
    const std::string nodeId = node.id.toStdString();
    ASSERT_TRUE(waitUntil([&]() { return camera.state().remoteNodes.contains(nodeId) && camera.state().isTransportRunning; }, 30000));
    // finish waits up to 10 s for the pairing task. On failure the code and the camera log are
    // printed as JSON.
    ASSERT_TRUE(finish(camera.pairWithNode(nodeId, node.code.toStdString()), 10000))
        << node.code.toStdString() << " " << nlohmann::json(camera.state().logs).dump();
    ASSERT_TRUE(waitUntil([&]() { return camera.state().remoteNodes.find(nodeId)->isPaired; }, 15000));
    // The node counts as live only when it is live-enabled and also the program node.
    const auto nodeLive = [&]() {
        const auto& nodes = camera.state().remoteNodes;
        const app::LocalCameraNode* found = nodes.find(nodeId);
        return found != nullptr && found->liveEnabled && camera.state().programNodeId == nodeId;
    };

    // A key typed where the focus is, as the keyboard sends it.
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : screen;
        QKeyEvent down(QEvent::KeyPress, key, modifiers, QString(QChar(key)));
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, QString(QChar(key)));
        QApplication::sendEvent(target, &up);
    };
    // The keys run only in English, which is why the parent expects the node's live command only
    // in that run.
    if (!thai) {
        SCOPED_TRACE("keys");
        screen->setFocus();
        press(Qt::Key_1, Qt::NoModifier);
        ASSERT_TRUE(waitUntil([&]() { return camera.state().localActiveCameraId == "synthetic"; }, 10000));
        const std::string ownNode = camera.state().localNodeId;
        ASSERT_TRUE(waitUntil([&]() { return camera.state().programNodeId == ownNode; }, 10000));
        struct Idle {
            const char* name;
            int key;
            Qt::KeyboardModifiers modifiers;
        };
        // Keypad 3, Ctrl+3 and 4 must each leave program on the studio's own node and the node not
        // live, each given 1.5 s to show otherwise.
        for (const Idle& idle : {Idle{"4", Qt::Key_4, Qt::NoModifier}, Idle{"KP_3", Qt::Key_3, Qt::KeypadModifier},
                                 Idle{"ctrl+3", Qt::Key_3, Qt::ControlModifier}}) {
            press(idle.key, idle.modifiers);
            pumpEvents(1500);
            EXPECT_EQ(camera.state().programNodeId, ownNode) << idle.name;
            EXPECT_FALSE(camera.state().remoteNodes.find(nodeId)->liveEnabled) << idle.name;
        }
        // Plain 3 puts the node on program and makes it live, within 15 s.
        press(Qt::Key_3, Qt::NoModifier);
        ASSERT_TRUE(waitUntil(nodeLive, 15000)) << camera.state().programNodeId.value_or("none");
        // Pressed again while on program and live: nothing more goes to the node (the parent
        // counts its live commands on the wire).
        press(Qt::Key_3, Qt::NoModifier);
        pumpEvents(1500);
        EXPECT_TRUE(nodeLive());
        // The parent requires this line in the English output as proof that the key checks ran to
        // their end.
        std::printf("KEYS done\n");
        // Key 2 leaves the solid stream on program, which the later monitor and recording checks
        // look for.
        press(Qt::Key_2, Qt::NoModifier);
        ASSERT_TRUE(waitUntil([&]() { return camera.state().programNodeId == ownNode && camera.state().localActiveCameraId == "solid"; },
                              10000));
    }

    {
        SCOPED_TRACE("stream video off, turn it on and go live");
        // With video off, the press must raise the question first. Answering with video goes on to
        // connect.
        console.setProgram(false, app::ProgramAspect::landscape16x9);
        console.useStreamKey(QStringLiteral("video"));
        console.pressRail();
        ASSERT_TRUE(waitUntil([&]() { return console.question() != nullptr; }));
        ASSERT_TRUE(console.shot(QStringLiteral("question") + suffix));
        console.answer("goLiveWithVideo");
        const QStringList texts = console.railTextsUntilLive();
        ASSERT_TRUE(broadcast.state().anyLive()) << texts.join(QStringLiteral(" | ")).toStdString();
        // The flow must end before checking the rail, which shows the live count only afterwards.
        ASSERT_TRUE(waitUntil([&]() { return !screen->goLiveFlow()->isRunning(); }));
        pumpEvents(100);
        if (!thai) {
            // The connecting text must have been seen on the way; railTextsUntilLive collected it.
            EXPECT_TRUE(texts.contains(QStringLiteral("CONNECTING — CANCEL"))) << texts.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(console.railText(), QStringLiteral("END LIVE (1)"));
            EXPECT_TRUE(waitUntil([&]() { return console.snackText() == QStringLiteral("You are live"); }, 3000))
                << console.snackText().toStdString();
            EXPECT_EQ(screen->directorConsole()->programMonitor()->onAirChip()->label(), QStringLiteral("ON AIR · 1"));
            EXPECT_EQ(screen->directorConsole()->header()->badgeText(), QStringLiteral("LIVE"));
            // Video out cannot be changed while live. Answering with video must also have saved
            // video-out as on.
            EXPECT_FALSE(console.rail().videoToggle()->isActionEnabled());
            EXPECT_EQ(console.rail().videoToggle()->subtitle(), QStringLiteral("Locked while live"));
            EXPECT_TRUE(waitUntil([&]() { return savedVideoOut(configDirectory); }, 3000));
        }
        // A further 1.5 s gives the monitor a steady picture before the screenshot.
        pumpEvents(1500);
        ASSERT_TRUE(console.shot(QStringLiteral("live") + suffix));
        if (!thai) {
            // The solid camera is on program: the pill's red stands out on its blue.
            const QImage monitor = console.monitorPicture();
            ASSERT_FALSE(monitor.isNull());
            EXPECT_TRUE(monitor.save(kShots + QStringLiteral("/monitor_live_en.png")));
            // At least 20 accent pixels in the top-left quarter means the LIVE pill is drawn.
            // Requiring the solid colour over one sixty-fourth of the whole area means a quarter
            // of that corner: for a 640×360 picture, 3600 of the corner's 14400 pixels.
            EXPECT_GE(pixelsNear(monitor, app::VideoSurfaceLook::kLiveAccent, 0.25), 20) << "no LIVE pill on the monitor";
            EXPECT_GE(pixelsNear(monitor, kSolidColour, 0.25), monitor.width() * monitor.height() / 64) << "the program is not the solid camera";
        }
        if (!thai) {
            // Recording as well.
            app::testing::clickWidget(console.rail().recordingToggle()->switchControl());
            EXPECT_TRUE(waitUntil([&]() { return screen->directorConsole()->header()->badgeText() == QStringLiteral("LIVE + REC"); },
                                  10000))
                << screen->directorConsole()->header()->badgeText().toStdString();
            EXPECT_TRUE(waitUntil([&]() { return console.rail().recordingToggle()->label().startsWith(QStringLiteral("Local recording · 00:0")); },
                                  5000))
                << console.rail().recordingToggle()->label().toStdString();
            ASSERT_TRUE(console.shot(QStringLiteral("live_recording") + suffix));
            app::testing::clickWidget(console.rail().recordingToggle()->switchControl());
            // Recording is switched off and must stop before live ends.
            EXPECT_TRUE(waitUntil([&]() { return !root->providers().read<app::RecordingViewModel>().state().isRecording; }, 10000));
        }
        ASSERT_TRUE(console.endLive());
        // The recording for this key is the stream as the RTMP server received it: 16:9 at
        // 1280×720, with AAC stereo audio at 48 kHz.
        const QString recording = server.recordingPath(QStringLiteral("video"));
        const std::optional<StreamInfo> video = probeStream(recording, QStringLiteral("v:0"));
        const std::optional<StreamInfo> audio = probeStream(recording, QStringLiteral("a:0"));
        ASSERT_TRUE(video && audio);
        EXPECT_EQ(video->codecName, QStringLiteral("h264"));
        EXPECT_EQ(QSize(video->width, video->height), QSize(1280, 720));
        EXPECT_EQ(audio->codecName, QStringLiteral("aac"));
        EXPECT_EQ(audio->sampleRate, 48000);
        EXPECT_EQ(audio->channels, 2);
        if (!thai) {
            // The pill stays on the monitor: the recorded pictures show the camera where it sits.
            for (const double seconds : {1.0, 2.0}) {
                // Frames at 1 s and 2 s must show no accent in the corner, so the pill stays off
                // the output. The solid colour must cover one thirty-second of the frame: 28800 of
                // the corner's 57600 pixels, half of it.
                const std::optional<RgbPicture> picture = pictureAt(recording, seconds, 1280, 720);
                ASSERT_TRUE(picture) << seconds;
                const QImage frame = imageOf(*picture);
                EXPECT_EQ(pixelsNear(frame, app::VideoSurfaceLook::kLiveAccent, 0.25), 0) << seconds;
                EXPECT_GE(pixelsNear(frame, kSolidColour, 0.25), frame.width() * frame.height() / 32) << seconds;
            }
        }
    }
    // The Thai run ends after the first go-live scenario.
    if (thai)
        return;

    {
        SCOPED_TRACE("aspects, and the fade to black in the square one");
        struct Row {
            app::ProgramAspect aspect;
            const char* key;
            QSize size;
        };
        // With video on, both aspects go live without the question, and each recording must have
        // the aspect's size.
        for (const Row& row : {Row{app::ProgramAspect::portrait9x16, "portrait", {720, 1280}},
                               Row{app::ProgramAspect::square1x1, "square", {720, 720}}}) {
            console.setProgram(true, row.aspect);
            console.useStreamKey(QString::fromLatin1(row.key));
            QElapsedTimer sincePress;
            sincePress.start();
            console.pressRail();
            const QString written = server.recordingPath(QString::fromLatin1(row.key));
            // Timing only: a missing video tag within 20 s just skips the printed line, which the
            // parent echoes.
            if (waitUntil([&]() { return hasVideoTag(written); }, 20000))
                std::printf("FIRST VIDEO TAG %s %lld ms after the press\n", row.key, static_cast<long long>(sincePress.elapsed()));
            ASSERT_TRUE(waitUntil([&]() { return broadcast.state().anyLive(); }, 20000)) << row.key;
            EXPECT_EQ(console.question(), nullptr) << row.key;
            const bool fades = row.aspect == app::ProgramAspect::square1x1;
            // 2.5 s of program are recorded before the fade, so the recording starts lit.
            pumpEvents(2500);
            if (fades) {
                // Judged by the monitor's centre pixel alone.
                const auto monitorDark = [&]() {
                    const QImage monitor = console.monitorPicture();
                    return !monitor.isNull() && isDark(rgbOf(monitor.pixel(monitor.width() / 2, monitor.height() / 2)));
                };
                EXPECT_FALSE(monitorDark()) << "the monitor was black before the fade";
                app::testing::clickWidget(console.rail().fadeToggle()->switchControl());
                EXPECT_TRUE(waitUntil(monitorDark, 500)) << "the monitor is not black half a second after the fade";
                // Keeps 2 s of black in the recording before live ends.
                pumpEvents(2000);
            }
            ASSERT_TRUE(console.endLive()) << row.key;
            const QString recording = server.recordingPath(QString::fromLatin1(row.key));
            const std::optional<StreamInfo> video = probeStream(recording, QStringLiteral("v:0"));
            ASSERT_TRUE(video) << row.key;
            EXPECT_EQ(QSize(video->width, video->height), row.size) << row.key;
            if (!fades)
                continue;
            // Reads the centre pixel of every recorded picture. The first dark picture must come
            // after at least one lit one, and at most two lit pictures may follow it.
            const std::optional<std::vector<Rgb>> centre = pixelPerPicture(recording, row.size.width() / 2, row.size.height() / 2);
            ASSERT_TRUE(centre && !centre->empty());
            const auto firstDark = std::find_if(centre->begin(), centre->end(), isDark);
            ASSERT_NE(firstDark, centre->end()) << "no black frame after the fade";
            EXPECT_NE(firstDark, centre->begin()) << "the program showed before the fade";
            const auto lit = std::count_if(firstDark, centre->end(), [](const Rgb& colour) { return !isDark(colour); });
            EXPECT_LE(lit, 2) << "frames after the first black one that are not black";
        }
    }
    {
        SCOPED_TRACE("key 2 while live, and the sheets opened and closed while live");
        // Landscape with video on and the synthetic camera on program, so that key 2's switch to
        // the solid stream shows in the recording.
        console.setProgram(true, app::ProgramAspect::landscape16x9);
        screen->setFocus();
        press(Qt::Key_1, Qt::NoModifier);
        ASSERT_TRUE(waitUntil([&]() { return camera.state().localActiveCameraId == "synthetic"; }, 10000));
        console.useStreamKey(QStringLiteral("cut"));
        const QString recording = server.recordingPath(QStringLiteral("cut"));
        QElapsedTimer clock;
        clock.start();
        console.pressRail();
        ASSERT_TRUE(waitUntil([&]() { return hasVideoTag(recording); }, 20000));
        // Time from the press to the first video tag; the frame times below count from it.
        const qint64 firstTagMs = clock.elapsed();
        ASSERT_TRUE(waitUntil([&]() { return broadcast.state().anyLive() && !screen->goLiveFlow()->isRunning(); }, 20000));
        pumpEvents(1000);
        screen->setFocus();
        // Taken just before key 2 is sent, after live has settled for a second.
        const qint64 keyMs = clock.elapsed();
        press(Qt::Key_2, Qt::NoModifier);
        ASSERT_TRUE(waitUntil([&]() { return camera.state().localActiveCameraId == "solid"; }, 10000));
        pumpEvents(1500);

        auto* shell = studio.find<app::DesktopShell>(QString());
        // The production tap must exist while live, for the sheet checks.
        ASSERT_TRUE(shell != nullptr && shell->productionTap() != nullptr);
        const std::vector<std::pair<const char*, std::function<void()>>> sheets{
            {"liveLayoutSheet", [&]() { screen->showLayoutSheet(); }}, {"liveMenuSheet", [&]() { screen->openMenu(); }}};
        // Each sheet is opened, held for 600 ms, and dismissed. The QPointer turns null once the
        // sheet is deleted, and then FrameGaps prints its report under the sheet's name.
        for (const auto& [name, open] : sheets) {
            FrameGaps gaps(*shell);
            open();
            QPointer<app::BottomSheet> sheet;
            ASSERT_TRUE(waitUntil([&]() { return (sheet = studio.find<app::BottomSheet>(QString::fromLatin1(name))) != nullptr; }))
                << name;
            pumpEvents(600);
            sheet->dismiss();
            ASSERT_TRUE(waitUntil([&]() { return sheet.isNull(); }, 5000)) << name;
            pumpEvents(300);
            gaps.print((std::string("opening and closing ") + name).c_str());
        }
        ASSERT_TRUE(console.endLive());

        // The host sends pictures at a steady rate from the first tag on: a picture's place in
        // the recording tells when it left.
        const std::optional<StreamInfo> video = probeStream(recording, QStringLiteral("v:0"));
        const std::optional<std::vector<Rgb>> centre = pixelPerPicture(recording, 640, 360);
        ASSERT_TRUE(video && centre && !centre->empty());
        // The first picture whose centre is the solid colour must not be the first one, or camera
        // 2 was already on program before the key.
        const auto firstSolid =
            std::find_if(centre->begin(), centre->end(), [](const Rgb& colour) { return isNear(colour, rgbOf(kSolidColour), 40); });
        ASSERT_NE(firstSolid, centre->end()) << "camera 2 never reached the recording";
        ASSERT_NE(firstSolid, centre->begin()) << "camera 2 was on program before the key";
        // A picture's place is turned into time at the program rate. At 24 fps, picture 120 is
        // 5000 ms after the first tag, and that minus keyMs is printed.
        const qint64 frameMs = firstTagMs + qint64(std::distance(centre->begin(), firstSolid)) * 1000 / kProgramFps;
        std::printf("KEY 2 FIRST FRAME %lld ms after the key\n", static_cast<long long>(frameMs - keyMs));
    }
    {
        SCOPED_TRACE("audio only");
        // Video off and answered as audio only: video-out must stay off, and the recording must
        // hold AAC audio without a video picture.
        console.setProgram(false, app::ProgramAspect::landscape16x9);
        console.useStreamKey(QStringLiteral("audio"));
        console.pressRail();
        console.answer("goLiveAudioOnly");
        ASSERT_TRUE(waitUntil([&]() { return broadcast.state().anyLive(); }, 20000));
        EXPECT_FALSE(camera.state().programFx.videoOutEnabled);
        EXPECT_FALSE(console.rail().videoToggle()->value());
        pumpEvents(2000);
        ASSERT_TRUE(console.endLive());
        const QString recording = server.recordingPath(QStringLiteral("audio"));
        EXPECT_FALSE(probeStream(recording, QStringLiteral("v:0")).value_or(StreamInfo{}).width > 0);
        const std::optional<StreamInfo> audio = probeStream(recording, QStringLiteral("a:0"));
        ASSERT_TRUE(audio);
        EXPECT_EQ(audio->codecName, QStringLiteral("aac"));
    }
    {
        SCOPED_TRACE("the question dismissed");
        // The preferences file as the studio writes it, compared byte for byte around each
        // dismissal.
        const QString preferences = configDirectory + QLatin1Char('/') + QLatin1String(app::JsonFilePreferences::kFileName);
        // Three ways to dismiss the question: its Cancel button, Escape on the focus widget, and a
        // click near the corner of the dialog's parent.
        const std::vector<std::pair<const char*, std::function<void()>>> dismissals{
            {"Cancel", [&]() { console.answer("goLiveCancel"); }},
            {"Esc", [&]() { app::testing::pressKey(QApplication::focusWidget() ? QApplication::focusWidget() : console.question(), Qt::Key_Escape); }},
            {"beside", [&]() { app::testing::clickAt(console.question()->parentWidget(), QPointF(4, 4)); }}};
        for (const auto& [name, dismiss] : dismissals) {
            console.useStreamKey(QString::fromLatin1(name));
            // The 600 ms let the stream-key change settle before the file is read, so only the
            // dismissal itself could change it.
            pumpEvents(600);
            const QByteArray before = fileBytes(preferences);
            console.pressRail();
            ASSERT_TRUE(waitUntil([&]() { return console.question() != nullptr; })) << name;
            dismiss();
            ASSERT_TRUE(waitUntil([&]() { return console.question() == nullptr; })) << name;
            bool active = false;
            QElapsedTimer clock;
            clock.start();
            // Polls for 5 s so that even a brief start of a channel is noticed.
            while (clock.elapsed() < 5000) {
                active = active || broadcast.state().anyActive();
                pumpEvents(50);
            }
            EXPECT_FALSE(active) << name;
            // A dismissal must leave no recording for its key, no change to the preferences, and
            // video-out still off from the audio-only scenario.
            EXPECT_FALSE(QFileInfo::exists(server.recordingPath(QString::fromLatin1(name)))) << name;
            EXPECT_EQ(fileBytes(preferences), before) << name;
            EXPECT_FALSE(camera.state().programFx.videoOutEnabled) << name;
        }
    }
    {
        SCOPED_TRACE("a double click goes live once");
        console.setProgram(true, app::ProgramAspect::landscape16x9);
        console.useStreamKey(QStringLiteral("double"));
        console.pressRail();
        pumpEvents(50);
        // The second click of a double click, 50 ms after the first, must neither cancel nor start
        // a second channel.
        app::testing::secondClickOfDouble(console.rail().mainButton());
        ASSERT_TRUE(waitUntil([&]() { return broadcast.state().anyLive(); }, 20000));
        bool leftLive = false;
        QElapsedTimer clock;
        clock.start();
        // Polls for 5 s so that even a moment off air is noticed.
        while (clock.elapsed() < 5000) {
            leftLive = leftLive || !broadcast.state().anyLive();
            pumpEvents(50);
        }
        EXPECT_FALSE(leftLive);
        EXPECT_EQ(broadcast.state().liveCount(), 1);
        ASSERT_TRUE(console.endLive());
    }
    {
        SCOPED_TRACE("the rail pressed a second after going live");
        console.useStreamKey(QStringLiteral("cancelled"));
        console.pressRail();
        pumpEvents(1000);
        // One second after the press the flow is still connecting, so the second press cancels it.
        const QString atSecondPress = console.railText();
        console.pressRail();
        EXPECT_EQ(atSecondPress, QStringLiteral("CONNECTING — CANCEL"));
        EXPECT_TRUE(waitUntil([&]() { return !broadcast.state().anyActive() && !screen->goLiveFlow()->isRunning(); }, 15000));
        // Waits a further 3 s to see that nothing starts again after the cancel.
        pumpEvents(3000);
        EXPECT_FALSE(broadcast.state().anyActive());
        EXPECT_EQ(console.railText(), QStringLiteral("New Livestream"));
    }
    {
        SCOPED_TRACE("nginx ends while live");
        const app::BroadcastBridge& bridge = app::BroadcastBridge::instance();
        auto* shell = studio.find<app::DesktopShell>(QString());
        ASSERT_NE(shell, nullptr);
        // Any of these means video work is still running after live ends.
        const auto videoRuns = [&]() { return bridge.programVideoActive() || bridge.screenCaptureActive() || shell->productionTap() != nullptr; };
        // The host captures the screen only for that target.
        app::ProgramFx fx = camera.state().programFx;
        // The screen is captured only for the device-screen target, so that both program video and
        // screen capture are running while live.
        fx.captureTarget = app::ProgramCaptureTarget::deviceScreen;
        camera.setProgramFx(fx);
        console.useStreamKey(QStringLiteral("killed"));
        console.pressRail();
        ASSERT_TRUE(waitUntil([&]() { return broadcast.state().anyLive() && !screen->goLiveFlow()->isRunning(); }, 20000));
        ASSERT_TRUE(bridge.programVideoActive() && bridge.screenCaptureActive());
        // The RTMP server goes away while live. Every channel must go inactive within 20 s, and
        // all video work must stop within a further second.
        server.stop();
        ASSERT_TRUE(waitUntil([&]() { return !broadcast.state().anyActive(); }, 20000));
        EXPECT_TRUE(waitUntil([&]() { return !videoRuns(); }, 1000))
            << bridge.programVideoActive() << bridge.screenCaptureActive() << (shell->productionTap() != nullptr);
        EXPECT_TRUE(waitUntil([&]() { return console.railText() == QStringLiteral("New Livestream"); }, 5000))
            << console.railText().toStdString();
        // The error bar is cleared and the production target restored for the scenarios that
        // follow.
        app::SnackMessenger::of(&studio.window)->clear();
        fx.captureTarget = app::ProgramCaptureTarget::production;
        camera.setProgramFx(fx);
    }
    {
        SCOPED_TRACE("a dead server");
        // Nothing listens on port 1 on loopback, so connecting fails and must end in an
        // error-toned snack bar, then an idle rail.
        broadcast.setServerUrl(QStringLiteral("rtmp://127.0.0.1:1/live"));
        console.useStreamKey(QStringLiteral("dead"));
        console.pressRail();
        EXPECT_TRUE(waitUntil(
            [&]() {
                const app::SnackBar* bar = app::SnackMessenger::of(&studio.window)->currentBar();
                return bar != nullptr && bar->tone() == app::SnackTone::error;
            },
            20000))
            << console.snackText().toStdString();
        ASSERT_TRUE(console.shot(QStringLiteral("dead_server") + suffix));
        EXPECT_TRUE(waitUntil([&]() { return !broadcast.state().anyActive() && !screen->goLiveFlow()->isRunning(); }, 15000));
        EXPECT_TRUE(waitUntil([&]() { return console.railText() == QStringLiteral("New Livestream"); }, 5000))
            << console.railText().toStdString();
        app::SnackMessenger::of(&studio.window)->clear();
    }
    {
        SCOPED_TRACE("camera found");
        ASSERT_FALSE(spareNamespace.isEmpty());
        // Nodes started here get the synthetic camera, and the variable is restored when the
        // scenario ends.
        const ScopedEnvironment synthetic("VELMORANT_CAMERA", "synthetic");
        const QStringList prefix{QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), spareNamespace};
        // Starts a node in host 2, waits for its id, then makes it a node with the given name. The
        // call results are not checked.
        const auto startNode = [&](const std::string& name) {
            auto peer = std::make_unique<AppctlProcess>(prefix);
            peer->stateWhen("camera", [](Json s) { return !s["localNodeId"].get<std::string>().empty(); }, 15000);
            peer->call("camera", "setRole", {{"role", "node"}});
            peer->call("camera", "setLocalNodeName", {{"name", name}});
            return peer;
        };
        // A node is heard first under its default name, before the name it is given.
        const auto isFound = [](const app::SnackBar* bar) {
            return bar != nullptr && bar->text().startsWith(QStringLiteral("Camera found: \"")) && bar->text().endsWith(QLatin1Char('"'));
        };
        // Every bar shown with the text, counted once each.
        int shown = 0;
        const app::SnackBar* last = nullptr;
        // Counts a bar only when it is a camera-found bar and a different bar from the one seen on
        // the last poll, so one bar seen over many polls counts once.
        const auto countBars = [&]() {
            const app::SnackBar* bar = app::SnackMessenger::of(&studio.window)->currentBar();
            if (bar != last && isFound(bar))
                ++shown;
            last = bar;
            return bar;
        };
        auto spare = startNode("Spare");
        const auto heard = [&]() {
            std::string names;
            for (const app::LocalCameraNode& known : camera.state().remoteNodes)
                names += known.name + (known.isPaired ? " (paired) " : " ");
            return names;
        };
        // The scenario must find exactly one camera-found bar for the spare node, offering Pair.
        ASSERT_TRUE(waitUntil([&]() { return countBars() != nullptr && shown == 1; }, 30000))
            << console.snackText().toStdString() << " | heard: " << heard() << " | spare: "
            << spare->process().errorOutput().toStdString();
        const app::SnackBar* bar = app::SnackMessenger::of(&studio.window)->currentBar();
        ASSERT_NE(bar->actionButton(), nullptr);
        EXPECT_EQ(bar->actionButton()->text(), QStringLiteral("Pair"));
        ASSERT_TRUE(console.shot(QStringLiteral("camera_found") + suffix));
        QElapsedTimer clock;
        clock.start();
        // The printed time is how long the bar stayed before it left, measured from the screenshot
        // on.
        ASSERT_TRUE(waitUntil([&]() { return countBars() == nullptr; }, 20000));
        std::printf("CAMERA FOUND shown for about %lld ms\n", static_cast<long long>(clock.elapsed()));
        // Restarting the spare node must not raise a second notice. The bars are polled for 5 s
        // after it is heard again, and the count must stay at one.
        ASSERT_TRUE(spare->restart());
        const std::string spareId = spare->state("camera")["localNodeId"];
        waitUntil([&]() { return camera.state().remoteNodes.contains(spareId); }, 15000);
        QElapsedTimer afterRestart;
        afterRestart.start();
        while (afterRestart.elapsed() < 5000) {
            countBars();
            pumpEvents(50);
        }
        EXPECT_EQ(shown, 1);

        // Another node, new to the studio: its notice's "Pair".
        spare.reset();
        auto other = startNode("Other");
        const auto otherBar = [&]() {
            app::SnackBar* current = app::SnackMessenger::of(&studio.window)->currentBar();
            return isFound(current) ? current : nullptr;
        };
        ASSERT_TRUE(waitUntil([&]() { return otherBar() != nullptr; }, 30000)) << console.snackText().toStdString();
        otherBar()->actionButton()->click();
        EXPECT_TRUE(waitUntil([&]() { return console.snackText() == QStringLiteral("Pair request sent — approve it on the camera if asked."); },
                              10000))
            << console.snackText().toStdString();
    }
}

// Live commands the studio (host 0) sent to host 1.
int liveOnCommands(const NetworkNamespaceRig& rig, const std::vector<CapturedDatagram>& datagrams)
{
    // Payloads are parsed without throwing, so non-JSON datagrams are skipped. Only
    // host-0-to-host-1 setLive commands with enabled true count: key 3 pressed twice should give
    // one.
    int count = 0;
    for (const CapturedDatagram& datagram : datagrams) {
        const Json message = Json::parse(datagram.payload.toStdString(), nullptr, false);
        if (datagram.source == rig.address(0) && datagram.destination == rig.address(1) && message.is_object()
            && message.value("kind", "") == "command" && message.value("command", "") == "setLive"
            && message.value("enabled", false))
            ++count;
    }
    return count;
}

// The live console of a Main with a paired camera node beside it, going live to nginx.
TEST(LiveConsoleStudio, KeysGoLiveAndCameraFoundOnTheRealStudio)
{
    SKIP_WITHOUT_NAMESPACES();
    // Three hosts with no set addresses: host 0 runs the studio, host 1 the paired node, and host
    // 2 the spare nodes.
    NetworkNamespaceRig rig({3, true, {}});
    ASSERT_RIG(rig);
    std::unique_ptr<AppctlProcess> node;
    {
        const ScopedEnvironment synthetic("VELMORANT_CAMERA", "synthetic");
        node = std::make_unique<AppctlProcess>(rig.execPrefix(1));
    }
    ASSERT_TRUE(node->stateWhen("camera", [](Json s) { return !s["localNodeId"].get<std::string>().empty(); }, 15000).is_object());
    ASSERT_TRUE(node->call("camera", "setRole", {{"role", "node"}}).contains("result"));
    ASSERT_TRUE(node->call("camera", "setLocalNodeName", {{"name", "Stage"}}).contains("result"));
    const QString nodeId = QString::fromStdString(node->state("camera")["localNodeId"]);

    // Thai runs first and English second. Each run uses a new studio profile and a new capture of
    // the command port.
    for (const QString& language : {QStringLiteral("th"), QStringLiteral("en")}) {
        SCOPED_TRACE(language.toStdString());
        // A studio of a fresh profile pairs the node again.
        ASSERT_TRUE(node->call("camera", "forgetPairedController").contains("result"));
        const QString code = QString::fromStdString(node->state("camera")["pairingCode"]);
        UdpCapture capture(rig, 0, kCommandPort);
        ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();
        QTemporaryDir home;
        QString output;
        EXPECT_EQ(runChildTest({.filter = QStringLiteral("LiveConsoleStudioChild.DISABLED_Session"),
                                .home = home.path(),
                                .language = language,
                                .adjust =
                                    [&](QProcessEnvironment& environment) {
                                        // The child studio also uses the synthetic camera for its
                                        // own device camera.
                                        environment.insert(QStringLiteral("VELMORANT_CAMERA"), QStringLiteral("synthetic"));
                                        environment.insert(QStringLiteral("VLM_RIG_NODE_NAMESPACE"), rig.namespaceName(1));
                                        environment.insert(QStringLiteral("VLM_RIG_NODE_ID"), nodeId);
                                        environment.insert(QStringLiteral("VLM_RIG_NODE_CODE"), code);
                                        environment.insert(QStringLiteral("VLM_RIG_SPARE_NAMESPACE"), rig.namespaceName(2));
                                    },
                                .prefix = rig.execPrefix(0)},
                               &output),
                  0)
            << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        // Echoes the child's timing lines, which would otherwise only be seen in the captured
        // output.
        for (const QString& line : output.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("FIRST VIDEO TAG")) || line.startsWith(QStringLiteral("CAMERA FOUND"))
                || line.startsWith(QStringLiteral("KEY 2")) || line.startsWith(QStringLiteral("FX frames")))
                std::printf("%s\n", qPrintable(line));
        }
        const int liveCommands = liveOnCommands(rig, capture.stop());
        // Only the English run presses the keys, so only there must exactly one live command reach
        // the node.
        if (language == QStringLiteral("en")) {
            ASSERT_TRUE(output.contains(QStringLiteral("KEYS done"))) << output.toStdString();
            // Key 3 twice: one live command for the node on the wire.
            EXPECT_EQ(liveCommands, 1);
        }
        // The question and live screenshots must exist for this language, named with the
        // language's suffix.
        for (const char* name : {"question", "live"}) {
            EXPECT_TRUE(QFileInfo::exists(kShots + QLatin1Char('/') + QLatin1String(name) + QLatin1Char('_') + language +
                                          QStringLiteral(".png")))
                << name;
        }
    }
}

}  // namespace
}  // namespace vlm::test

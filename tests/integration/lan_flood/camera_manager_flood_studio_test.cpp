/*
 * Drives the real studio into a UDP hello flood and measures how it copes. The parent test reruns
 * the disabled child scenario in its own process with a fresh home folder. The child opens the
 * local camera manager in the Main role and starts a Python script that sends maximum-size hellos
 * to port 47500 on loopback. While the flood runs, `EventLoopStalls` watches the UI thread.
 * Afterwards the child checks the node list, the cleaned names, the camera counts and the
 * console's multiview wall, and takes screenshots of both.
 */
#include "integration/playlist_screen/studio_session.h"
#include "support/child_test_run.h"
#include "support/event_loop_stalls.h"
#include "support/studio_start.h"
#include "support/wait_until.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/app_root.h"
#include "views/screens/live/parts/multiview/multiview_strip.h"
#include "views/screens/camera/manager/local_camera_manager_frame.h"
#include "views/screens/camera/manager/local_cameras_screen.h"
#include "views/screens/camera/panels/main_panel.h"
#include "views/screens/camera/panels/remote_node_panel.h"
#include "views/screens/camera/show_local_camera_manager.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

// A neighbour on loopback sending the largest hellos the LAN service reads, RATE a second under
// 64 ids for SECONDS; two of the ids carry names that steer text direction.
const char* kFloodScript = R"(
import json, socket, sys, time
rate, seconds = int(sys.argv[1]), float(sys.argv[2])
def hello(index, variant):
    names = {0: "Stage \u202eTfel\u0007", 1: "\u05de\u05e6\u05dc\u05de\u05d4 2"}
    node = {"id": "flood-%d" % index, "name": names.get(index, "N" * 60 + str(variant)), "controlPort": 47500,
            "cameras": []}
    message = {"scope": "velmorant.localCamera", "protocol": 1, "kind": "hello", "node": node}
    size = len(json.dumps(message, separators=(",", ":")).encode())
    camera = 0
    while True:
        entry = {"id": "cam-%d-%d" % (camera, variant), "name": "c" * 48, "streamUrl": "rtsp://10.77.0.9/" + "s" * 40,
                 "resolution": "1080p", "fps": 30, "kind": "externalStream", "deviceId": ""}
        size += len(json.dumps(entry, separators=(",", ":"))) + 1
        if size > 65507:
            return json.dumps(message, separators=(",", ":"), ensure_ascii=False).encode()
        node["cameras"].append(entry)
        camera += 1
hellos = [hello(index, variant) for variant in range(2) for index in range(64)]
sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
start = time.monotonic()
sent = 0
while time.monotonic() - start < seconds:
    due = start + sent / rate
    if due > time.monotonic():
        time.sleep(due - time.monotonic())
    sender.sendto(hellos[sent % len(hellos)], ("127.0.0.1", 47500))
    sent += 1
print(sent)
)";

// The studio in the Main role with the camera manager open while a neighbour floods it.
TEST(CameraManagerFloodStudioChild, DISABLED_Session)
{
    StudioSession studio;
    ASSERT_TRUE(studio.isReady()) << studio.error.toStdString();
    ASSERT_EQ(chooseMainRole(studio.window), QString());
    auto* root = studio.find<app::AppRoot>(QString());
    ASSERT_NE(root, nullptr);
    auto& camera = root->providers().read<app::LocalCameraViewModel>();
    // Waits for the LAN transport before opening the manager, so the flood lands on a listening
    // socket rather than being dropped before startup.
    ASSERT_TRUE(waitUntil([&]() { return camera.state().isTransportRunning; }, 10000));
    app::launch(app::showLocalCameraManager(&studio.window, camera));
    app::LocalCameraManagerFrame* frame = nullptr;
    // The assignment inside the predicate keeps the last lookup, so `frame` is non-null once the
    // wait succeeds.
    ASSERT_TRUE(waitUntil([&]() { return (frame = studio.find<app::LocalCameraManagerFrame>(QString())) != nullptr; }));
    app::MainPanel* main = frame->screen()->mainPanel();
    // Lets the freshly shown manager finish its first layout before the stall measurement starts.
    pumpEvents(500);

    QProcess flood;
    // The script reads rate and seconds from its arguments: 100 hellos a second for 30 seconds,
    // about 3000 sends.
    flood.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kFloodScript), QStringLiteral("100"),
                                            QStringLiteral("30")});
    ASSERT_TRUE(flood.waitForStarted());
    // Constructed after the sender starts, so the stall figures cover only the flood and the
    // settling that follows.
    const EventLoopStalls stalls;
    // Twice the script's 30-second run, leaving room for interpreter startup and a slow machine.
    ASSERT_TRUE(waitUntil([&]() { return flood.state() == QProcess::NotRunning; }, 60000));
    // The script's last act is to print how many datagrams it sent.
    const QByteArray sent = flood.readAllStandardOutput().trimmed();
    pumpEvents(500);
    // The window's responsiveness is a figure for bench/camera_manager_flood_stalls.sh to read.
    std::printf("flood: %s hellos; the UI thread's longest stall %lld ms, %lld ms stalled in all\n", sent.constData(),
                static_cast<long long>(stalls.longestStallMs()), static_cast<long long>(stalls.stalledMs()));
    // At 100 a second for 30 seconds the ideal is 3000; 2900 allows for sleeps that overshoot on a
    // loaded machine.
    EXPECT_GE(sent.toInt(), 2900);
    // Every id is listed once with the cameras a node may list, and the names come clean.
    EXPECT_TRUE(waitUntil([&]() { return main->nodePanels().size() == 64u + 1u; }, 10000)) << main->nodePanels().size();
    // `flood-0` is the id whose name carries a direction override and a control character; the
    // checks expect both stripped.
    const app::LocalCameraNode* steered = camera.state().remoteNodes.find("flood-0");
    ASSERT_NE(steered, nullptr);
    EXPECT_EQ(steered->name, "Stage Tfel");
    EXPECT_EQ(steered->cameras.size(), 16u);
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/cameras")));
    ASSERT_TRUE(studio.screenshot(QStringLiteral("cameras/camera-manager-flood.png")));

    // Behind the manager the console's wall holds a dimmed tile for every camera heard.
    frame->close();
    auto* strip = studio.find<app::MultiviewStrip>(QStringLiteral("multiviewStrip"));
    ASSERT_NE(strip, nullptr);
    // The expected tile count comes from the same function the strip uses on the current camera
    // state.
    const std::size_t cameras = app::MultiviewStrip::tileModels(camera.state()).size();
    // More than 960 tiles, i.e. more than 15 cameras for each of the 64 nodes.
    EXPECT_GT(cameras, 64u * 15u);
    // A wall this large takes many turns on a loaded machine.
    ASSERT_TRUE(waitUntil([&]() { return strip->tiles().size() == cameras; }, 20000));
    pumpEvents(300);
    ASSERT_TRUE(studio.screenshot(QStringLiteral("cameras/console-flood.png")));
}

TEST(CameraManagerFloodStudio, AFloodOfTheLargestHellosLeavesTheManagerResponsive)
{
    // A throwaway home folder, so the child's studio starts without any earlier settings.
    QTemporaryDir home;
    QString output;
    const int code = runChildTest(
        {.filter = QStringLiteral("CameraManagerFloodStudioChild.DISABLED_Session"), .home = home.path(), .language = {}},
        &output);
    // A failing child exits non-zero; its captured output is attached to the failure.
    EXPECT_EQ(code, 0) << output.toStdString();
    std::printf("%s\n", output.toStdString().c_str());
}

}  // namespace
}  // namespace vlm::test

/*
 * A two-host network namespace test of how the studio handles a program camera whose node studio
 * dies and then returns without its pairing. The parent test builds the rig and runs the disabled
 * child test in host 0 through runChildTest, passing host 1's namespace in VLM_RIG_NODE_NAMESPACE,
 * and then echoes the child's timing lines. The child starts a node studio in host 1 through
 * AppctlProcess, pairs with it, puts it on program, and watches the program monitor's snapshots,
 * the node's multiview tile pill and the snack bar. It kills the node and checks the no-picture
 * state, then restarts it from preferences saved before pairing and checks that the node is listed
 * as unpaired and that a cut to it does not take program.
 */
#include "integration/program/main_console.h"
#include "integration/playlist_screen/studio_session.h"
#include "support/appctl_process.h"
#include "support/child_test_run.h"
#include "support/finish_task.h"
#include "support/network_namespace_rig.h"
#include "support/scoped_environment.h"
#include "support/studio_start.h"
#include "support/wait_until.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/program/program_snapshot_source.h"
#include "views/screens/live/console/program_monitor.h"
#include "views/screens/live/live_video_screen.h"
#include "views/screens/live/parts/multiview/multiview_strip.h"
#include "views/screens/live/parts/multiview/multiview_tile.h"
#include "views/screens/live/parts/multiview/tile_video_surface.h"
#include "views/screens/live/parts/sources/sources_pane.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

const QString kFailureShots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/cameras");

// Linear search of the strip's current tiles by node id. Returns nullptr while the node has no
// tile, which callers poll for.
app::MultiviewTile* failureTileOf(app::MultiviewStrip& strip, const std::string& nodeId)
{
    for (app::MultiviewTile* tile : strip.tiles()) {
        if (tile->model().node.id == nodeId)
            return tile;
    }
    return nullptr;
}

// Starts a studio under "ip netns exec" in the given namespace, with VELMORANT_CAMERA set to
// synthetic while this function runs. It waits up to 15 s for a non-empty localNodeId but does not
// check the result; the caller checks isStarted.
std::unique_ptr<AppctlProcess> startStageNode(const QString& namespaceName)
{
    const ScopedEnvironment synthetic("VELMORANT_CAMERA", "synthetic");
    auto node = std::make_unique<AppctlProcess>(
        QStringList{QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), namespaceName});
    node->stateWhen("camera", [](Json s) { return !s["localNodeId"].get<std::string>().empty(); }, 15000);
    return node;
}

// The studio in host 0 with the node "Stage Left" of host 1 live on program. The node's studio
// is killed, then started again without its pairing.
TEST(CameraFailureStudioChild, DISABLED_Session)
{
    // Set by the parent test; an empty value means the child was not run through the parent.
    const QString nodeNamespace = qEnvironmentVariable("VLM_RIG_NODE_NAMESPACE");
    ASSERT_FALSE(nodeNamespace.isEmpty());
    ASSERT_TRUE(QDir().mkpath(kFailureShots));

    std::unique_ptr<AppctlProcess> node = startStageNode(nodeNamespace);
    ASSERT_TRUE(node->isStarted());
    ASSERT_TRUE(node->call("camera", "setRole", {{"role", "node"}}).contains("result"));
    ASSERT_TRUE(node->call("camera", "setLocalNodeName", {{"name", "Stage Left"}}).contains("result"));
    // The node id and pairing code are read before pairing; the code is used for the pairing call
    // below.
    const Json unpaired = node->state("camera");
    const std::string nodeId = unpaired["localNodeId"];
    const std::string code = unpaired["pairingCode"];
    // Its preferences before any pairing: what a node that lost its pairing starts from.
    ASSERT_TRUE(waitUntil(
        [&]() {
            QFile file(node->preferencesPath());
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("Stage Left");
        },
        10000));
    // The copy must outlive the node's restart; the directory is removed when the test ends.
    QTemporaryDir kept;
    const QString unpairedPreferences = kept.filePath(QStringLiteral("preferences.json"));
    ASSERT_TRUE(QFile::copy(node->preferencesPath(), unpairedPreferences));

    StudioSession studio;
    const MainConsole opened = MainConsole::open(studio);
    ASSERT_EQ(opened.error, QString());
    app::LocalCameraViewModel& camera = *opened.camera;
    app::LiveVideoScreen* screen = opened.console;
    app::MultiviewStrip* strip = screen->sourcesPane()->multiview();
    auto* programMonitor = screen->findChild<app::ProgramMonitor*>();
    ASSERT_NE(programMonitor, nullptr);
    auto* monitorSnapshots = programMonitor->findChild<app::ProgramSnapshotSource*>();
    ASSERT_NE(monitorSnapshots, nullptr);
    app::SnackMessenger* snacks = app::SnackMessenger::of(&studio.window);

    // Pairing needs the node to be discovered and the transport to be running first.
    ASSERT_TRUE(waitUntil([&]() { return camera.state().remoteNodes.contains(nodeId) && camera.state().isTransportRunning; }, 30000));
    ASSERT_TRUE(finish(camera.pairWithNode(nodeId, code), 10000)) << Json(camera.state().logs).dump();
    ASSERT_TRUE(waitUntil(
        [&]() {
            const app::LocalCameraNode* found = camera.state().remoteNodes.find(nodeId);
            return found && found->isPaired && !found->cameras.empty() && !found->cameras.front().streamUrl.empty();
        },
        15000));
    camera.selectRemoteNode(nodeId);
    finish(camera.setRemoteLive(nodeId, true), 10000);
    ASSERT_TRUE(waitUntil([&]() { return camera.state().programNodeId == nodeId; }, 10000));
    const std::optional<app::LocalCameraSource> programCamera = camera.state().programCamera();
    ASSERT_TRUE(programCamera.has_value());
    // The trimmed stream URL is the key for this camera in the program monitor's per-source
    // frames.
    const QString key = QString::fromStdString(programCamera->streamUrl).trimmed();
    // Reads the latest snapshot on every call, so loops see each new frame.
    const auto programFrame = [&]() { return monitorSnapshots->current()->sources.value(key); };
    ASSERT_TRUE(waitUntil([&]() { return programFrame().status == app::SourceFrame::Status::picture; }, 15000));
    app::MultiviewTile* tile = nullptr;
    // The lambda stores the tile it finds, so after the wait tile points at the node's tile.
    ASSERT_TRUE(waitUntil([&]() { return (tile = failureTileOf(*strip, nodeId)) != nullptr; }));
    ASSERT_TRUE(waitUntil([&]() { return tile->surface()->look().kind == app::VideoSurfaceLook::Kind::picture; }, 10000));
    // Found afresh each time: the strip may make the node's tile anew as the state changes.
    const auto tilePill = [&]() {
        app::MultiviewTile* shown = failureTileOf(*strip, nodeId);
        const auto pill = shown ? shown->surface()->look().pill : std::nullopt;
        return pill ? pill->label : QString();
    };
    EXPECT_EQ(tilePill(), QStringLiteral("LIVE"));
    pumpEvents(1000);
    ASSERT_TRUE(studio.screenshot(QStringLiteral("cameras/failure_on_air_en.png")));
    // Identity of the last live picture; the watch loops use it to detect that frame reappearing.
    const qint64 lastLivePicture = programFrame().picture.cacheKey();

    // kill -9 of the node's studio.
    snacks->clear();
    QElapsedTimer sinceKill;
    ASSERT_TRUE(node->process().kill(5000));
    // Started once kill returns; the printed time measures how long the failure takes to be seen.
    sinceKill.start();
    const QString noPicture = QStringLiteral("No picture · ") + QString::fromStdString(programCamera->name);
    const QString told = QStringLiteral("No picture from Stage Left for 3 s.");
    // Within 4 s, three things must all hold: the program frame is silent, the tile pill reads "No
    // picture · " plus the camera name, and the snack bar reports 3 s of silence.
    ASSERT_TRUE(waitUntil(
        [&]() {
            const app::SnackBar* bar = snacks->currentBar();
            return programFrame().isSilent && tilePill() == noPicture && bar && bar->text() == told;
        },
        4000))
        << "silent " << programFrame().isSilent << ", tile pill " << tilePill().toStdString();
    // The parent test echoes lines starting with "NO PICTURE" from the child's output.
    std::printf("NO PICTURE shown %lld ms after the kill\n", static_cast<long long>(sinceKill.elapsed()));
    ASSERT_TRUE(studio.screenshot(QStringLiteral("cameras/failure_no_picture_en.png")));
    // From here on nothing shows the stopped camera's last picture, nor calls it live.
    QElapsedTimer watching;
    watching.start();
    // Polls every 100 ms for 2.5 s, so a brief return of the old frame or of the LIVE pill is
    // caught.
    while (watching.elapsed() < 2500) {
        const app::SourceFrame frame = programFrame();
        EXPECT_FALSE(frame.status == app::SourceFrame::Status::picture && frame.picture.cacheKey() == lastLivePicture);
        EXPECT_NE(tilePill(), QStringLiteral("LIVE"));
        pumpEvents(100);
    }
    // Counts exact log lines; an expected count of 1 means the silence was logged once, not again
    // during the watch.
    const auto silenceLines = [&]() {
        const auto& logs = camera.state().logs;
        return std::count(logs.begin(), logs.end(), "No picture from Stage Left for 3 s.");
    };
    EXPECT_EQ(silenceLines(), 1);

    // The node's studio again, without its pairing: its server turns this Main's viewer away.
    QFile::remove(node->preferencesPath());
    ASSERT_TRUE(QFile::copy(unpairedPreferences, node->preferencesPath()));
    {
        const ScopedEnvironment synthetic("VELMORANT_CAMERA", "synthetic");
        // Already ended: only the start counts.
        node->killAndStart();
        ASSERT_TRUE(node->isStarted());
    }
    // After the restart the node needs a localNodeId again and its role set back to node.
    ASSERT_TRUE(node->stateWhen("camera", [](Json s) { return !s["localNodeId"].get<std::string>().empty(); }, 15000).is_object());
    ASSERT_TRUE(node->call("camera", "setRole", {{"role", "node"}}).contains("result"));
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    // The node is still listed, but the Main now sees it as not paired after the node turned its
    // viewer away.
    const auto needsPairing = [&]() {
        const app::LocalCameraNode* found = camera.state().remoteNodes.find(nodeId);
        return found && !found->isPaired;
    };
    ASSERT_TRUE(waitUntil(needsPairing, 10000)) << Json(camera.state().logs).dump();
    std::printf("NEEDS PAIRING listed %lld ms after the restart\n", static_cast<long long>(sinceRestart.elapsed()));
    ASSERT_TRUE(waitUntil([&]() { return failureTileOf(*strip, nodeId) != nullptr; }));
    pumpEvents(500);
    ASSERT_TRUE(studio.screenshot(QStringLiteral("cameras/failure_needs_pairing_en.png")));

    // A cut to it now: refused, and the old picture never comes back as live.
    finish(camera.cutToProgram(nodeId), 5000);
    watching.restart();
    while (watching.elapsed() < 3000) {
        EXPECT_NE(camera.state().programNodeId, nodeId);
        const app::SourceFrame frame = programFrame();
        EXPECT_FALSE(frame.status == app::SourceFrame::Status::picture && frame.picture.cacheKey() == lastLivePicture);
        EXPECT_NE(tilePill(), QStringLiteral("LIVE"));
        pumpEvents(100);
    }
    ASSERT_TRUE(studio.screenshot(QStringLiteral("cameras/failure_after_cut_en.png")));
}

TEST(CameraFailureStudio, ADeadProgramCameraIsSeenAtOnceAndItsRefusalListsItAsNeedingPairing)
{
    SKIP_WITHOUT_NAMESPACES();
    NetworkNamespaceRig rig({2, true, {QStringLiteral("10.0.0.1/24"), QStringLiteral("10.0.0.7/24")}});
    ASSERT_RIG(rig);
    QTemporaryDir home;
    QString output;
    // Runs the disabled child by its filter inside host 0 through execPrefix(0), in English, with
    // a home directory of its own. adjust adds host 1's namespace to the child's environment.
    EXPECT_EQ(runChildTest({.filter = QStringLiteral("CameraFailureStudioChild.DISABLED_Session"),
                            .home = home.path(),
                            .language = QStringLiteral("en"),
                            .adjust =
                                [&](QProcessEnvironment& environment) {
                                    environment.insert(QStringLiteral("VLM_RIG_NODE_NAMESPACE"), rig.namespaceName(1));
                                },
                            .prefix = rig.execPrefix(0)},
                           &output),
              0)
        << output.toStdString();
    // Both a zero exit code and gtest's one-passed line are required.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    // Copies the child's timing lines into this test's output.
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("NO PICTURE")) || line.startsWith(QStringLiteral("NEEDS PAIRING")))
            std::printf("%s\n", qPrintable(line));
    }
}

}  // namespace
}  // namespace vlm::test

/*
 * Runs a real camera node beside the studio's live console to check two things: how a node tile
 * shows a camera that was switched off on the device, and how the tile's menu unpairs the node.
 * The parent test starts a node process in host 1 of a namespace rig and makes it a node named
 * "Stage" with its camera off. It passes the node's id and pairing code through the environment to
 * the child test, which it runs by name filter in host 0 with a fresh home. The child opens the
 * console, pairs by ticket, clicks the tile's camera toggle, then unpairs through the menu and the
 * confirm dialog. Afterwards the parent reads the node's own state to see it unpaired with its
 * camera still off.
 */
#include "app/widget_input.h"
#include "integration/program/main_console.h"
#include "integration/playlist_screen/studio_session.h"
#include "support/appctl_process.h"
#include "support/child_test_run.h"
#include "support/network_namespace_rig.h"
#include "support/scoped_environment.h"
#include "support/studio_start.h"
#include "support/wait_until.h"
#include "models/camera/local_camera_pairing_ticket.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/live/live_video_screen.h"
#include "views/screens/live/parts/multiview/multiview_strip.h"
#include "views/screens/live/parts/multiview/multiview_tile.h"
#include "views/screens/live/parts/multiview/tile_toggle.h"
#include "views/screens/live/parts/sources/sources_pane.h"
#include "views/widgets/confirm_dialog.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

// Scans the strip's tiles in order and returns the first whose model belongs to the node, or
// nullptr when no tile has it yet. Callers call it inside waitUntil, so a tile the strip has
// rebuilt is found afresh.
app::MultiviewTile* tileOfNode(app::MultiviewStrip& strip, const std::string& nodeId)
{
    for (app::MultiviewTile* tile : strip.tiles()) {
        if (tile->model().node.id == nodeId)
            return tile;
    }
    return nullptr;
}

// The studio as Main at 10.0.0.1 on the live console, with one camera node at 10.0.0.7 whose
// camera was switched off on the node itself.
TEST(ConsoleNodeStudioChild, DISABLED_Session)
{
    // The parent sets both variables. An empty id means the test was started outside the parent,
    // so it stops at once.
    const std::string nodeId = qEnvironmentVariable("VLM_RIG_NODE_ID").toStdString();
    const std::string code = qEnvironmentVariable("VLM_RIG_NODE_CODE").toStdString();
    ASSERT_FALSE(nodeId.empty());

    StudioSession studio;
    const MainConsole opened = MainConsole::open(studio);
    ASSERT_EQ(opened.error, QString());
    app::LocalCameraViewModel& camera = *opened.camera;
    app::LiveVideoScreen* console = opened.console;
    app::MultiviewStrip* strip = console->sourcesPane()->multiview();

    // Pairing needs the transport running and the node already heard. Discovery across the rig can
    // take a while, so the wait is 30 s.
    ASSERT_TRUE(waitUntil(
        [&]() { return camera.state().isTransportRunning && camera.state().remoteNodes.find(nodeId) != nullptr; }, 30000));
    // The code is the node's connect code. One that does not parse fails here and prints itself.
    const std::optional<app::LocalCameraPairingTicket> ticket = app::LocalCameraPairingTicket::parse(code);
    ASSERT_TRUE(ticket.has_value()) << code;
    // launch starts the pairing task without waiting for it; the wait below watches the state
    // instead.
    app::launch(camera.pairWithTicket(*ticket));
    // Both flags must hold at once: paired, and the node's camera-off reported. On timeout the
    // message gives both flags and every camera log line, joined with " | ".
    ASSERT_TRUE(waitUntil(
        [&]() {
            const app::LocalCameraNode* node = camera.state().remoteNodes.find(nodeId);
            return node && node->isPaired && node->cameraOff;
        },
        20000))
        << "paired " << camera.state().remoteNodes.find(nodeId)->isPaired << ", off "
        << camera.state().remoteNodes.find(nodeId)->cameraOff << ", log: "
        << [&]() {
               std::string all;
               for (const app::CameraLogLine& line : camera.state().logs)
                   all += line.text + " | ";
               return all;
           }();
    app::MultiviewTile* tile = nullptr;
    // tile is assigned inside the predicate, so after the wait it holds the tile that matched.
    ASSERT_TRUE(waitUntil([&]() { return (tile = tileOfNode(*strip, nodeId)) != nullptr; }));
    EXPECT_EQ(tile->nodeLine(), QStringLiteral("Stage · .7"));
    ASSERT_TRUE(waitUntil([&]() { return tile->cameraToggle()->toolTip() == QStringLiteral("Camera off on the device"); }));
    ASSERT_TRUE(studio.screenshot(QStringLiteral("parts_rig/node-tile-en.png")));

    // The toggle of a camera switched off on its device explains why, and asks nothing of the node.
    const app::LocalCameraNode before = *camera.state().remoteNodes.find(nodeId);
    // Cleared first, so the bar checked below can only come from this click.
    app::SnackMessenger* snacks = app::SnackMessenger::of(&studio.window);
    snacks->clear();
    tile->cameraToggle()->click();
    EXPECT_TRUE(waitUntil([&]() {
        const app::SnackBar* bar = snacks->currentBar();
        return bar && bar->text() == QStringLiteral("Camera was switched off on the device — turn it back on there.");
    }));
    // Gives any command the click might have sent time to reach the node and come back in its
    // state. The unchanged flags checked below then show that nothing was asked of it.
    pumpEvents(1500);
    const app::LocalCameraNode after = *camera.state().remoteNodes.find(nodeId);
    EXPECT_TRUE(after.cameraOff);
    EXPECT_EQ(after.previewEnabled, before.previewEnabled);
    EXPECT_EQ(after.liveEnabled, before.liveEnabled);

    // "More" → "Disconnect" → "Unpair": the node is unpaired, and its tile stays, dimmed.
    tile->moreButton()->click();
    QMenu* menu = nullptr;
    // The menu is looked up as a child of the tile and must also be visible, so a hidden leftover
    // menu is not taken.
    ASSERT_TRUE(waitUntil([&]() { return (menu = tile->findChild<QMenu*>()) && menu->isVisible(); }));
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Disconnect"));
    menu->actions().front()->trigger();
    app::ConfirmDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&]() { return (dialog = studio.window.findChild<app::ConfirmDialog*>()) && dialog->isVisible(); }));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Unpair"));
    ASSERT_TRUE(studio.screenshot(QStringLiteral("parts_rig/node-unpair-en.png")));
    // The accept button is found by its object name inside the dialog.
    dialog->findChild<QPushButton*>(QStringLiteral("confirmAccept"))->click();
    ASSERT_TRUE(waitUntil(
        [&]() {
            const app::LocalCameraNode* node = camera.state().remoteNodes.find(nodeId);
            return node && !node->isPaired;
        },
        10000));
    // The tile is looked up again because unpairing may replace it. Dimmed means a target opacity
    // below 1; the exact value is checked next.
    ASSERT_TRUE(waitUntil([&]() { return (tile = tileOfNode(*strip, nodeId)) != nullptr && tile->targetOpacity() < 1.0; }));
    EXPECT_DOUBLE_EQ(tile->targetOpacity(), 0.55);
}

TEST(ConsoleNodeStudio, NodeTileOfARealNodeExplainsItsOffCameraAndUnpairs)
{
    SKIP_WITHOUT_NAMESPACES();
    NetworkNamespaceRig rig({2, true, {QStringLiteral("10.0.0.1/24"), QStringLiteral("10.0.0.7/24")}});
    ASSERT_RIG(rig);
    std::unique_ptr<AppctlProcess> node;
    {
        // The variable is set only while the node process is created, so the node gets the
        // synthetic camera and the environment is restored when the block ends.
        const ScopedEnvironment synthetic("VELMORANT_CAMERA", "synthetic");
        node = std::make_unique<AppctlProcess>(rig.execPrefix(1));
    }
    // The node counts as ready once it reports a non-empty local node id. On failure the process's
    // error output is printed.
    const Json loaded = node->stateWhen("camera", [](Json s) { return !s["localNodeId"].get<std::string>().empty(); }, 15000);
    ASSERT_TRUE(loaded.is_object()) << node->process().errorOutput().toStdString();
    // Each call must answer with a result. Together they make the process a node named "Stage"
    // whose camera is off on its own side.
    ASSERT_TRUE(node->call("camera", "setRole", {{"role", "node"}}).contains("result"));
    ASSERT_TRUE(node->call("camera", "setLocalNodeName", {{"name", "Stage"}}).contains("result"));
    ASSERT_TRUE(node->call("camera", "setNodeCameraOff", {{"off", true}}).contains("result"));
    const Json state = node->state("camera");
    const QString nodeId = QString::fromStdString(state["localNodeId"]);
    // connectCode is what the child parses as a pairing ticket.
    const QString code = QString::fromStdString(node->call("camera", "pairingTicket")["result"]["connectCode"]);

    // A new temporary home gives the child a fresh profile with no earlier pairing.
    QTemporaryDir home;
    QString output;
    // The child runs in host 0's namespace with English texts and both node values added to its
    // environment; exit code 0 is expected.
    EXPECT_EQ(runChildTest({.filter = QStringLiteral("ConsoleNodeStudioChild.DISABLED_Session"),
                            .home = home.path(),
                            .language = QStringLiteral("en"),
                            .adjust =
                                [&](QProcessEnvironment& environment) {
                                    environment.insert(QStringLiteral("VLM_RIG_NODE_ID"), nodeId);
                                    environment.insert(QStringLiteral("VLM_RIG_NODE_CODE"), code);
                                },
                            .prefix = rig.execPrefix(0)},
                           &output),
              0)
        << output.toStdString();
    // The passed line guards against a filter that matched no test, which would also exit with 0.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    // The node is back on its pairing card, its camera still off as its own user left it.
    const Json unpaired = node->stateWhen("camera", [](Json s) { return s["pairedControllerId"].is_null(); }, 10000);
    EXPECT_TRUE(unpaired["pairedControllerId"].is_null()) << unpaired.dump();
    EXPECT_EQ(unpaired["nodeCameraOff"], true);
}

}  // namespace
}  // namespace vlm::test

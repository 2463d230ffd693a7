/*
 * A four-host namespace test of the studio's camera manager against three real node processes. The
 * parent test starts a node studio in each of hosts 1 to 3 and names them: the first gets markup
 * text as its name and the second gets a "Balcony" camera. It collects their namespaces, node ids
 * and connect codes, then runs the disabled child test in host 0, first in Thai and then in
 * English, passing those lists through environment variables. The child opens the manager as Main
 * and checks the node list, section header and screenshots. In English it also filters, pairs by a
 * typed code, selects a node and cuts it to program, counts its TCP connections, cuts another
 * node's link to see it go stale and then leave the list, and finally switches the manager to
 * Node.
 */
#include "app/widget_input.h"
#include "integration/playlist_screen/studio_session.h"
#include "support/appctl_process.h"
#include "support/child_test_run.h"
#include "support/network_namespace_rig.h"
#include "support/scoped_environment.h"
#include "support/studio_start.h"
#include "support/wait_until.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/app_root.h"
#include "views/screens/camera/cards/status_chip.h"
#include "views/screens/camera/manager/local_camera_manager_frame.h"
#include "views/screens/camera/manager/local_cameras_screen.h"
#include "views/screens/camera/manager/mode_card.h"
#include "views/screens/camera/output/production_action_bar.h"
#include "views/screens/camera/output/production_monitor_tile.h"
#include "views/screens/camera/output/selected_output_card.h"
#include "views/screens/camera/panels/compact_button.h"
#include "views/screens/camera/panels/empty_panel.h"
#include "views/screens/camera/panels/main_panel.h"
#include "views/screens/camera/panels/node_identity_card.h"
#include "views/screens/camera/panels/node_panel.h"
#include "views/screens/camera/panels/panel_section_header.h"
#include "views/screens/camera/panels/remote_node_action_bar_compact.h"
#include "views/screens/camera/panels/remote_node_panel.h"
#include "views/screens/camera/show_local_camera_manager.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/search_field.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

const QString kScreenshots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");
// Nodes other than this device; the Main's list shows kNodeCount + 1 entries, with this device
// first.
constexpr int kNodeCount = 3;

// What the parent tells the studio it starts in host 0 of the rig.
struct RigNodes {
    QStringList namespaces;
    QStringList ids;
    QStringList codes;

    // Splits the three comma-joined lists set by the parent. SkipEmptyParts turns an unset
    // variable into an empty list, which the child's size check on ids catches.
    static RigNodes fromEnvironment()
    {
        return {qEnvironmentVariable("VLM_RIG_NODE_NAMESPACES").split(QLatin1Char(','), Qt::SkipEmptyParts),
                qEnvironmentVariable("VLM_RIG_NODE_IDS").split(QLatin1Char(','), Qt::SkipEmptyParts),
                qEnvironmentVariable("VLM_RIG_NODE_CODES").split(QLatin1Char(','), Qt::SkipEmptyParts)};
    }
};

// Runs a command in another host of the rig; its output, or none when it failed.
std::optional<QString> runIn(const QString& name, const QStringList& command)
{
    QProcess process;
    // Prefixes the command with "ip netns exec name". Output counts only if the process finishes
    // within 10 s, exits normally and returns code zero.
    process.start(QStringLiteral("ip"), QStringList{QStringLiteral("netns"), QStringLiteral("exec"), name} + command);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The established TCP connections a host of the rig holds with the given peer address; -1 when
// they could not be listed.
int connectionsWith(const QString& name, const QString& peer)
{
    const std::optional<QString> table = runIn(
        name, {QStringLiteral("ss"), QStringLiteral("-Htn"), QStringLiteral("state"), QStringLiteral("established")});
    if (!table)
        return -1;
    int count = 0;
    for (const QString& line : table->split(QLatin1Char('\n'))) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        if (columns.size() >= 4 && columns.last().startsWith(peer + QLatin1Char(':')))
            ++count;
    }
    return count;
}

app::LocalCamerasScreen* openManager(StudioSession& studio, app::LocalCameraViewModel& camera)
{
    // Launches the show task without awaiting it, then polls for the frame with the default wait.
    // Returns nullptr if the frame never appears; callers assert on that.
    app::launch(app::showLocalCameraManager(&studio.window, camera));
    app::LocalCameraManagerFrame* frame = nullptr;
    waitUntil([&]() { return (frame = studio.find<app::LocalCameraManagerFrame>(QString())) != nullptr; });
    return frame ? frame->screen() : nullptr;
}

// Closes the frame if one is open, then waits until none is found, so the next openManager cannot
// pick up the closing one.
void closeManager(StudioSession& studio)
{
    if (auto* frame = studio.find<app::LocalCameraManagerFrame>(QString()))
        frame->close();
    waitUntil([&]() { return studio.find<app::LocalCameraManagerFrame>(QString()) == nullptr; });
}

app::RemoteNodePanel* panelOf(app::MainPanel& panel, const QString& nodeId)
{
    return panel.nodePanel(nodeId.toStdString());
}

// Ids in the panel's display order, so comparisons also check order.
std::vector<std::string> shownIds(const app::MainPanel& panel)
{
    std::vector<std::string> ids;
    for (const app::RemoteNodePanel* node : panel.nodePanels())
        ids.push_back(node->values().node.id);
    return ids;
}

// Selects all and then types, so the text replaces the current query instead of adding to it; the
// 20 ms pump lets the filter apply.
void filterWith(app::MainPanel& panel, const QString& text)
{
    panel.filterField()->selectAll();
    panel.filterField()->setFocus();
    app::testing::typeText(panel.filterField(), text);
    pumpEvents(20);
}

// The studio as a user has it in host 0 of the rig: the Main role, the camera manager open.
TEST(CameraManagerStudioChild, DISABLED_Session)
{
    // The parent sets LANGUAGE per run; the Thai run expects localized text and names its
    // screenshots "-th.png".
    const bool thai = qEnvironmentVariable("LANGUAGE") == QStringLiteral("th");
    const QString suffix = thai ? QStringLiteral("-th.png") : QStringLiteral("-en.png");
    const RigNodes nodes = RigNodes::fromEnvironment();
    ASSERT_EQ(nodes.ids.size(), kNodeCount);

    StudioSession studio;
    ASSERT_TRUE(studio.isReady()) << studio.error.toStdString();
    ASSERT_EQ(chooseMainRole(studio.window), QString());
    auto* root = studio.find<app::AppRoot>(QString());
    ASSERT_NE(root, nullptr);
    auto& camera = root->providers().read<app::LocalCameraViewModel>();

    app::LocalCamerasScreen* screen = openManager(studio, camera);
    ASSERT_NE(screen, nullptr);
    app::MainPanel* main = screen->mainPanel();
    ASSERT_TRUE(main->isVisible());
    // The node list comes from the wire: three nodes heard, and this device first.
    ASSERT_TRUE(waitUntil([&]() { return main->nodePanels().size() == kNodeCount + 1; }, 30000))
        << main->nodePanels().size();
    EXPECT_TRUE(main->nodePanels().front()->values().isLocalMain);
    EXPECT_TRUE(main->sectionHeader()->isVisible());
    EXPECT_TRUE(main->filterField()->isVisible());
    // Four nodes counting this device; the paired count of 1 includes this device, since no remote
    // node has been paired yet.
    EXPECT_EQ(main->sectionHeader()->title(),
              thai ? QStringLiteral("พบ 4 Node  ·  pair แล้ว 1 Node") : QStringLiteral("4 nodes  ·  1 paired node"));
    // A node's name from the network shows literally.
    EXPECT_EQ(panelOf(*main, nodes.ids[0])->name(), QStringLiteral("<i>x</i>"));
    ASSERT_TRUE(studio.screenshot(QStringLiteral("camera-manager-main-dialog") + suffix));
    // The manager is reopened at 800 px wide, which gives the second screenshot, and the window is
    // then restored to 1280 px.
    closeManager(studio);
    studio.resize(800, 900);
    screen = openManager(studio, camera);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(studio.screenshot(QStringLiteral("camera-manager-main-sheet") + suffix));
    closeManager(studio);
    studio.resize(1280, 900);
    // The Thai pass ends here, leaving the rig unchanged for the English pass, which pairs a node
    // and cuts a link.
    if (thai)
        return;
    screen = openManager(studio, camera);
    ASSERT_NE(screen, nullptr);
    main = screen->mainPanel();

    // The filter: a camera name in capitals keeps only its node; nothing matching gives the empty state.
    filterWith(*main, QStringLiteral("BALCONY"));
    EXPECT_EQ(shownIds(*main), std::vector<std::string>{nodes.ids[1].toStdString()});
    filterWith(*main, QStringLiteral("no such camera"));
    EXPECT_TRUE(main->nodePanels().empty());
    EXPECT_TRUE(main->emptyPanel()->isVisible());
    EXPECT_EQ(main->emptyPanel()->title(), QStringLiteral("No camera nodes found"));
    // Clearing the filter must bring back all four panels at once.
    main->clearButton()->click();
    ASSERT_EQ(main->nodePanels().size(), kNodeCount + 1u);

    // Pairing by the code a user types: the snack bar, then the node paired from the wire.
    main->addByCodeButton()->click();
    QLineEdit* codeField = nullptr;
    ASSERT_TRUE(waitUntil([&]() {
        codeField = studio.window.findChild<QLineEdit*>(QStringLiteral("connectCode"));
        return codeField != nullptr && codeField->isVisible();
    }));
    // The code is typed in lower case, so pairing must succeed regardless of case.
    codeField->setText(nodes.codes[0].toLower());
    app::testing::pressKey(codeField, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&]() {
        const app::SnackBar* bar = app::SnackMessenger::of(&studio.window)->currentBar();
        return bar != nullptr && bar->text() == QStringLiteral("Pair request sent");
    }));
    // Waits for the paired flag to arrive from the node, not just for the request to be sent.
    ASSERT_TRUE(waitUntil([&]() { return panelOf(*main, nodes.ids[0])->values().node.isPaired; }, 15000));
    EXPECT_EQ(main->sectionHeader()->title(), QStringLiteral("4 nodes  ·  2 paired nodes"));

    // Production on the real node: select it, start its preview, cut it to program.
    app::RemoteNodePanel* paired = panelOf(*main, nodes.ids[0]);
    // Where the user sees it, in the card's padding beside its buttons and rows.
    screen->scrollArea()->ensureWidgetVisible(paired);
    pumpEvents(20);
    // Clicks 4 px below the card's top edge at its centre, which lands in padding rather than on a
    // button.
    app::testing::clickAt(paired, QPointF(paired->width() / 2.0, 4));
    ASSERT_TRUE(waitUntil([&]() { return camera.state().selectedNodeId == nodes.ids[0].toStdString(); }));
    app::SelectedOutputCard* controller = main->controllerCard();
    EXPECT_FALSE(controller->selectedChip()->isHidden());
    // The pairing the node accepted switched its preview on; the Main learns it from the node.
    ASSERT_TRUE(waitUntil([&]() { return panelOf(*main, nodes.ids[0])->values().node.previewEnabled; }, 10000));
    EXPECT_EQ(controller->previewTile()->config().statusLabel, QStringLiteral("Preview"));
    EXPECT_EQ(controller->actionBar()->previewButton()->text(), QStringLiteral("Stop preview"));
    controller->actionBar()->cutButton()->click();
    ASSERT_TRUE(waitUntil([&]() { return panelOf(*main, nodes.ids[0])->values().node.liveEnabled; }, 10000));
    ASSERT_TRUE(waitUntil([&]() { return controller->programTile()->config().statusLabel == QStringLiteral("Live"); }));
    EXPECT_EQ(controller->programTile()->config().accent, QColor(0xFF, 0x47, 0x57));
    // Program, preview and dock show the node's one camera over one connection.
    waitUntil([&]() { return connectionsWith(nodes.namespaces[0], QStringLiteral("10.77.0.1")) > 0; }, 10000);
    pumpEvents(1000);
    EXPECT_EQ(connectionsWith(nodes.namespaces[0], QStringLiteral("10.77.0.1")), 1);
    ASSERT_TRUE(studio.screenshot(QStringLiteral("camera-manager-main-live") + suffix));

    // A node whose link is cut goes stale, with nothing offered for it; lost, it leaves the list.
    ASSERT_TRUE(runIn(nodes.namespaces[2], {QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("set"),
                                            QStringLiteral("eth0"), QStringLiteral("down")}));
    QElapsedTimer sinceCut;
    sinceCut.start();
    // Waits up to 20 s for the "Stale" tag; the printed time shows how long it took.
    ASSERT_TRUE(waitUntil(
        [&]() {
            const app::RemoteNodePanel* node = panelOf(*main, nodes.ids[2]);
            return node != nullptr && node->tags().contains(QStringLiteral("Stale"));
        },
        20000));
    std::printf("stale %lld ms after the link was cut\n", static_cast<long long>(sinceCut.elapsed()));
    EXPECT_FALSE(panelOf(*main, nodes.ids[2])->pairButton()->isEnabled());
    // With a filter set, the list falling under four nodes hides the field and lets the filter go.
    filterWith(*main, QStringLiteral("BALCONY"));
    ASSERT_EQ(shownIds(*main), std::vector<std::string>{nodes.ids[1].toStdString()});
    // The lost node must leave the list within 40 s, which brings it down to kNodeCount entries.
    ASSERT_TRUE(waitUntil([&]() { return main->nodePanels().size() == kNodeCount; }, 40000));
    EXPECT_TRUE(main->filterField()->isHidden());
    EXPECT_TRUE(main->query().isEmpty());
    EXPECT_EQ(panelOf(*main, nodes.ids[2]), nullptr);

    // Choosing Node in the manager: the manager stays open on the Node panel.
    screen->modeCard()->segment(app::LocalCameraRole::node)->click();
    ASSERT_TRUE(waitUntil([&]() { return screen->nodePanel()->isVisible(); }, 10000));
    EXPECT_FALSE(screen->mainPanel()->isVisible());
    EXPECT_EQ(screen->nodePanel()->identityCard()->pairingCode(), QString::fromStdString(camera.state().pairingCode));
    EXPECT_FALSE(screen->nodePanel()->identityCard()->forgetButton()->isEnabled());
    ASSERT_TRUE(studio.screenshot(QStringLiteral("camera-manager-node") + suffix));
}

// The manager of a Main with three camera nodes on its LAN, each in its own namespace.
TEST(CameraManagerStudio, NodeListAndProductionButtonsFollowRealNodes)
{
    SKIP_WITHOUT_NAMESPACES();
    // kNodeCount + 1 hosts: host 0 for the studio under test and one host for each node.
    NetworkNamespaceRig rig({kNodeCount + 1, true, {}});
    ASSERT_RIG(rig);
    std::vector<std::unique_ptr<AppctlProcess>> peers;
    RigNodes nodes;
    {
        const ScopedEnvironment synthetic("VELMORANT_CAMERA", "synthetic");
        for (int host = 1; host <= kNodeCount; ++host)
            peers.push_back(std::make_unique<AppctlProcess>(rig.execPrefix(host)));
    }
    for (int index = 0; index < kNodeCount; ++index) {
        AppctlProcess& peer = *peers[std::size_t(index)];
        const Json loaded =
            peer.stateWhen("camera", [](Json s) { return !s["localNodeId"].get<std::string>().empty(); }, 15000);
        ASSERT_TRUE(loaded.is_object()) << peer.process().errorOutput().toStdString();
        ASSERT_TRUE(peer.call("camera", "setRole", {{"role", "node"}}).contains("result"));
        // The first node's name is markup text, which the child expects to be shown literally.
        const std::string name = index == 0 ? "<i>x</i>" : "Node " + std::to_string(index + 1);
        ASSERT_TRUE(peer.call("camera", "setLocalNodeName", {{"name", name}}).contains("result"));
        // Only the second node gets the "Balcony" camera, which the child's filter test relies on.
        if (index == 1) {
            ASSERT_TRUE(peer.call("camera", "addOrUpdateLocalCamera",
                                  {{"name", "Balcony"}, {"kind", "deviceCamera"}, {"deviceId", "back"}, {"fps", 30}})
                            .contains("result"));
        }
        const Json state = peer.state("camera");
        nodes.namespaces << rig.namespaceName(index + 1);
        nodes.ids << QString::fromStdString(state["localNodeId"]);
        // The connect code comes from each node's pairing ticket; the child types the first one.
        nodes.codes << QString::fromStdString(peer.call("camera", "pairingTicket")["result"]["connectCode"]);
    }
    // Thai first: the English run pairs a node and cuts a link.
    for (const QString& language : {QStringLiteral("th"), QStringLiteral("en")}) {
        SCOPED_TRACE(language.toStdString());
        QTemporaryDir home;
        QString output;
        EXPECT_EQ(runChildTest({.filter = QStringLiteral("CameraManagerStudioChild.DISABLED_Session"),
                                .home = home.path(),
                                .language = language,
                                .adjust =
                                    [&](QProcessEnvironment& environment) {
                                        environment.insert(QStringLiteral("VLM_RIG_NODE_NAMESPACES"),
                                                           nodes.namespaces.join(QLatin1Char(',')));
                                        environment.insert(QStringLiteral("VLM_RIG_NODE_IDS"), nodes.ids.join(QLatin1Char(',')));
                                        environment.insert(QStringLiteral("VLM_RIG_NODE_CODES"),
                                                           nodes.codes.join(QLatin1Char(',')));
                                    },
                                .prefix = rig.execPrefix(0)},
                               &output),
                  0)
            << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        // Only the screenshots that both language runs take are checked here.
        for (const char* name : {"camera-manager-main-dialog", "camera-manager-main-sheet"}) {
            EXPECT_TRUE(QFileInfo::exists(kScreenshots + QLatin1Char('/') + QLatin1String(name) + QLatin1Char('-') +
                                          language + QStringLiteral(".png")))
                << name;
        }
    }
}

}  // namespace
}  // namespace vlm::test

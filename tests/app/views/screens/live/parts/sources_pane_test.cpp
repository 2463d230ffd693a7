/*
 * Tests the live screen's sources pane: which of its parts show for each local-camera role, when
 * the manage-cameras panel starts open, the six-digit pairing flow, how camera-dialog answers
 * become stored cameras, when node cards offer pairing, and how the LAN pill follows the
 * transport. Each test builds a PaneFixture, which wraps one SourcesPane over the fixture's view
 * model and answers the pane's camera dialog with whatever dialogAnswer holds. A test changes
 * state through the view model or fixture.send, then reads the pane's parts back.
 */
#include "parts_fixture.h"

#include "views/screens/live/parts/assets/assets_section.h"
#include "views/screens/live/parts/multiview/empty_source_state.h"
#include "views/screens/live/parts/multiview/multiview_strip.h"
#include "views/screens/live/parts/scenes/scene_quick_bar.h"
#include "views/screens/live/parts/sources/camera_section.h"
#include "views/screens/live/parts/sources/compact_remote_node.h"
#include "views/screens/live/parts/sources/lan_status_pill.h"
#include "views/screens/live/parts/sources/manage_cameras_panel.h"
#include "views/screens/live/parts/sources/sources_pane.h"
#include "views/widgets/overlay/modal_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vlm::app::test {
namespace {

using vlm::app::testing::clickWidget;
using vlm::app::testing::typeText;

// A pane whose camera dialog never opens a window: it returns dialogAnswer at once, and music is a
// plain label handed to the pane so the tests can see whether the pane shows it.
struct PaneFixture : PartsFixture {
    // Read each time the dialog runs, not when the fixture is built, so a test may set it after
    // construction.
    std::optional<CameraDialogResult> dialogAnswer;
    QLabel* music = new QLabel(QStringLiteral("music"));
    SourcesPane* pane = nullptr;

    PaneFixture()
    {
        SourcesPane::Actions actions;
        // The lambda captures this, so the fixture must outlive any dialog the pane starts.
        actions.cameraDialog = [this](QWidget*, std::optional<LocalCameraSource>) -> QCoro::Task<std::optional<CameraDialogResult>> {
            co_return dialogAnswer;
        };
        pane = host(new SourcesPane(*viewModel, actions, music));
    }

    // The names of the visible parts, in the fixed order of the table, so one case can compare the
    // whole list at once.
    std::vector<std::string> shownParts() const
    {
        const std::pair<const char*, QWidget*> parts[] = {
            {"scenes", pane->sceneBar()},  {"hint", pane->offHint()},       {"cameras", pane->multiview()},
            {"empty", pane->emptyState()}, {"manage", pane->managePanel()}, {"assets", pane->assets()},
            {"music", music},
        };
        std::vector<std::string> shown;
        for (const auto& [name, widget] : parts) {
            // isVisibleTo is judged against the pane only, so the result does not depend on
            // whether the pane's own window is shown.
            if (widget->isVisibleTo(pane))
                shown.push_back(name);
        }
        return shown;
    }
};

// Each case starts from a fresh fixture with the own camera present and role main; only a
// different role is set explicitly.
TEST(SourcesPaneTest, RoleDecidesWhichPartsShow)
{
    const struct {
        LocalCameraRole role;
        bool removeOwnCamera;
        std::vector<std::string> shown;
    } cases[] = {
        {LocalCameraRole::main, false, {"scenes", "cameras", "manage", "assets", "music"}},
        {LocalCameraRole::main, true, {"scenes", "empty", "manage", "assets", "music"}},
        {LocalCameraRole::node, false, {"empty", "manage", "music"}},
        {LocalCameraRole::off, false, {"hint", "music"}},
    };
    for (const auto& entry : cases) {
        // Packs the role into the tens and the removal flag into the units, so a failing case is
        // named by one number.
        SCOPED_TRACE(int(entry.role) * 10 + int(entry.removeOwnCamera));
        PaneFixture fixture;
        // The own camera is removed before any role change, so main shows the empty state in place
        // of the cameras strip while keeping its other parts.
        if (entry.removeOwnCamera)
            fixture.viewModel->removeLocalCamera(fixture.ownCameraId);
        if (entry.role != LocalCameraRole::main)
            vlm::test::finish(fixture.viewModel->setRole(entry.role));
        EXPECT_EQ(fixture.shownParts(), entry.shown);
    }
}

// The static rule opens the panel only for role main with no remote node and no local camera; one
// entry of either kind keeps it closed.
TEST(SourcesPaneTest, ManagePanelStartsOpenOnlyForAnEmptyStudio)
{
    LocalCameraVmState state;
    state.role = LocalCameraRole::main;
    state.localNodeId = "own";
    EXPECT_TRUE(ManageCamerasPanel::startsOpen(state));
    LocalCameraNode node;
    node.id = "node-a";
    state.remoteNodes.upsert(node);
    EXPECT_FALSE(ManageCamerasPanel::startsOpen(state));
    // Erased again so that the next check sees only the local camera.
    state.remoteNodes.erase("node-a");
    LocalCameraSource desk;
    desk.id = "desk";
    state.localCameras = {desk};
    EXPECT_FALSE(ManageCamerasPanel::startsOpen(state));

    PaneFixture fixture;
    ManageCamerasPanel* panel = fixture.pane->managePanel();
    // The fixture starts with its own camera, so by the rule the panel starts closed.
    EXPECT_FALSE(panel->isOpen());
    clickWidget(panel->findChild<QWidget*>(QStringLiteral("manageCamerasHeader")));
    EXPECT_TRUE(panel->isOpen());
    // Kept across publications: the operator's choice, not the rule's.
    fixture.viewModel->removeLocalCamera(fixture.ownCameraId);
    EXPECT_TRUE(panel->isOpen());
    // With the last camera gone, the panel, still open, shows its empty label.
    EXPECT_NE(panel->findChild<QLabel*>(QStringLiteral("localCamerasEmpty")), nullptr);
}

TEST(SourcesPaneTest, PairingCodeTakesSixDigitsOnlyAndPairs)
{
    PaneFixture fixture;
    // One heard node gives the panel a remote card with a pair button; the panel is opened by hand
    // because the rule keeps it closed while a camera exists.
    fixture.send(LocalCameraNodeSeen{heardNode("node-a", "10.0.0.7")});
    fixture.pane->managePanel()->setOpen(true);
    auto* pair = fixture.pane->findChild<QPushButton*>(QStringLiteral("remoteNodePair"));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(fixture.pane->managePanel()->linkedText(), QStringLiteral("· 1 linked"));
    pair->click();
    auto* dialog = fixture.openDialog<ModalDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("pairCodeField"));
    ASSERT_NE(field, nullptr);
    // Letters are dropped and input stops at six digits: of "12a34567" the field keeps 123456 and
    // loses a and the final 7.
    typeText(field, QStringLiteral("12a34567"));
    EXPECT_EQ(field->text(), QStringLiteral("123456"));
    const std::size_t requestsBefore = fixture.transport.pairRequests.size();
    dialog->findChild<QPushButton*>(QStringLiteral("pairCodeConfirm"))->click();
    // Pairing completes asynchronously, so the test waits for exactly one new request instead of
    // checking at once.
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return fixture.transport.pairRequests.size() == requestsBefore + 1; }));
    EXPECT_EQ(fixture.transport.pairRequests.back().pairingCode, QStringLiteral("123456"));
}

// Frame rates are parsed from text: "abc" falls back to 30, "500" is capped at 120, " 25 " is
// trimmed to 25, and a blank name adds no camera.
TEST(SourcesPaneTest, CameraDialogAnswersBecomeCamerasWithSafeFrameRates)
{
    const struct {
        const char* name;
        const char* fps;
        bool added;
        int storedFps;
    } cases[] = {
        {"Cam X", "abc", true, 30},
        {"Cam Y", "500", true, 120},
        {"Cam Z", " 25 ", true, 25},
        {"   ", "30", false, 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        PaneFixture fixture;
        fixture.dialogAnswer = CameraDialogResult{QString::fromUtf8(entry.name), QStringLiteral("http://127.0.0.1:9/a.mjpg"),
                                                  QStringLiteral("720p"), QString::fromUtf8(entry.fps),
                                                  LocalCameraSourceKind::externalStream, QString()};
        const std::size_t before = fixture.state().localCameras.size();
        auto* section = fixture.pane->findChild<CameraSection*>();
        ASSERT_NE(section, nullptr);
        // editCamera with nullopt asks for a new camera; the state is read right after, so the
        // task is driven to completion first.
        vlm::test::finish(section->editCamera(std::nullopt));
        ASSERT_EQ(fixture.state().localCameras.size(), before + (entry.added ? 1 : 0));
        if (entry.added) {
            EXPECT_EQ(fixture.state().localCameras.back().fps, entry.storedFps);
        }
    }
}

// A node is offered pairing only while the transport runs, the node is unpaired and it was seen at
// most 10 s before nowMs: 90 000 against 100 000 passes, 89 999 does not.
TEST(SourcesPaneTest, NodeCardsOfferPairingOnlyWhileTheNodeIsReachable)
{
    LocalCameraVmState state;
    state.isTransportRunning = true;
    state.nowMs = 100'000;
    LocalCameraNode node;
    node.lastSeenMs = 90'000;
    EXPECT_TRUE(CameraSection::offersPair(state, node));
    node.lastSeenMs = 89'999;
    EXPECT_FALSE(CameraSection::offersPair(state, node));
    node.lastSeenMs = 95'000;
    state.isTransportRunning = false;
    EXPECT_FALSE(CameraSection::offersPair(state, node));
    state.isTransportRunning = true;
    node.isPaired = true;
    EXPECT_FALSE(CameraSection::offersPair(state, node));

    // Milliseconds are shown as whole seconds, 65 432 as 65s, and a negative age as 0s.
    EXPECT_EQ(CompactRemoteNode::lastSeenText(65'432), QStringLiteral("Last seen 65s ago"));
    EXPECT_EQ(CompactRemoteNode::lastSeenText(-2'500), QStringLiteral("Last seen 0s ago"));
}

TEST(SourcesPaneTest, LanPillFollowsTheTransport)
{
    PaneFixture fixture;
    EXPECT_TRUE(fixture.pane->lanPill()->isRunning());
    EXPECT_EQ(fixture.pane->lanPill()->toolTip(), QStringLiteral("LAN on"));
    // Role off stops the transport, and the pill's state and tooltip follow it.
    vlm::test::finish(fixture.viewModel->setRole(LocalCameraRole::off));
    EXPECT_FALSE(fixture.pane->lanPill()->isRunning());
    EXPECT_EQ(fixture.pane->lanPill()->toolTip(), QStringLiteral("LAN off"));
}

}  // namespace
}  // namespace vlm::app::test

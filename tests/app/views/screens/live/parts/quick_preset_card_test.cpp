#include "parts_fixture.h"

#include "views/screens/live/parts/pickers/picker_row.h"
#include "views/screens/live/parts/quick_switch/preset_notice.h"
#include "views/screens/live/parts/quick_switch/quick_preset_card.h"
#include "views/screens/live/parts/quick_switch/quick_preset_selection.h"
#include "views/screens/live/parts/quick_switch/quick_preset_tile.h"
#include "views/screens/live/parts/quick_switch/quick_slot_view.h"
#include "views/screens/live/parts/quick_switch/status_dot.h"
#include "views/widgets/overlay/modal_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vlm::app::test {
namespace {

using vlm::app::testing::clickWidget;

constexpr std::int64_t kNow = 1'000'000;

// A Main whose first quick slot points at node-a's camera, heard `ageMs` ago.
LocalCameraVmState slotOnRemoteNode(std::int64_t ageMs, bool isPaired, bool isTransportRunning, const std::string& streamUrl)
{
    LocalCameraVmState state;
    state.role = LocalCameraRole::main;
    state.localNodeId = "own";
    state.nowMs = kNow;
    state.isTransportRunning = isTransportRunning;
    LocalCameraNode node;
    node.id = "node-a";
    node.name = "Stage";
    node.isPaired = isPaired;
    node.lastSeenMs = kNow - ageMs;
    LocalCameraSource camera;
    camera.id = "cam";
    camera.kind = LocalCameraSourceKind::externalStream;
    camera.streamUrl = streamUrl;
    node.cameras = {camera};
    node.activeCameraId = "cam";
    node.previewEnabled = true;
    state.remoteNodes.upsert(node);
    state.selectedNodeId = "node-a";
    state.quickPresets = {{0, std::string("node-a"), std::string("cam")}};
    return state;
}

TEST(QuickSlotViewTest, RemoteSlotIsUsableOnlyWhileItsNodeCanBeReached)
{
    const struct {
        const char* name;
        std::int64_t ageMs;
        bool isPaired;
        bool isTransportRunning;
        const char* streamUrl;
        bool usable;
        bool canGoLive;
        bool canCut;
    } cases[] = {
        {"fresh at the limit", 10000, true, true, "http://10.0.0.7/cam.mjpg", true, true, true},
        {"stale by a millisecond", 10001, true, true, "http://10.0.0.7/cam.mjpg", false, false, false},
        {"transport down", 10, true, false, "http://10.0.0.7/cam.mjpg", false, false, false},
        {"unpaired", 10, false, true, "http://10.0.0.7/cam.mjpg", false, false, false},
        {"no picture source", 10, true, true, "  ", true, false, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QuickSlotView view =
            quickSlotView(slotOnRemoteNode(entry.ageMs, entry.isPaired, entry.isTransportRunning, entry.streamUrl), 0);
        ASSERT_TRUE(view.isConfigured);
        EXPECT_TRUE(view.isPreviewing);
        EXPECT_EQ(view.isUsable, entry.usable);
        EXPECT_EQ(view.canGoLive, entry.canGoLive);
        EXPECT_EQ(view.canCut, entry.canCut);
        EXPECT_FALSE(view.isRemovable);
    }
}

TEST(QuickSlotViewTest, PickerListsOwnCamerasFirstThenSortsByCodeUnitsAndDimsStaleNodes)
{
    LocalCameraVmState state = slotOnRemoteNode(20000, true, true, "http://10.0.0.7/a.mjpg");
    LocalCameraSource desk;
    desk.id = "desk";
    desk.name = "Desk";
    state.localCameras = {desk};
    LocalCameraNode lower;
    lower.id = "node-b";
    lower.name = "alpha";
    lower.address = "10.0.0.2";
    lower.lastSeenMs = kNow;
    LocalCameraSource second;
    second.id = "b2";
    second.name = "b";
    LocalCameraSource first;
    first.id = "b1";
    first.name = "B";
    lower.cameras = {second, first};
    state.remoteNodes.upsert(lower);

    const std::vector<QuickPresetSelection> choices = quickPresetChoices(state);
    std::vector<std::string> order;
    std::vector<bool> enabled;
    for (const QuickPresetSelection& choice : choices) {
        order.push_back(choice.nodeId + "/" + choice.cameraId);
        enabled.push_back(choice.isEnabled);
    }
    // "Stage" sorts before "alpha", "B" before "b": upper case comes first in code units.
    EXPECT_EQ(order, (std::vector<std::string>{"own/desk", "node-a/cam", "node-b/b1", "node-b/b2"}));
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(choices.front().nodeLabel, QStringLiteral("Main camera"));
}

struct CardFixture : PartsFixture {
    QuickPresetCard* card = host(new QuickPresetCard(*viewModel, QuickPresetCard::Actions::forCamera(*viewModel)));

    QuickPresetTile* tile(std::size_t index) const { return card->tiles().at(index); }
};

TEST(QuickPresetCardTest, SlotsGrowToSixAndOnlyRemovableSlotsOfferRemoval)
{
    CardFixture fixture;
    while (fixture.state().presetSlots().size() > 1)
        fixture.viewModel->removeQuickSlot(int(fixture.state().presetSlots().size()) - 1);
    ASSERT_EQ(fixture.card->tiles().size(), 1u);
    EXPECT_FALSE(fixture.tile(0)->menuButton()->isVisibleTo(fixture.card));
    EXPECT_EQ(fixture.card->addButton()->text(), QStringLiteral("Add slot"));

    clickWidget(fixture.card->addButton());
    ASSERT_EQ(fixture.card->tiles().size(), 2u);
    EXPECT_EQ(fixture.tile(0)->menuEntries(), QStringList{QStringLiteral("Remove slot")});
    while (fixture.card->addButton()->isEnabled())
        clickWidget(fixture.card->addButton());
    EXPECT_EQ(fixture.card->tiles().size(), 6u);
    EXPECT_EQ(fixture.state().quickPresets.size(), 6u);
    EXPECT_EQ(fixture.card->addButton()->text(), QStringLiteral("Max slots"));
}

TEST(QuickPresetCardTest, AssignedOwnCameraPreviewsThenCutsToProgram)
{
    CardFixture fixture;
    clickWidget(fixture.tile(0)->primaryButton());
    auto* picker = fixture.openDialog<ModalDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Assign camera"));
    auto* own = picker->findChild<PickerRow*>(
        QString::fromStdString("quickPresetChoice:" + fixture.ownId() + ":" + fixture.ownCameraId));
    ASSERT_NE(own, nullptr);
    clickWidget(own);
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return fixture.tile(0)->view().isConfigured; }));
    const QString cameraName = QString::fromStdString(fixture.state().localCameras.front().name);
    EXPECT_EQ(fixture.tile(0)->labelText(), QStringLiteral("Main camera · ") + cameraName);
    EXPECT_EQ(fixture.tile(0)->statusText(), QStringLiteral("Idle"));

    EXPECT_EQ(fixture.tile(0)->primaryButton()->text(), QStringLiteral("Preview"));
    clickWidget(fixture.tile(0)->primaryButton());
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return fixture.tile(0)->statusText() == QStringLiteral("Preview"); }));
    EXPECT_EQ(fixture.tile(0)->secondaryButton()->text(), QStringLiteral("Cut"));
    clickWidget(fixture.tile(0)->secondaryButton());
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return fixture.tile(0)->statusText() == QStringLiteral("On Program"); }));
    EXPECT_EQ(fixture.state().programNodeId, fixture.ownId());
    // The badge holds its whole text in the face it is drawn in, inside the picture.
    auto* badge = fixture.tile(0)->findChild<QLabel*>(QStringLiteral("quickSlotStatus"));
    ASSERT_NE(badge, nullptr);
    EXPECT_GE(badge->contentsRect().width(), badge->fontMetrics().horizontalAdvance(badge->text()));
    EXPECT_TRUE(badge->parentWidget()->rect().contains(badge->geometry()))
        << badge->geometry().x() << "," << badge->geometry().width() << " in " << badge->parentWidget()->width();
}

TEST(QuickPresetCardTest, TransportDownDisablesTheRemoteSlotWhileTheOwnSlotStillCuts)
{
    CardFixture fixture;
    fixture.pair("node-a", "10.0.0.7");
    fixture.viewModel->setQuickPreset(0, std::string("node-a"), std::string("node-a-cam"));
    fixture.viewModel->setQuickPreset(1, fixture.ownId(), fixture.ownCameraId);
    ASSERT_TRUE(fixture.tile(0)->view().isConfigured);
    EXPECT_TRUE(fixture.tile(0)->primaryButton()->isEnabled());

    // The socket closes and its restarts keep failing.
    fixture.transport.failure = QStringLiteral("socket closed");
    fixture.send(LocalCameraTransportError{QStringLiteral("socket closed")});
    ASSERT_FALSE(fixture.state().isTransportRunning);
    EXPECT_FALSE(fixture.tile(0)->primaryButton()->isEnabled());
    EXPECT_FALSE(fixture.tile(0)->secondaryButton()->isEnabled());

    QuickPresetTile* own = fixture.tile(1);
    ASSERT_TRUE(own->primaryButton()->isEnabled());
    clickWidget(own->primaryButton());
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return own->statusText() == QStringLiteral("Preview"); }));
    ASSERT_TRUE(own->secondaryButton()->isEnabled());
    clickWidget(own->secondaryButton());
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return own->statusText() == QStringLiteral("On Program"); }));
    EXPECT_EQ(fixture.state().programNodeId, fixture.ownId());
}

TEST(QuickPresetCardTest, OutsideMainOnlyTheNoticeShows)
{
    CardFixture fixture;
    EXPECT_FALSE(fixture.card->notice()->isVisibleTo(fixture.card));
    vlm::test::finish(fixture.viewModel->setRole(LocalCameraRole::off));
    EXPECT_TRUE(fixture.card->notice()->isVisibleTo(fixture.card));
    EXPECT_TRUE(fixture.card->tiles().empty());
    EXPECT_FALSE(fixture.card->addButton()->isVisibleTo(fixture.card));
    EXPECT_FALSE(fixture.card->statusDot()->isOn());
}

}  // namespace
}  // namespace vlm::app::test

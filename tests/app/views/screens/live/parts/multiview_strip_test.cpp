#include "parts_fixture.h"

#include "views/screens/live/parts/multiview/last_address_segment.h"
#include "views/screens/live/parts/multiview/multiview_strip.h"
#include "views/screens/live/parts/multiview/tile_toggle.h"
#include "views/screens/live/parts/multiview/tile_video_surface.h"
#include "views/screens/live/parts/pickers/source_candidates.h"
#include "views/widgets/confirm_dialog.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vlm::app::test {
namespace {

using vlm::app::testing::clickWidget;

struct StripFixture : PartsFixture {
    MultiviewStrip* strip = nullptr;
    int connectRequests = 0;

    void build() { strip = host(new MultiviewStrip(*viewModel, [this]() { ++connectRequests; })); }

    MultiviewTile* tile(const std::string& nodeId, const std::string& cameraId) const
    {
        return strip->tileFor(nodeId, cameraId);
    }
    MultiviewTile* ownTile() const { return tile(ownId(), ownCameraId); }

    // The status pill the tile's picture shows.
    static QString pill(const MultiviewTile* tile)
    {
        const VideoSurfaceInput& input = tile->surface()->input();
        if (!input.active)
            return QStringLiteral("IDLE");
        return input.accent.rgba() == VideoSurfaceLook::kLiveAccent ? QStringLiteral("LIVE") : QStringLiteral("PVW");
    }
};

// An unpaired node announcing sixteen cameras, their ids marked with the variant.
LocalCameraNode crowdedNode(int index, int variant)
{
    LocalCameraNode node = heardNode("crowd-" + std::to_string(index), "10.77.0." + std::to_string(10 + index));
    node.cameras.clear();
    for (int camera = 0; camera < 16; ++camera) {
        LocalCameraSource source;
        source.id = "cam-" + std::to_string(camera) + "-" + std::to_string(variant);
        source.name = "Camera " + std::to_string(camera);
        source.kind = LocalCameraSourceKind::externalStream;
        source.streamUrl = "rtsp://10.77.0.9/" + source.id;
        node.cameras.push_back(source);
    }
    node.activeCameraId = node.cameras.front().id;
    return node;
}

// The node and camera of every tile the wall shows, in grid order.
std::vector<std::string> shownKeys(const MultiviewStrip* strip)
{
    std::vector<std::string> keys;
    for (const MultiviewTile* tile : strip->tiles()) {
        if (tile->isVisibleTo(strip))
            keys.push_back(tile->model().node.id + ":" + tile->model().camera.id);
    }
    return keys;
}

std::vector<std::string> cutListKeys(const LocalCameraVmState& state)
{
    std::vector<std::string> keys;
    for (const MultiviewTile::Model& model : MultiviewStrip::tileModels(state))
        keys.push_back(model.node.id + ":" + model.camera.id);
    return keys;
}

TEST(MultiviewStripTest, TenCamerasNumberTheFirstNineInCutListOrder)
{
    StripFixture fixture;
    for (int number = 2; number <= 10; ++number)
        fixture.addOwnCamera("Camera " + std::to_string(number));
    fixture.build();

    const std::vector<MultiviewTile*> tiles = fixture.strip->tiles();
    const std::vector<SourceCandidate> cutList = sourceCandidates(fixture.state());
    ASSERT_EQ(tiles.size(), 10u);
    ASSERT_EQ(cutList.size(), 10u);
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(tiles[index]->model().camera.id, cutList[index].camera.id);
        if (index < 9)
            EXPECT_EQ(tiles[index]->model().flags.hotkey, std::optional<int>(int(index) + 1));
        else
            EXPECT_FALSE(tiles[index]->model().flags.hotkey.has_value());
    }
}

TEST(MultiviewStripTest, TapPreviewsTapAgainStopsAndHoldPutsLive)
{
    StripFixture fixture;
    fixture.addOwnCamera("Wide");
    fixture.build();
    const std::string wideId = fixture.state().localCameras.back().id;
    MultiviewTile* wide = fixture.tile(fixture.ownId(), wideId);
    ASSERT_NE(wide, nullptr);
    ASSERT_EQ(StripFixture::pill(wide), QStringLiteral("IDLE"));

    clickWidget(wide);
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return StripFixture::pill(wide) == QStringLiteral("PVW"); }));
    EXPECT_EQ(fixture.state().localActiveCameraId, wideId);
    EXPECT_TRUE(wide->model().flags.isSelected);

    clickWidget(wide);
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return StripFixture::pill(wide) == QStringLiteral("IDLE"); }));
    EXPECT_FALSE(fixture.state().localPreviewEnabled);

    holdWidget(wide, [&]() { return StripFixture::pill(wide) == QStringLiteral("LIVE"); });
    EXPECT_EQ(fixture.state().programNodeId, fixture.ownId());
    ASSERT_TRUE(fixture.state().programCamera().has_value());
    EXPECT_EQ(fixture.state().programCamera()->id, wideId);
    // The same tile all along: its picture never reconnected.
    EXPECT_EQ(fixture.tile(fixture.ownId(), wideId), wide);
}

TEST(MultiviewStripTest, MovingAwayDuringAHoldNeitherTapsNorGoesLive)
{
    StripFixture fixture;
    fixture.build();
    MultiviewTile* own = fixture.ownTile();
    const QPointF start(own->width() / 2.0, own->height() / 2.0);
    const QPointF away = start + QPointF(30, 0);
    QMouseEvent press(QEvent::MouseButtonPress, start, own->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(own, &press);
    QMouseEvent move(QEvent::MouseMove, away, own->mapToGlobal(away), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(own, &move);
    vlm::test::pumpEvents(TapTarget::kLongPressMs + 200);
    QMouseEvent release(QEvent::MouseButtonRelease, start, own->mapToGlobal(start), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(own, &release);
    vlm::test::pumpEvents(20);
    EXPECT_FALSE(fixture.state().localPreviewEnabled);
    EXPECT_FALSE(fixture.state().localLiveEnabled);
}

TEST(MultiviewStripTest, RemoteNodeLineShowsTheEndOfItsAddressAndOwnNodeNone)
{
    StripFixture fixture;
    fixture.pair("node-a", "10.0.0.7");
    fixture.build();
    EXPECT_EQ(fixture.tile("node-a", "node-a-cam")->nodeLine(), QStringLiteral("node-a desk · .7"));
    EXPECT_TRUE(fixture.tile("node-a", "node-a-cam")->moreButton()->isVisibleTo(fixture.strip));
    EXPECT_EQ(fixture.ownTile()->nodeLine(), QString::fromStdString(fixture.state().localNodeName));
    EXPECT_FALSE(fixture.ownTile()->moreButton()->isVisibleTo(fixture.strip));
}

TEST(MultiviewStripTest, LastAddressSegmentKeepsTheDot)
{
    const struct {
        const char* address;
        const char* expected;
    } cases[] = {
        {"192.168.1.23", ".23"}, {" 10.0.0.7 ", ".7"}, {"camera-host", "camera-host"}, {"", ""}, {"10.0.0.", "."},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(lastAddressSegment(QString::fromUtf8(entry.address)), QString::fromUtf8(entry.expected)) << entry.address;
}

TEST(MultiviewStripTest, CameraSwitchedOffOnTheDeviceExplainsAndSendsNothing)
{
    StripFixture fixture;
    fixture.pair("node-a", "10.0.0.7");
    LocalCameraNodeChanges off;
    off.cameraOff = true;
    off.previewEnabled = false;
    fixture.report("node-a", "10.0.0.7", off);
    fixture.build();
    MultiviewTile* tile = fixture.tile("node-a", "node-a-cam");
    ASSERT_TRUE(tile->cameraToggle()->isVisibleTo(fixture.strip));
    EXPECT_EQ(tile->cameraToggle()->toolTip(), QStringLiteral("Camera off on the device"));
    const std::size_t sentBefore = fixture.transport.commands.size();

    tile->cameraToggle()->click();
    vlm::test::pumpEvents(20);
    EXPECT_EQ(fixture.snackText(), QStringLiteral("Camera was switched off on the device — turn it back on there."));
    EXPECT_EQ(fixture.transport.commands.size(), sentBefore);
}

TEST(MultiviewStripTest, StoppingALiveRemoteCameraEndsLiveThenPreviewThenSwitchesItOff)
{
    StripFixture fixture;
    fixture.pair("node-a", "10.0.0.7", /*isLive=*/true);
    fixture.build();
    MultiviewTile* tile = fixture.tile("node-a", "node-a-cam");
    ASSERT_EQ(tile->cameraToggle()->toolTip(), QStringLiteral("Stop this camera"));
    const std::size_t sentBefore = fixture.transport.commands.size();

    tile->cameraToggle()->click();
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return fixture.transport.commands.size() >= sentBefore + 3; }));
    const std::vector<std::string> trail = commandTrail(fixture.transport.commands);
    EXPECT_EQ(std::vector<std::string>(trail.begin() + long(sentBefore), trail.end()),
              (std::vector<std::string>{"node-a live off", "node-a preview off", "node-a setCameraOff"}));
}

TEST(MultiviewStripTest, StaleNodeIsDimmedWithoutControlsButCanStillBeUnpaired)
{
    StripFixture fixture;
    fixture.pair("node-a", "10.0.0.7");
    fixture.build();
    MultiviewTile* tile = fixture.tile("node-a", "node-a-cam");
    ASSERT_TRUE(tile->model().flags.canControl);

    fixture.monotonicMs += LocalCameraViewModel::kFreshAgeMs + 1;
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return !tile->model().flags.canControl; }));
    EXPECT_EQ(fixture.tile("node-a", "node-a-cam"), tile);
    EXPECT_DOUBLE_EQ(tile->targetOpacity(), 0.55);
    EXPECT_FALSE(tile->cameraToggle()->isVisibleTo(fixture.strip));
    EXPECT_FALSE(tile->micToggle()->isVisibleTo(fixture.strip));
    fixture.viewModel->selectRemoteNode(fixture.ownId());
    const std::size_t sentBefore = fixture.transport.commands.size();
    clickWidget(tile);
    vlm::test::pumpEvents(20);
    EXPECT_EQ(fixture.transport.commands.size(), sentBefore);
    EXPECT_EQ(fixture.state().selectedNodeId, std::optional<std::string>(fixture.ownId()));

    ASSERT_TRUE(tile->moreButton()->isVisibleTo(fixture.strip));
    tile->moreButton()->click();
    QMenu* menu = nullptr;
    ASSERT_TRUE(vlm::test::waitUntil([&]() {
        menu = tile->findChild<QMenu*>();
        return menu && menu->isVisible();
    }));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Disconnect"));
    menu->actions().front()->trigger();
    auto* dialog = fixture.openDialog<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Unpair"));
    auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("confirmAccept"));
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    ASSERT_TRUE(vlm::test::waitUntil([&]() {
        const LocalCameraNode* node = fixture.state().remoteNodes.find("node-a");
        return node && !node->isPaired;
    }));
}

TEST(MultiviewStripTest, ConnectCellAsksForTheConnectSheet)
{
    StripFixture fixture;
    fixture.build();
    QWidget* connectCell = fixture.strip->findChild<QWidget*>(QStringLiteral("multiviewAddSource"));
    ASSERT_NE(connectCell, nullptr);
    clickWidget(connectCell);
    EXPECT_EQ(fixture.connectRequests, 1);
}

TEST(MultiviewStripTest, AWallOfManyNodesIsBuiltOverSeveralTurnsAndFollowsTheirNewCameras)
{
    constexpr int kNodes = 40;
    StripFixture fixture;
    for (int index = 0; index < kNodes; ++index)
        fixture.send(LocalCameraNodeSeen{crowdedNode(index, 0)});
    const std::size_t total = 1 + kNodes * 16;
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return cutListKeys(fixture.state()).size() == total; }, 20000));

    fixture.strip = new MultiviewStrip(*fixture.viewModel, []() {}, fixture.window.get());
    fixture.strip->show();
    // The first turn shows part of the wall and leaves the rest to the turns after it.
    EXPECT_GE(fixture.strip->tiles().size(), 1u);
    EXPECT_LT(fixture.strip->tiles().size(), total);
    // A wall this large takes many turns on a loaded machine.
    constexpr int kWallMs = 20000;
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return shownKeys(fixture.strip) == cutListKeys(fixture.state()); }, kWallMs));

    // Every node now announces other cameras: the wall shows exactly those, in order, with no
    // tile of a camera that left.
    for (int index = 0; index < kNodes; ++index)
        fixture.send(LocalCameraNodeSeen{crowdedNode(index, 1)});
    ASSERT_TRUE(vlm::test::waitUntil([&]() {
        const std::vector<std::string> keys = cutListKeys(fixture.state());
        return keys.size() == total && keys.back().ends_with("-1") && shownKeys(fixture.strip) == keys;
    }, kWallMs));
    EXPECT_EQ(fixture.strip->tiles().size(), total);
    EXPECT_NE(fixture.strip->tileFor("crowd-0", "cam-0-1"), nullptr);
    EXPECT_EQ(fixture.strip->tileFor("crowd-0", "cam-0-0"), nullptr);
}

}  // namespace
}  // namespace vlm::app::test

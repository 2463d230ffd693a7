#include "views/screens/camera/output/remote_camera_dock.h"

#include "app/widget_input.h"
#include "camera_state_fixture.h"
#include "l10n/app_localizations.h"
#include "views/screens/camera/output/remote_camera_dock_item.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vlm::app {
namespace {

using test::CameraStateFixture;

// The dock as the camera manager drives it: every selection publishes a new state at once,
// and the dock is set from it while the tapped item's handler is still running.
class PublishingDock {
public:
    explicit PublishingDock(LocalCameraVmState state) : state(std::move(state))
    {
        dock.resize(900, 160);
        publish();
        dock.show();
        QApplication::processEvents();
    }

    void publish()
    {
        dock.setValues(
            state, true,
            [this](const std::string& nodeId) {
                calls.push_back("select " + nodeId);
                state.selectedNodeId = nodeId;
                if (onSelectNode)
                    onSelectNode(state);
                publish();
            },
            [this](const std::string& nodeId, const std::string& cameraId) {
                calls.push_back("camera " + nodeId + " " + cameraId);
                if (state.isLocalMainNodeId(nodeId))
                    state.localActiveCameraId = cameraId;
                publish();
            });
    }

    LocalCameraVmState state;
    RemoteCameraDock dock;
    std::vector<std::string> calls;
    // What else the selection changes before the state is published.
    std::function<void(LocalCameraVmState&)> onSelectNode;
};

class RemoteCameraDockTest : public ::testing::Test {
protected:
    void SetUp() override { AppLocalizations::overrideActiveLocale(QLocale(QLocale::English)); }
    void TearDown() override { AppLocalizations::overrideActiveLocale(std::nullopt); }
};

// This device with two cameras, and node A selected, live and on program.
LocalCameraVmState showWithTwoOwnCameras()
{
    CameraStateFixture fixture;
    fixture.addLocalCamera("own-1", "Desk Cam");
    LocalCameraSource snapshot = CameraStateFixture::camera("own-2", "Snap Cam");
    snapshot.streamUrl = "http://127.0.0.1:9/snapshot.jpg";
    fixture.state.localCameras.push_back(snapshot);
    fixture.state.localActiveCameraId = "own-1";
    LocalCameraNode& a = fixture.node("A");
    a.liveEnabled = true;
    fixture.state.selectedNodeId = "A";
    fixture.state.programNodeId = "A";
    fixture.state.programCameraId = "cam-A";
    return fixture.state;
}

TEST_F(RemoteCameraDockTest, AClickThatRebuildsTheDockSelectsTheNodeThenTheClickedCamera)
{
    const struct {
        const char* name;
        std::string nodeId;
        std::string cameraId;
        std::vector<std::string> calls;
        std::string activeOwnCamera;
    } cases[] = {
        {"this device's second camera", "main-id", "own-2", {"select main-id", "camera main-id own-2"}, "own-2"},
        {"this device's active camera only selects", "main-id", "own-1", {"select main-id"}, "own-1"},
        {"a remote node's active camera only selects", "A", "cam-A", {"select A"}, "own-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PublishingDock shown(showWithTwoOwnCameras());
        RemoteCameraDockItem* item = shown.dock.item(c.nodeId, c.cameraId);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->values().canSelect);
        ASSERT_FALSE(item->rect().isEmpty());
        testing::clickWidget(item);
        EXPECT_EQ(shown.calls, c.calls);
        EXPECT_EQ(shown.state.selectedNodeId, c.nodeId);
        EXPECT_EQ(shown.state.localActiveCameraId, c.activeOwnCamera);
        RemoteCameraDockItem* clicked = shown.dock.item(c.nodeId, c.cameraId);
        ASSERT_NE(clicked, nullptr);
        EXPECT_TRUE(clicked->values().isSelected);
    }
}

TEST_F(RemoteCameraDockTest, ASelectionThatDropsTheTappedItemStillPicksItsCamera)
{
    LocalCameraVmState state = showWithTwoOwnCameras();
    LocalCameraNode wide = *state.remoteNodes.find("A");
    wide.id = "W";
    wide.liveEnabled = false;
    wide.cameras = {CameraStateFixture::camera("cam-W1", "Wide 1"), CameraStateFixture::camera("cam-W2", "Wide 2")};
    wide.activeCameraId = "cam-W1";
    state.remoteNodes.upsert(wide);
    PublishingDock shown(state);
    // The node leaves the dock with the same publication (its pairing went meanwhile).
    shown.onSelectNode = [](LocalCameraVmState& next) { next.remoteNodes.findMutable("W")->isPaired = false; };
    RemoteCameraDockItem* item = shown.dock.item("W", "cam-W2");
    ASSERT_NE(item, nullptr);
    ASSERT_FALSE(item->rect().isEmpty());

    testing::clickWidget(item);
    EXPECT_EQ(shown.calls, (std::vector<std::string>{"select W", "camera W cam-W2"}));
    EXPECT_EQ(shown.dock.item("W", "cam-W2"), nullptr);
}

}  // namespace
}  // namespace vlm::app

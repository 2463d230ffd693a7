/*
 * Drives the camera view model against CameraFixture's recording transport. A role change starts
 * or stops the transport, and failed starts retry on a doubling back-off shown as a countdown. A
 * manual retry or a successful start resets that back-off. The log keeps its newest forty lines,
 * and discovery needs a running Main transport. Leaving a role drops that role's pairing state.
 * The last test checks how local camera edits are trimmed, clamped and rejected.
 */
#include "camera_test_support.h"

#include "viewmodels/camera/local_camera_store.h"

#include "support/finish_task.h"
#include "support/wait_until.h"


namespace vlm::app::test {
namespace {

using vlm::test::finish;
using vlm::test::pumpEvents;
using vlm::test::waitUntil;

TEST(LocalCameraTransport, BackOffDelayTable)
{
    // The delay doubles from 1000 ms for each failure; at five failures 1000·2⁵ = 32000 would pass
    // the cap, so it and every later entry is 30000.
    const std::int64_t expected[] = {1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
    for (int failures = 0; failures < 8; ++failures)
        EXPECT_EQ(LocalCameraViewModel::backOffDelayMs(failures), expected[failures]) << failures;
}

TEST(LocalCameraTransport, ARoleChosenBeforeTheLoadRunsRightAfterIt)
{
    CameraFixture fixture;
    fixture.create();
    // The role is set before the load has finished, so the call is queued rather than run against
    // the placeholder state.
    auto task = fixture.viewModel->setRole(LocalCameraRole::main);
    // Queued: the placeholder state is not touched and no socket opens yet.
    EXPECT_FALSE(fixture.state().roleChosenThisLaunch);
    EXPECT_TRUE(fixture.transport.starts.empty());
    // Once the load finishes, the queued role runs and opens exactly one socket under the node id
    // the load produced.
    ASSERT_TRUE(waitUntil([&]() { return fixture.state().isTransportRunning; }));
    EXPECT_EQ(fixture.state().role, LocalCameraRole::main);
    EXPECT_TRUE(fixture.state().roleChosenThisLaunch);
    ASSERT_EQ(fixture.transport.starts.size(), 1u);
    EXPECT_EQ(fixture.transport.startNodeIds.front().toStdString(), fixture.state().localNodeId);
}

TEST(LocalCameraTransport, EachRoleStartsOrStopsTheTransport)
{
    CameraFixture fixture;
    fixture.createLoaded();
    finish(fixture.viewModel->setRole(LocalCameraRole::node));
    EXPECT_EQ(fixture.transport.runningRole, LocalCameraRole::node);
    EXPECT_TRUE(fixture.state().isTransportRunning);
    ASSERT_FALSE(fixture.state().logs.empty());
    EXPECT_EQ(fixture.state().logs.back(), "Camera node advertising on LAN.");
    ASSERT_TRUE(fixture.transport.snapshot.has_value());
    EXPECT_EQ(fixture.transport.snapshot->id, fixture.state().localNodeId);
    // A node advertises on control port 47500 with no pair token, because no controller has paired
    // with it yet.
    EXPECT_EQ(fixture.transport.snapshot->controlPort, 47500);
    EXPECT_FALSE(fixture.transport.snapshot->pairToken.has_value());
    // The local address arrives from the transport after the start, so the test polls for it.
    ASSERT_TRUE(waitUntil([&]() { return fixture.state().localAddress == "10.77.0.1"; }));

    finish(fixture.viewModel->setRole(LocalCameraRole::main));
    EXPECT_EQ(fixture.transport.runningRole, LocalCameraRole::main);
    EXPECT_EQ(fixture.state().logs.back(), "Main controller listening on LAN.");

    const std::size_t startsBefore = fixture.transport.starts.size();
    finish(fixture.viewModel->setRole(LocalCameraRole::off));
    EXPECT_FALSE(fixture.transport.runningRole.has_value());
    EXPECT_FALSE(fixture.state().isTransportRunning);
    // Turning the role off only stops the transport; it starts nothing new.
    EXPECT_EQ(fixture.transport.starts.size(), startsBefore);
    // An address once learnt is kept.
    EXPECT_EQ(fixture.state().localAddress, "10.77.0.1");
}

TEST(LocalCameraTransport, FailedStartsBackOffAndASuccessResetsTheSequence)
{
    CameraFixture fixture;
    fixture.createLoaded();
    // While this is set, every start fails with this message, as a port already in use would.
    fixture.transport.failure = QStringLiteral("Cannot open UDP port 47500: The bound address is already in use");
    // The countdown values shown while waiting (zeros left out: when a wait ends the next
    // start may come before or after the countdown's last step).
    std::vector<std::int64_t> countdown;
    // Each state change records the current countdown value, skipping zeros and repeats of the
    // last value, so the list holds the distinct steps the user would see.
    QObject::connect(fixture.viewModel.get(), &StateNotifierBase::changed, [&]() {
        const std::int64_t value = fixture.state().transportReconnectInMs;
        if (value != 0 && (countdown.empty() || countdown.back() != value))
            countdown.push_back(value);
    });

    finish(fixture.viewModel->setRole(LocalCameraRole::node));
    EXPECT_FALSE(fixture.state().isTransportRunning);
    EXPECT_EQ(fixture.state().lastError, fixture.transport.failure->toStdString());
    // A 6 s limit leaves room for starts at 0, 1 and 3 s.
    ASSERT_TRUE(waitUntil([&]() { return fixture.transport.starts.size() == 3; }, 6000));
    ASSERT_TRUE(waitUntil([&]() { return fixture.state().transportReconnectInMs == 4000; }, 1000));
    // Starts at 0, 1 and 3 s; the countdown shows each wait and steps down each second.
    const auto& attempts = fixture.transport.startTimesMs;
    EXPECT_NEAR(attempts[1] - attempts[0], 1000, 300);
    EXPECT_NEAR(attempts[2] - attempts[1], 2000, 300);
    // The values are the 1 s wait after the first failure, then the 2 s wait after the second
    // failure stepping down to 1000 a second later, then the 4 s wait after the third failure.
    const std::vector<std::int64_t> expected = {1000, 2000, 1000, 4000};
    EXPECT_EQ(countdown, expected);
    // Each failed start logs its error once, so three starts give three lines.
    const auto failures = timesLogged(fixture.state().logs, fixture.transport.failure->toStdString());
    EXPECT_EQ(failures, 3);

    // The user's retry starts at once, and the pending restart never runs.
    fixture.transport.failure.reset();
    finish(fixture.viewModel->retryTransport());
    EXPECT_TRUE(fixture.state().isTransportRunning);
    EXPECT_FALSE(fixture.state().lastError.has_value());
    EXPECT_EQ(fixture.state().transportReconnectInMs, 0);
    // 4.5 s passes the point where the 4 s restart would have fired; the count of four is the
    // three failed starts plus the retry.
    pumpEvents(4500);
    EXPECT_EQ(fixture.transport.starts.size(), 4u);

    // After a success, the next failure waits 1 s again.
    fixture.transport.failure = QStringLiteral("again");
    // The running transport reports an error; the last start succeeded, so the back-off begins
    // again at 1000 ms. The failure is set so that the coming restart would fail too.
    fixture.transport.stream.publish(LocalCameraTransportError{QStringLiteral("socket closed")});
    EXPECT_FALSE(fixture.state().isTransportRunning);
    EXPECT_EQ(fixture.state().transportReconnectInMs, 1000);
    EXPECT_EQ(fixture.state().logs.back(), "socket closed");
}

TEST(LocalCameraTransport, TheLogKeepsTheNewestFortyLines)
{
    CameraFixture fixture;
    fixture.createLoaded();
    for (int line = 1; line <= 41; ++line)
        fixture.transport.stream.publish(LocalCameraSweepDiagnostic{QString("line %1").arg(line)});
    const auto& logs = fixture.state().logs;
    ASSERT_EQ(logs.size(), 40u);
    EXPECT_EQ(logs.front(), "line 2");
    EXPECT_EQ(logs.back(), "line 41");
}

TEST(LocalCameraTransport, DiscoveryIsAMainsAndNeedsTheTransport)
{
    CameraFixture fixture;
    fixture.createLoaded();
    // Before any role is chosen, a refresh sends no ping and logs nothing.
    finish(fixture.viewModel->refreshDiscovery());
    EXPECT_EQ(fixture.transport.discoveries, 0);
    EXPECT_TRUE(fixture.state().logs.empty());

    // With the Main role but a transport that failed to start, the refresh is refused with a log
    // line instead of a ping.
    fixture.transport.failure = QStringLiteral("no port");
    finish(fixture.viewModel->setRole(LocalCameraRole::main));
    finish(fixture.viewModel->refreshDiscovery());
    EXPECT_EQ(fixture.state().logs.back(), "Cannot refresh discovery: transport is offline.");

    fixture.transport.failure.reset();
    finish(fixture.viewModel->retryTransport());
    finish(fixture.viewModel->refreshDiscovery());
    EXPECT_EQ(fixture.transport.discoveries, 1);
    EXPECT_EQ(fixture.state().logs.back(), "Discovery ping sent.");
}

TEST(LocalCameraTransport, SwitchingAwayFromMainForgetsTheNodesAndTheSavedList)
{
    CameraFixture fixture;
    fixture.createLoaded();
    finish(fixture.viewModel->setRole(LocalCameraRole::main));
    LocalCameraNode paired = heardNode("node-b");
    paired.pairToken = "T-1";
    RemoteNodeMap nodes;
    nodes.upsert(paired);
    // Node B is put in as paired by setting the state directly; node C is only heard and stays
    // unpaired. Selecting node B then leads to the node list being saved.
    fixture.viewModel->setState(fixture.state().copyWith({.remoteNodes = nodes}));
    fixture.hello(heardNode("node-c"));
    fixture.viewModel->selectRemoteNode("node-b");
    // The list is written to preferences later, not at once, so the test polls for it.
    ASSERT_TRUE(waitUntil([&]() { return fixture.preferences.contains(LocalCameraStore::kRemoteNodes); }));

    finish(fixture.viewModel->setRole(LocalCameraRole::node));
    EXPECT_TRUE(fixture.state().remoteNodes.empty());
    EXPECT_FALSE(fixture.state().selectedNodeId.has_value());
    // Switching to the node role empties the list in memory and also deletes the saved copy.
    ASSERT_TRUE(waitUntil([&]() { return !fixture.preferences.contains(LocalCameraStore::kRemoteNodes); }));
    finish(fixture.viewModel->setRole(LocalCameraRole::main));
    EXPECT_TRUE(fixture.state().remoteNodes.empty());
    // Back on Main, nothing is restored and the selection falls back to the Main's own local node.
    EXPECT_EQ(fixture.state().selectedNodeId, fixture.state().localNodeId);
}

TEST(LocalCameraTransport, MainRoleForgetsARestoredControllerAndMutesTheMicrophone)
{
    MemoryPreferences seeded;
    // The preferences are seeded as a node that is paired with controller "main-a", so the load
    // restores that pairing.
    seeded.setString(LocalCameraStore::kRole, "node");
    seeded.setString(LocalCameraStore::kPairedControllerId, "main-a");
    seeded.setString(LocalCameraStore::kPairedControllerToken, "T-1");
    CameraFixture fixture(&seeded);
    fixture.createLoaded();
    EXPECT_EQ(fixture.state().logs.back(), "Restored pairing with main controller.");
    fixture.viewModel->setState(fixture.state().copyWith({.localMicEnabled = true}));

    // Becoming Main clears the controller pairing and turns preview off. It mutes the microphone
    // through the callback, which is called exactly once with false.
    finish(fixture.viewModel->setRole(LocalCameraRole::main));
    EXPECT_FALSE(fixture.state().pairedControllerId.has_value());
    EXPECT_FALSE(fixture.state().localPreviewEnabled);
    EXPECT_FALSE(fixture.state().localMicEnabled);
    EXPECT_EQ(fixture.micCalls, std::vector<bool>{false});
    const auto& logs = fixture.state().logs;
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Main controller pairing context cleared."), logs.end());
    ASSERT_TRUE(waitUntil([&]() { return !seeded.contains(LocalCameraStore::kPairedControllerToken); }));
}

TEST(LocalCameraTransport, LocalCameraEditsTable)
{
    CameraFixture fixture;
    fixture.createLoaded();
    auto& viewModel = *fixture.viewModel;
    const std::string firstId = fixture.state().localCameras.front().id;

    // The name and URL are trimmed, a blank resolution becomes "1080p" and fps 0 is raised to 1.
    viewModel.addOrUpdateLocalCamera({.name = "  Wide  ", .kind = LocalCameraSourceKind::externalStream,
                                      .streamUrl = " rtsp://10.0.0.5/s ", .resolution = " ", .fps = 0, .id = "w"});
    // A device camera keeps no stream URL, its device id is trimmed and fps 240 is capped at 120.
    viewModel.addOrUpdateLocalCamera({.name = "Fast", .kind = LocalCameraSourceKind::deviceCamera,
                                      .streamUrl = "http://x/", .deviceId = " front ", .fps = 240, .id = "f"});
    // A name that is blank once trimmed is rejected, so three cameras remain.
    viewModel.addOrUpdateLocalCamera({.name = "   ", .kind = LocalCameraSourceKind::deviceCamera, .id = "blank"});
    const auto& cameras = fixture.state().localCameras;
    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_EQ(cameras[1].name, "Wide");
    EXPECT_EQ(cameras[1].streamUrl, "rtsp://10.0.0.5/s");
    EXPECT_EQ(cameras[1].resolution, "1080p");
    EXPECT_EQ(cameras[1].fps, 1);
    EXPECT_EQ(cameras[2].streamUrl, "");
    EXPECT_EQ(cameras[2].deviceId, "front");
    EXPECT_EQ(cameras[2].fps, 120);
    // Adding cameras leaves the active camera unchanged.
    EXPECT_EQ(fixture.state().localActiveCameraId, firstId);

    // Reusing the id "w" updates that camera in place rather than adding another.
    viewModel.addOrUpdateLocalCamera({.name = "Wider", .kind = LocalCameraSourceKind::externalStream,
                                      .streamUrl = "rtsp://10.0.0.6/s", .fps = 30, .id = "w"});
    EXPECT_EQ(fixture.state().localCameras[1].name, "Wider");
    // An unknown id is ignored.
    viewModel.selectLocalCamera("nope");
    EXPECT_EQ(fixture.state().localActiveCameraId, firstId);
    viewModel.selectLocalCamera("f");
    EXPECT_EQ(fixture.state().localActiveCameraId, "f");

    fixture.viewModel->setState(fixture.state().copyWith({.localPreviewEnabled = true, .localLiveEnabled = true}));
    // Removing the active camera falls back to the first camera, and live stays on while a camera
    // remains.
    viewModel.removeLocalCamera("f");
    EXPECT_EQ(fixture.state().localActiveCameraId, firstId);
    EXPECT_TRUE(fixture.state().localLiveEnabled);
    // Once every camera is gone, there is no active camera and preview and live are both turned
    // off.
    viewModel.removeLocalCamera(firstId);
    viewModel.removeLocalCamera("w");
    EXPECT_TRUE(fixture.state().localCameras.empty());
    EXPECT_FALSE(fixture.state().localActiveCameraId.has_value());
    EXPECT_FALSE(fixture.state().localPreviewEnabled);
    EXPECT_FALSE(fixture.state().localLiveEnabled);
}

}  // namespace
}  // namespace vlm::app::test

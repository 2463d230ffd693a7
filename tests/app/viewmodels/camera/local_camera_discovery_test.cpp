/*
 * Tests how a Main view model discovers, ages and keeps remote nodes, through MainFixture, which
 * loads the view model and switches it to the main role. Hellos enter through the recording
 * transport's stream, time moves by changing the fixture's clocks, and tick lets the periodic work
 * run. The tests cover liveness limits on the monotonic clock, selection fallback and pinging.
 * They also cover how hellos treat tokens, name cleaning, limits on saves and publications, the
 * connectivity flags and disposal.
 */
#include "camera_test_support.h"

#include "viewmodels/camera/local_camera_store.h"

#include "support/finish_task.h"
#include "support/wait_until.h"

#include <QUuid>

namespace vlm::app::test {
namespace {

using vlm::test::finish;
using vlm::test::pumpEvents;
using vlm::test::waitUntil;

// A Main with its transport running and the nodes it has heard.
struct MainFixture : CameraFixture {
    // finish runs setRole to completion, so every test starts with the transport already started
    // as Main.
    explicit MainFixture(Preferences* store = nullptr) : CameraFixture(store)
    {
        createLoaded();
        finish(viewModel->setRole(LocalCameraRole::main));
    }

    // Null when remoteNodes holds no node with this id.
    const LocalCameraNode* node(const std::string& id) const { return state().remoteNodes.find(id); }
};

TEST(LocalCameraDiscovery, AHelloAddsTheNodeAgedOnThisDevicesClock)
{
    MainFixture fixture;
    LocalCameraNode heard = heardNode("node-b");
    heard.lastSeenMs = 42;
    fixture.hello(heard);
    const LocalCameraNode* node = fixture.node("node-b");
    ASSERT_NE(node, nullptr);
    // The hello's own lastSeenMs of 42 is replaced by this device's monotonic time.
    EXPECT_EQ(node->lastSeenMs, fixture.monotonicMs);
    EXPECT_EQ(node->address, "10.77.0.2");
    EXPECT_FALSE(node->isPaired);
    // The Main keeps its own node selected.
    EXPECT_EQ(fixture.state().selectedNodeId, fixture.state().localNodeId);

    // Its own hello and hellos heard in another role are ignored.
    fixture.hello(heardNode(fixture.state().localNodeId));
    EXPECT_EQ(fixture.state().remoteNodes.size(), 1u);
    // In the node role the list stays empty even after a hello from another node.
    finish(fixture.viewModel->setRole(LocalCameraRole::node));
    fixture.hello(heardNode("node-c"));
    EXPECT_TRUE(fixture.state().remoteNodes.empty());
}

// An unpaired node is dropped once it is more than 30,000 ms old. A paired node is kept past that
// but counts as lost: it loses selection, program and its live and preview flags, keeps its token,
// and is saved.
TEST(LocalCameraDiscovery, LivenessTable)
{
    const struct {
        const char* name;
        bool hasToken;
        std::int64_t ageMs;
        bool staysKnown;
    } cases[] = {
        {"unpaired, heard 30.000 s ago", false, 30000, true},
        {"unpaired, heard 30.001 s ago", false, 30001, false},
        {"paired, heard 31 s ago", true, 31000, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        MemoryPreferences seeded;
        MainFixture fixture(&seeded);
        LocalCameraNode node = heardNode("node-b");
        node.pairToken = row.hasToken ? std::optional<std::string>("T-1") : std::nullopt;
        node.liveEnabled = true;
        node.previewEnabled = true;
        // The age is measured back from the current monotonic time, so the tick sees the node
        // exactly ageMs old.
        node.lastSeenMs = fixture.monotonicMs - row.ageMs;
        RemoteNodeMap nodes;
        nodes.upsert(node);
        fixture.viewModel->setState(fixture.state().copyWith(
            {.remoteNodes = nodes, .selectedNodeId = std::string("node-b"), .programNodeId = std::string("node-b"),
             .programCameraId = std::string("node-b-cam")}));
        fixture.tick();

        const LocalCameraNode* kept = fixture.node("node-b");
        EXPECT_EQ(kept != nullptr, row.staysKnown);
        // A lost node is neither selected nor on program, known or not.
        const bool isLost = row.ageMs > 30000;
        EXPECT_EQ(fixture.state().programNodeId.has_value(), !isLost);
        EXPECT_EQ(fixture.state().selectedNodeId == std::optional<std::string>("node-b"), !isLost);
        if (kept && isLost) {
            EXPECT_FALSE(kept->liveEnabled);
            EXPECT_FALSE(kept->previewEnabled);
            EXPECT_EQ(kept->pairToken, "T-1");
            // The lost paired node's change is written under kRemoteNodes; waitUntil allows for
            // the save running later.
            ASSERT_TRUE(waitUntil([&]() { return seeded.contains(LocalCameraStore::kRemoteNodes); }));
        }
    }
}

// Node B is heard at t and C at t+20,000. At t+30,001 B is 30,001 ms old and dropped, so the
// selection moves to C. After another 30,001 ms C goes too, and nothing is selected.
TEST(LocalCameraDiscovery, TheSelectionMovesToTheFirstNodeNotLost)
{
    MainFixture fixture;
    // Removing the local camera and clearing the selection lets the first heard node take the
    // selection.
    fixture.viewModel->removeLocalCamera(fixture.state().localCameras.front().id);
    fixture.viewModel->setState(fixture.state().copyWith({.selectedNodeId = std::optional<std::string>()}));
    fixture.hello(heardNode("node-b", "10.77.0.2"));
    EXPECT_EQ(fixture.state().selectedNodeId, "node-b");
    fixture.monotonicMs += 20000;
    fixture.hello(heardNode("node-c", "10.77.0.3"));
    EXPECT_EQ(fixture.state().selectedNodeId, "node-b");
    fixture.monotonicMs += 10001;
    fixture.tick();
    EXPECT_EQ(fixture.node("node-b"), nullptr);
    EXPECT_EQ(fixture.state().selectedNodeId, "node-c");
    fixture.monotonicMs += 30001;
    fixture.tick();
    EXPECT_TRUE(fixture.state().remoteNodes.empty());
    EXPECT_FALSE(fixture.state().selectedNodeId.has_value());
}

// Hour-long jumps of the wall clock in both directions keep the node.
TEST(LocalCameraDiscovery, AWallClockJumpDoesNotAgeNodes)
{
    MainFixture fixture;
    fixture.hello(heardNode("node-b"));
    fixture.wallMs += 3'600'000;
    fixture.tick();
    EXPECT_NE(fixture.node("node-b"), nullptr);
    fixture.wallMs -= 7'200'000;
    fixture.tick();
    EXPECT_NE(fixture.node("node-b"), nullptr);
    // The clock the ages follow is the monotonic one.
    fixture.monotonicMs += 30001;
    fixture.tick();
    EXPECT_EQ(fixture.node("node-b"), nullptr);
}

TEST(LocalCameraDiscovery, TheTickPingsKnownNodesWithAnAddress)
{
    MainFixture fixture;
    fixture.hello(heardNode("node-b", "10.77.0.2"));
    fixture.hello(heardNode("node-c", "not-an-address"));
    // Clearing after the hellos leaves only the pings the tick sends.
    fixture.transport.pings.clear();
    fixture.tick();
    ASSERT_FALSE(fixture.transport.pings.empty());
    for (const QString& ping : fixture.transport.pings)
        EXPECT_EQ(ping, "10.77.0.2:47500");
}

TEST(LocalCameraDiscovery, AHelloNeverCarriesOrMovesAPairedNodesToken)
{
    MemoryPreferences seeded;
    MainFixture fixture(&seeded);
    const std::string mainId = fixture.state().localNodeId;

    // A token that arrives with a hello is not taken.
    LocalCameraNode planted = heardNode("node-b", "10.77.0.2");
    planted.pairToken = "planted";
    planted.pairedControllerId = mainId;
    fixture.hello(planted);
    EXPECT_FALSE(fixture.node("node-b")->pairToken.has_value());
    EXPECT_FALSE(fixture.node("node-b")->isPaired);

    // Gives the stored node-b a token directly in state, as if pairing had completed.
    LocalCameraNode paired = *fixture.node("node-b");
    paired.pairToken = "T-1";
    RemoteNodeMap nodes;
    nodes.upsert(paired);
    fixture.viewModel->setState(fixture.state().copyWith({.remoteNodes = nodes}));

    // The same id from another address: not the paired node speaking.
    LocalCameraNode spoofed = heardNode("node-b", "10.77.0.66");
    spoofed.name = "evil";
    spoofed.pairedControllerId = mainId;
    // Five seconds pass, so an unchanged lastSeenMs proves this hello was not applied at all.
    fixture.monotonicMs += 5000;
    fixture.hello(spoofed);
    EXPECT_EQ(fixture.node("node-b")->address, "10.77.0.2");
    EXPECT_EQ(fixture.node("node-b")->name, "node-b desk");
    EXPECT_EQ(fixture.node("node-b")->lastSeenMs, fixture.monotonicMs - 5000);

    // From its own address, naming this Main or no controller: paired with the stored token.
    LocalCameraNode silent = heardNode("node-b", "10.77.0.2");
    fixture.hello(silent);
    EXPECT_TRUE(fixture.node("node-b")->isPaired);
    EXPECT_EQ(fixture.node("node-b")->pairToken, "T-1");
    EXPECT_EQ(fixture.node("node-b")->pairedControllerId, mainId);

    // Naming another controller: a hello carries no token, so this Main's pairing stays.
    LocalCameraNode moved = heardNode("node-b", "10.77.0.2");
    moved.pairedControllerId = "other-main";
    fixture.hello(moved);
    EXPECT_TRUE(fixture.node("node-b")->isPaired);
    EXPECT_EQ(fixture.node("node-b")->pairToken, "T-1");
    EXPECT_EQ(fixture.node("node-b")->pairedControllerId, mainId);
    EXPECT_TRUE(fixture.transport.pairRequests.empty());
}

TEST(LocalCameraDiscovery, NamesFromTheNetworkArePlainTextCutAt64Characters)
{
    MainFixture fixture;
    LocalCameraNode node = heardNode("node-b");
    node.name = "<b>" + std::string(100, 'x');
    node.cameras.front().name = std::string(65, 'z');
    fixture.hello(node);
    const LocalCameraNode* kept = fixture.node("node-b");
    // Markup stays as literal text and the cut counts it: 3 characters of <b> plus 61 x make 64,
    // and the camera's 65 z become 64.
    EXPECT_EQ(kept->name, "<b>" + std::string(61, 'x'));
    EXPECT_EQ(kept->cameras.front().name, std::string(64, 'z'));
}

TEST(LocalCameraDiscovery, HellosThatChangeNothingSavedDoNotRewriteThePreferences)
{
    CountingPreferences counted;
    LocalCameraNode paired = heardNode("paired-node", "10.77.0.9");
    paired.pairToken = "T-1";
    // The paired node is seeded in the store before the fixture loads, so it is known with its
    // token from the start.
    counted.setString(LocalCameraStore::kRemoteNodes,
                      QString::fromStdString(nlohmann::ordered_json::array({paired.toJson()}).dump()));
    MainFixture fixture(&counted);
    // Its first hello tells that its pairing with this Main stands, which is saved.
    fixture.hello(heardNode("paired-node", "10.77.0.9"));
    // Lets the save after the first hello finish before the write counts are taken.
    pumpEvents(400);
    const auto writesBefore = counted.writes;
    // Twenty rounds 2,000 ms apart refresh both nodes' ages in state without a single write.
    for (int i = 0; i < 20; ++i) {
        fixture.monotonicMs += 2000;
        fixture.hello(heardNode("paired-node", "10.77.0.9"));
        fixture.hello(heardNode("node-b"));
        pumpEvents(20);
    }
    pumpEvents(400);
    EXPECT_EQ(counted.writes, writesBefore);
    EXPECT_EQ(fixture.node("paired-node")->lastSeenMs, fixture.monotonicMs);
    EXPECT_EQ(fixture.node("node-b")->lastSeenMs, fixture.monotonicMs);
    // A node this Main holds no token for is never saved.
    EXPECT_FALSE(counted.getString(LocalCameraStore::kRemoteNodes).contains(QStringLiteral("node-b")));
}

TEST(LocalCameraDiscovery, APairedNodesHelloThatOnlySaysItIsThereRedrawsAtMostOnceASecond)
{
    MainFixture fixture;
    LocalCameraNode paired = heardNode("paired-node", "10.77.0.9");
    paired.pairToken = "T-1";
    RemoteNodeMap nodes;
    nodes.upsert(paired);
    fixture.viewModel->setState(fixture.state().copyWith({.remoteNodes = nodes}));
    const std::int64_t start = fixture.monotonicMs;
    int publications = 0;
    QObject::connect(fixture.viewModel.get(), &StateNotifierBase::changed, [&]() { ++publications; });
    // Hellos arrive at start+20 through start+2,000. The first refreshes the record, and the next
    // refresh comes 1,000 ms later at start+1,020. A third would fall at start+2,020, after the
    // last hello, which gives two publications.
    for (int i = 1; i <= 100; ++i) {
        fixture.monotonicMs = start + i * 20;
        fixture.hello(heardNode("paired-node", "10.77.0.9"));
    }
    // Two seconds of hellos fifty a second: the record is refreshed twice, and its age is never
    // a second behind.
    EXPECT_EQ(publications, 2);
    EXPECT_EQ(fixture.node("paired-node")->lastSeenMs, start + 1020);
    EXPECT_TRUE(fixture.node("paired-node")->isPaired);
}

TEST(LocalCameraDiscovery, RandomHellosKeepTheUnpairedNodesBounded)
{
    CountingPreferences counted;
    MainFixture fixture(&counted);
    LocalCameraNode paired = heardNode("paired-node", "10.77.0.9");
    paired.pairToken = "T-1";
    RemoteNodeMap nodes;
    nodes.upsert(paired);
    fixture.viewModel->setState(fixture.state().copyWith({.remoteNodes = nodes}));
    pumpEvents(400);
    const int writesBefore = counted.writes[LocalCameraStore::kRemoteNodes];
    int publications = 0;
    QObject::connect(fixture.viewModel.get(), &StateNotifierBase::changed, [&]() { ++publications; });

    std::string lastId;
    // 10,000 fresh ids arrive one per monotonic millisecond, so the unpaired cap, not ageing, must
    // bound the list.
    for (int i = 0; i < 10000; ++i) {
        lastId = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        fixture.monotonicMs += 1;
        fixture.hello(heardNode(lastId, "10.77.0.3"));
    }
    // The state changed while the pacer gave turns (a burst, then one per spacing of the clock),
    // and once more when the held hellos were applied together.
    EXPECT_LE(publications, HelloPacer::kBurst + int(10000 / HelloPacer::kSpacingMs));
    // Waiting two spacings lets the held hellos apply, which may add one more publication.
    pumpEvents(2 * HelloPacer::kSpacingMs);
    EXPECT_LE(publications, HelloPacer::kBurst + int(10000 / HelloPacer::kSpacingMs) + 1);
    EXPECT_EQ(fixture.state().remoteNodes.size(), LocalCameraViewModel::kUnpairedNodeLimit + 1);
    EXPECT_NE(fixture.node("paired-node"), nullptr);
    EXPECT_NE(fixture.node(lastId), nullptr);
    pumpEvents(500);
    EXPECT_EQ(counted.writes[LocalCameraStore::kRemoteNodes] - writesBefore, 0);
}

TEST(LocalCameraDiscovery, TheConnectivityFlags)
{
    MainFixture fixture;
    fixture.tick();
    EXPECT_FALSE(fixture.state().connectivityHintVisible);
    // After 12,000 ms with no node heard, the connectivity hint shows; a hello then hides it.
    fixture.monotonicMs += 12000;
    fixture.tick();
    EXPECT_TRUE(fixture.state().connectivityHintVisible);
    fixture.hello(heardNode("node-b"));
    fixture.tick();
    EXPECT_FALSE(fixture.state().connectivityHintVisible);

    finish(fixture.viewModel->setRole(LocalCameraRole::node));
    // In the node role, a controller seen without pairing sets controllerSeenUnpaired, which
    // clears once 10,000 ms pass.
    fixture.transport.stream.publish(LocalCameraControllerSeen{QStringLiteral("some-main"), {}, QStringLiteral("10.77.0.9"), 47500});
    fixture.tick();
    EXPECT_TRUE(fixture.state().controllerSeenUnpaired);
    fixture.monotonicMs += 10000;
    fixture.tick();
    EXPECT_FALSE(fixture.state().controllerSeenUnpaired);
}

TEST(LocalCameraDiscovery, DisposeStopsTheTransportAndPublishesNothingMore)
{
    MainFixture fixture;
    const int stopsBefore = fixture.transport.stops;
    int changes = 0;
    QObject::connect(fixture.viewModel.get(), &StateNotifierBase::changed, [&]() { ++changes; });
    fixture.viewModel->dispose();
    // A second dispose does not stop the transport again, and the later hello and tick publish
    // nothing.
    fixture.viewModel->dispose();
    EXPECT_EQ(fixture.transport.stops, stopsBefore + 1);
    fixture.hello(heardNode("node-b"));
    fixture.monotonicMs += 60000;
    fixture.tick();
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace vlm::app::test

/*
 * Floods a Main that runs the real LAN service on a loopback port with 2,000 hello datagrams of
 * the largest size under 64 ids, and checks that the cost stays bounded. Each flood node keeps
 * kMaxNodeCameras cameras and stays unpaired, and the paired node loaded from preferences
 * survives. Publications follow the hello pacer's turns, and resident memory grows by less than 30
 * MiB. After flushSaves the stored node list holds no flood node.
 */
#include "camera_test_support.h"

#include "models/camera/camera_text.h"

#include "services/lan/lan_datagram.h"
#include "services/lan/lan_messages.h"
#include "services/lan/local_camera_lan_service.h"
#include "viewmodels/camera/local_camera_store.h"

#include "support/finish_task.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QFile>
#include <QUdpSocket>

#include <algorithm>

namespace vlm::app::test {
namespace {

using vlm::test::finish;
using vlm::test::pumpEvents;
using vlm::test::waitUntil;
using Json = nlohmann::ordered_json;

// Binds port 0 so the system chooses a free port, and returns that port; the probe socket closes
// on return.
quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress);
    return probe.localPort();
}

// Reads the VmRSS figure, in KiB, from /proc/self/status, and returns 0 when the file cannot be
// opened or has no such line.
std::int64_t residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return 0;
}

// The largest hello the service reads: one node listing as many cameras as fit in a datagram.
QByteArray largestHello(int idNumber, int variant)
{
    // variant changes the name and the camera ids, so the two hellos for one id differ.
    Json node = {{"id", "flood-" + std::to_string(idNumber)},
                 {"name", std::string(60, 'N') + std::to_string(variant)},
                 {"controlPort", 47500},
                 {"cameras", Json::array()}};
    Json message = LanDatagram::envelope("hello");
    message["node"] = node;
    // The size is estimated by adding each camera's compact JSON plus one separator byte to the
    // encoded message. Cameras stop just before the total would pass the smaller of the two
    // datagram limits.
    const qsizetype limit = std::min(LanDatagram::kMaxBytes, LanDatagram::kMaxSendBytes);
    qsizetype size = LanDatagram::encode(message).size();
    for (int index = 0;; ++index) {
        Json camera = {{"id", "cam-" + std::to_string(index) + "-" + std::to_string(variant)},
                       {"name", std::string(48, 'c')},
                       {"streamUrl", "rtsp://10.77.0.9/" + std::string(40, 's')},
                       {"resolution", "1080p"},
                       {"fps", 30},
                       {"kind", "externalStream"},
                       {"deviceId", ""}};
        size += qsizetype(camera.dump().size()) + 1;
        if (size > limit)
            break;
        node["cameras"].push_back(std::move(camera));
    }
    message["node"] = node;
    return LanDatagram::encode(message);
}

// A Main on the real LAN service on loopback, with one paired node saved from before.
struct FloodedMain {
    // Node id, role and a paired node are written before the view model is built, so it loads them
    // as saved state.
    FloodedMain()
    {
        LocalCameraNode paired = heardNode("paired-node", "127.0.0.1");
        paired.pairToken = "T-paired";
        paired.pairedControllerId = "main-id";
        preferences.setString(LocalCameraStore::kNodeId, "main-id");
        preferences.setString(LocalCameraStore::kRole, "main");
        preferences.setString(LocalCameraStore::kRemoteNodes,
                              QString::fromStdString(Json::array({paired.toJson()}).dump()));
        viewModel = std::make_unique<LocalCameraViewModel>(service, [](bool) {}, preferences);
        QObject::connect(viewModel.get(), &StateNotifierBase::changed, [this]() { ++publications; });
    }

    // port is declared before service, so it is set when service is built from it.
    const quint16 port = freePort();
    // The service listens on the probed port with an interface lister that returns no LanInterface
    // entries.
    LocalCameraLanService service{{port, {}, []() { return std::vector<LanInterface>{}; }}};
    MemoryPreferences preferences;
    std::unique_ptr<LocalCameraViewModel> viewModel;
    int publications = 0;
};

TEST(LocalCameraHelloFlood, LargestHellosUnderManyIdsCostABoundedAmount)
{
    FloodedMain main;
    ASSERT_TRUE(waitUntil([&]() { return main.viewModel->isLoaded(); }));
    finish(main.viewModel->setRole(LocalCameraRole::main));
    ASSERT_TRUE(waitUntil([&]() { return main.viewModel->state().isTransportRunning; }))
        << "the Main's LAN service did not start on port " << main.port << ": "
        << testing::PrintToString(main.viewModel->state().logs);
    constexpr int kIds = 64;
    std::vector<QByteArray> hellos;
    for (int variant = 0; variant < 2; ++variant) {
        for (int id = 0; id < kIds; ++id)
            hellos.push_back(largestHello(id, variant));
    }
    // Confirms the datagrams are really large: over 60 KiB, within the send limit, and listing
    // more than 250 cameras.
    ASSERT_GT(hellos.front().size(), 60 * 1024);
    ASSERT_LE(hellos.front().size(), LanDatagram::kMaxSendBytes);
    ASSERT_GT(Json::parse(hellos.front().toStdString())["node"]["cameras"].size(), 250u);

    QUdpSocket neighbour;
    ASSERT_TRUE(neighbour.bind(QHostAddress::LocalHost, 0));
    pumpEvents(300);
    const std::int64_t residentBefore = residentKiB();
    main.publications = 0;
    // 2,000 datagrams of 64 KiB under 64 ids as fast as the Main takes them: the event loop runs
    // after each, as the kernel keeps only a few such datagrams waiting.
    QElapsedTimer flood;
    flood.start();
    for (int sent = 0; sent < 2000; ++sent) {
        // Sends cycle through the 128 prepared datagrams, so each id receives both variants over
        // and over.
        neighbour.writeDatagram(hellos[std::size_t(sent) % hellos.size()], QHostAddress::LocalHost, main.port);
        QCoreApplication::processEvents();
    }
    const std::int64_t floodMs = flood.elapsed();
    // Gives held hellos time to apply before the state is read.
    pumpEvents(600);

    const LocalCameraVmState& state = main.viewModel->state();
    // Every id is known, each with no more cameras than a node may list, and the paired node is kept.
    std::size_t floodIds = 0;
    for (const LocalCameraNode& node : state.remoteNodes) {
        if (node.id.rfind("flood-", 0) == 0) {
            ++floodIds;
            EXPECT_EQ(node.cameras.size(), kMaxNodeCameras) << node.id;
            EXPECT_FALSE(node.isPaired);
        }
    }
    EXPECT_EQ(floodIds, std::size_t(kIds));
    ASSERT_NE(state.remoteNodes.find("paired-node"), nullptr);
    EXPECT_EQ(*state.remoteNodes.find("paired-node")->pairToken, "T-paired");

    // The state changed a few times a second, not once a datagram.
    const double seconds = double(floodMs + 600) / 1000.0;
    EXPECT_LE(main.publications, HelloPacer::kBurst + int(seconds * 2 * 1000 / HelloPacer::kSpacingMs) + 8)
        << main.publications << " publications in " << seconds << " s";
    EXPECT_LT(residentKiB() - residentBefore, 30 * 1024);

    // Nothing of the flood is saved.
    main.viewModel->flushSaves();
    const QString saved = main.preferences.getString(LocalCameraStore::kRemoteNodes);
    EXPECT_FALSE(saved.contains(QStringLiteral("flood-")));
    EXPECT_TRUE(saved.contains(QStringLiteral("paired-node")));
    EXPECT_LT(saved.size(), 64 * 1024);
}

}  // namespace
}  // namespace vlm::app::test

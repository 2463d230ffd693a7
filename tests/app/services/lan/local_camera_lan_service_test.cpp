/*
 * Drives LocalCameraLanService over real UDP sockets on loopback. A fixture starts the service on
 * a free port with a clock the test moves by hand, and scripted peers send encoded LanMessages and
 * read back what the service answers. The tests cover exclusive port binding, rate limits on
 * answers keyed to the fixture clock, reading a burst across event-loop turns, sends to unusable
 * addresses, reporting failed sends, and stopping and starting again. Events the service publishes
 * are gathered in the fixture through a subscription it keeps.
 */
#include "services/lan/lan_datagram.h"
#include "services/lan/lan_messages.h"
#include "services/lan/local_camera_lan_service.h"

#include "support/finish_task.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <set>

namespace vlm::app {
namespace {

using test::finish;
using test::pumpEvents;
using test::waitUntil;

// Binding port 0 lets the system pick an unused port. The probe is closed on return, so the port
// is free again for the service to bind.
quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress);
    return probe.localPort();
}

// A service on a free loopback-reachable port with a clock the test moves, sweeping nothing.
struct ServiceFixture {
    quint16 port = freePort();
    // Milliseconds as the service reads them through the clock lambda. Tests add to it to step
    // across rate-limit windows without sleeping.
    qint64 now = 100000;
    // Declared after port and now, because members initialise in declaration order. The clock
    // lambda reads now through this, so later changes to now are seen by the service.
    LocalCameraLanService service{{port, [this]() { return now; }, []() { return std::vector<LanInterface>{}; }}};
    std::vector<LocalCameraLanEvent> events;
    // Declared last, so it is destroyed first, before the events vector its callback pushes into
    // and before the service.
    EventSubscription subscription =
        service.events().subscribe([this](const LocalCameraLanEvent& event) { events.push_back(event); });
};

// A scripted peer on loopback.
struct Peer {
    explicit Peer(const char* address = "127.0.0.1") { socket.bind(QHostAddress(address), 0); }

    void send(const nlohmann::ordered_json& message, quint16 port)
    {
        socket.writeDatagram(LanDatagram::encode(message), QHostAddress::LocalHost, port);
    }

    std::vector<nlohmann::ordered_json> received(int waitMs)
    {
        // Runs the event loop for waitMs first so answers have time to arrive. Datagrams that fail
        // to decode are dropped rather than counted.
        pumpEvents(waitMs);
        std::vector<nlohmann::ordered_json> messages;
        while (socket.hasPendingDatagrams()) {
            if (auto message = LanDatagram::decode(socket.receiveDatagram().data()))
                messages.push_back(*message);
        }
        return messages;
    }

    QUdpSocket socket;
};

// Parses the node as one arriving over the network would be parsed, with the given address as its
// source. Each call passes an id, a name and a control port, 47500 unless given.
LocalCameraNode peerNode(const char* id, const QString& address = "127.0.0.1", int port = 47500)
{
    auto result = *LocalCameraNode::fromNetworkJson({{"id", id}, {"name", "Cam"}, {"controlPort", port}},
                                                     address.toStdString(), 0);
    return result;
}

TEST(LocalCameraLanService, ASecondInstanceOnOnePortFailsInsteadOfSharingIt)
{
    ServiceFixture first;
    ASSERT_EQ(finish(first.service.start("m1", LocalCameraRole::main, std::nullopt)), std::nullopt);

    LocalCameraLanService second({first.port, {}, []() { return std::vector<LanInterface>{}; }});
    const auto error = finish(second.start("m2", LocalCameraRole::main, std::nullopt));
    ASSERT_TRUE(error);
    // The failed start reports the address-in-use wording and leaves no socket behind.
    EXPECT_TRUE(error->contains("already in use")) << error->toStdString();
    EXPECT_FALSE(second.hasSocket());

    // The first one still hears everything.
    Peer peer;
    peer.send(LanMessages::hello(peerNode("n1")), first.port);
    ASSERT_TRUE(waitUntil([&]() { return !first.events.empty(); }));
    EXPECT_EQ(std::get<LocalCameraNodeSeen>(first.events.front()).node.id, "n1");

    // A socket that asked to share the port does not get it either.
    QUdpSocket sharing;
    // Even a bind that asks to share the port fails, so the service's bind excludes sharing
    // sockets.
    EXPECT_FALSE(sharing.bind(QHostAddress::AnyIPv4, first.port,
                              QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
}

TEST(LocalCameraLanService, ANodeAnswersPingsAtMostOncePerSecondPerSourceAddress)
{
    ServiceFixture fixture;
    // As a node, the service is given its own description, which its hello answers carry.
    ASSERT_EQ(finish(fixture.service.start("n1", LocalCameraRole::node, peerNode("n1"))), std::nullopt);
    Peer flooder;
    Peer other("127.0.0.2");
    // A thousand pings from one source within one fixture instant must yield exactly one hello.
    for (int index = 0; index < 1000; ++index)
        flooder.send(LanMessages::ping("m1"), fixture.port);
    auto answers = flooder.received(500);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front()["kind"], "hello");
    EXPECT_EQ(answers.front()["node"]["id"], "n1");

    // A second source address is limited separately, so its first ping is answered at once.
    other.send(LanMessages::ping("m1"), fixture.port);
    EXPECT_EQ(other.received(300).size(), 1u);

    // The answer went out at 100000. At 100999 the one-second window still holds, and at 101000 it
    // has passed, so exactly 1000 ms is enough.
    fixture.now += 999;
    flooder.send(LanMessages::ping("m1"), fixture.port);
    EXPECT_EQ(flooder.received(300).size(), 0u);
    fixture.now += 1;
    flooder.send(LanMessages::ping("m1"), fixture.port);
    EXPECT_EQ(flooder.received(300).size(), 1u);
}

TEST(LocalCameraLanService, AMainPingsBackAHelloSourceOncePerTwoSeconds)
{
    ServiceFixture fixture;
    ASSERT_EQ(finish(fixture.service.start("m1", LocalCameraRole::main, std::nullopt)), std::nullopt);
    Peer peer;
    const struct {
        qint64 advanceMs;
        std::size_t pings;
    } steps[] = {{0, 1}, {1500, 0}, {499, 0}, {1, 1}};
    for (const auto& step : steps) {
        fixture.now += step.advanceMs;
        peer.send(LanMessages::hello(peerNode("n1")), fixture.port);
        const auto answers = peer.received(300);
        ASSERT_EQ(answers.size(), step.pings) << "after " << step.advanceMs << " ms";
        if (!answers.empty()) {
            // The answer to a hello is the main's own ping, carrying its id.
            EXPECT_EQ(answers.front(), LanMessages::ping("m1"));
        }
    }
}

TEST(LocalCameraLanService, ABurstIsReadOverSeveralTurnsAndNoneIsLeftInTheQueue)
{
    ServiceFixture fixture;
    ASSERT_EQ(finish(fixture.service.start("m1", LocalCameraRole::main, std::nullopt)), std::nullopt);
    Peer peer;
    constexpr std::size_t kBurst = 40;
    for (std::size_t index = 0; index < kBurst; ++index)
        peer.send(LanMessages::hello(peerNode(("n" + std::to_string(index)).c_str())), fixture.port);
    // One turn handles part of the burst; the rest comes in the turns after it, with nothing
    // more sent to wake the socket.
    for (int turn = 0; turn < 1000 && fixture.events.empty(); ++turn) {
        // One event-loop turn at a time with a short sleep, stopping at the first turn that
        // produced any event.
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    ASSERT_FALSE(fixture.events.empty());
    // Fewer than all 40 after that first productive turn shows the reading is split over turns.
    EXPECT_LT(fixture.events.size(), kBurst);
    ASSERT_TRUE(waitUntil([&]() { return fixture.events.size() >= kBurst; }));
    // An extra 100 ms lets late events arrive before the ids are collected.
    pumpEvents(100);
    std::set<std::string> ids;
    for (const LocalCameraLanEvent& event : fixture.events)
        ids.insert(std::get<LocalCameraNodeSeen>(event).node.id);
    // The set holding 40 ids proves every node was seen; repeats of an id would not change its
    // size.
    EXPECT_EQ(ids.size(), kBurst);
}

TEST(LocalCameraLanService, ANodesHelloToItsMainGoesOutAtEveryCall)
{
    ServiceFixture fixture;
    ASSERT_EQ(finish(fixture.service.start("n1", LocalCameraRole::node, peerNode("n1"))), std::nullopt);
    Peer main;
    // Unlike the answers to pings, these are not spaced: the tick already spaces them.
    fixture.service.sendHello(QStringLiteral("127.0.0.1"), main.socket.localPort());
    // A second call with no clock change still sends, so two hellos arrive.
    fixture.service.sendHello(QStringLiteral("127.0.0.1"), main.socket.localPort());
    const auto hellos = main.received(300);
    ASSERT_EQ(hellos.size(), 2u);
    for (const auto& hello : hellos)
        EXPECT_EQ(hello, LanMessages::hello(peerNode("n1")));

    // A Main has no hello of its own to send.
    ServiceFixture other;
    // Even given a description, a main sends no hello. The loop checks each received message, so
    // other kinds such as pings may still appear.
    ASSERT_EQ(finish(other.service.start("m1", LocalCameraRole::main, peerNode("m1"))), std::nullopt);
    other.service.sendHello(QStringLiteral("127.0.0.1"), main.socket.localPort());
    for (const auto& message : main.received(300))
        EXPECT_NE(message["kind"], "hello") << message.dump();
}

TEST(LocalCameraLanService, SendsToUnusableNodeAddressesGoNowhereWithoutError)
{
    ServiceFixture fixture;
    ASSERT_EQ(finish(fixture.service.start("m1", LocalCameraRole::main, std::nullopt)), std::nullopt);
    Peer peer;
    const quint16 peerPort = peer.socket.localPort();
    const struct {
        QString address;
        std::size_t received;
    } cases[] = {{"", 0}, {"0.0.0.0", 0}, {"not an address", 0}, {"  ", 0}, {" 127.0.0.1 ", 1}};
    for (const auto& entry : cases) {
        // The node's control port is the peer's own port, so a usable address lands on the peer
        // socket.
        const auto error = finish(fixture.service.sendCommand(peerNode("n1", entry.address, peerPort), "m1", "tok",
                                                              LocalCameraRemoteCommand::setMic, std::nullopt, true));
        EXPECT_EQ(error, std::nullopt) << entry.address.toStdString();
        EXPECT_EQ(peer.received(200).size(), entry.received) << entry.address.toStdString();
    }
    // Dropped sends raise no transport error event either.
    EXPECT_TRUE(fixture.events.empty());
}

TEST(LocalCameraLanService, AFailedReportedSendReachesTheCallerAndTheEventStream)
{
    ServiceFixture fixture;
    ASSERT_EQ(finish(fixture.service.start("n1", LocalCameraRole::node, peerNode("n1"))), std::nullopt);
    LocalCameraNode huge = peerNode("n1");
    // A 70000-character name makes the status message larger than one UDP datagram can carry, so
    // the send fails.
    huge.name = std::string(70000, 'x');
    const auto error = finish(fixture.service.sendNodeStatus("127.0.0.1", 9, "m1", "tok", huge));
    ASSERT_TRUE(error);
    ASSERT_EQ(fixture.events.size(), 1u);
    // The same text reaches the caller and the single LocalCameraTransportError event.
    EXPECT_EQ(std::get<LocalCameraTransportError>(fixture.events.front()).message, *error);
}

TEST(LocalCameraLanService, StopReleasesThePortAndStartAfterStopBindsAgain)
{
    ServiceFixture fixture;
    ASSERT_EQ(finish(fixture.service.start("m1", LocalCameraRole::main, std::nullopt)), std::nullopt);
    finish(fixture.service.stop());
    EXPECT_FALSE(fixture.service.hasSocket());
    EXPECT_EQ(fixture.service.role(), LocalCameraRole::off);
    {
        QUdpSocket taker;
        // This exclusive bind succeeds only if stop released the port. The scope ends before the
        // restart, so the taker no longer holds it.
        EXPECT_TRUE(taker.bind(QHostAddress::AnyIPv4, fixture.port, QAbstractSocket::DontShareAddress));
    }
    EXPECT_EQ(finish(fixture.service.start("m1", LocalCameraRole::main, std::nullopt)), std::nullopt);
    EXPECT_TRUE(fixture.service.hasSocket());
    // Starting with role off succeeds and leaves no socket, acting as a stop.
    EXPECT_EQ(finish(fixture.service.start("m1", LocalCameraRole::off, std::nullopt)), std::nullopt);
    EXPECT_FALSE(fixture.service.hasSocket());
}

}  // namespace
}  // namespace vlm::app

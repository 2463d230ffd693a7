/*
 * Runs the LAN driver as a Main and as a node in separate hosts of a network-namespace rig. It
 * checks discovery, sweeps and input handling against the JSON lines each driver prints and the
 * UDP datagrams captured on the control port. Helpers start a driver inside a host, wait for its
 * start line or for a given event, and collect its event lines. They also run python3 scripts as
 * scripted peers whose printed output the tests parse. Each test builds its own rig and is skipped
 * where namespaces are unavailable.
 */
#include "support/line_process.h"
#include "support/network_namespace_rig.h"
#include "support/shell_script.h"
#include "support/udp_capture.h"
#include "support/wait_until.h"

#include <QFile>
#include <QHostAddress>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <set>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

// Control port of both drivers; the scripted peers and the port holder hard-code the same 47500.
constexpr quint16 kControlPort = 47500;
// A Main's ping must equal this prefix plus its quoted id and a closing brace, byte for byte, e.g.
// ending in "controllerId":"main-1"}.
const std::string kPingPrefix = R"({"scope":"velmorant.localCamera","protocol":1,"kind":"ping","controllerId":)";
// A node's hello is only checked to start with this prefix and its quoted id; the rest of the node
// object is not compared.
const std::string kHelloPrefix = R"({"scope":"velmorant.localCamera","protocol":1,"kind":"hello","node":{"id":)";

Json parsed(const std::string& line)
{
    // With exceptions turned off, malformed text yields a discarded value instead of throwing.
    return Json::parse(line, nullptr, false);
}

// The LAN driver inside one host of the rig.
std::unique_ptr<LineProcess> startDriver(const NetworkNamespaceRig& rig, int host, const char* role, const char* id)
{
    auto driver = std::make_unique<LineProcess>();
    // The driver's display name is its id plus " desk", e.g. "node-1 desk".
    QStringList command = rig.execPrefix(host);
    command << VELMORANT_BUILD_DIR "/tests/velmorant-lan-driver" << "--role" << role << "--id" << id << "--name"
            << QString(id) + " desk";
    EXPECT_TRUE(driver->start(command));
    return driver;
}

bool waitForStart(LineProcess& driver)
{
    // True only once a line with "started": true appears within 15 s; a "started": false line does
    // not count, so a failed start ends in the timeout.
    return driver.waitForLine([](const std::string& line) { return parsed(line).value("started", false); }, 15000)
        >= 0;
}

int waitForEvent(LineProcess& driver, const std::string& event, const std::function<bool(const Json&)>& matches,
                 int timeoutMs)
{
    // Gives the index in lines() of the first line whose "event" equals the name and which the
    // matcher accepts, or a negative value on timeout, as the callers' >= 0 checks and
    // lines()[index] lookups rely on.
    return driver.waitForLine(
        [&](const std::string& line) {
            const Json json = parsed(line);
            return json.value("event", "") == event && matches(json);
        },
        timeoutMs);
}

std::vector<Json> events(LineProcess& driver)
{
    std::vector<Json> found;
    // Only lines with an "event" key are kept, so indexes into this vector differ from those of
    // lines().
    for (const std::string& line : driver.lines()) {
        const Json json = parsed(line);
        if (json.contains("event"))
            found.push_back(json);
    }
    return found;
}

// Runs a python3 scripted peer inside a host and gives what it printed.
std::string runPeer(const NetworkNamespaceRig& rig, int host, const std::string& script)
{
    QString output;
    // The script is shell-quoted into one -c argument; a failing run is reported, but its output
    // is still returned for the caller's own checks.
    EXPECT_TRUE(rig.run(host, QString::fromStdString("/usr/bin/python3 -c " + shellQuoted(script)), &output))
        << output.toStdString();
    return output.toStdString();
}

// "source > destination" of every datagram, for failure messages.
std::string describe(const std::vector<CapturedDatagram>& datagrams)
{
    std::string text;
    for (const CapturedDatagram& datagram : datagrams)
        text += (datagram.source + " > " + datagram.destination + "\n").toStdString();
    return text;
}

long residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

TEST(LanNamespaces, AMainDiscoversANodeByBroadcastAlone)
{
    SKIP_WITHOUT_NAMESPACES();
    // Two subnets on one wire: the Main's sweep covers only its own /24, so only broadcasts
    // (the node's hello, the Main's ping) can bring the two together.
    NetworkNamespaceRig rig({2, true, {"10.77.1.1/24", "10.77.0.2/24"}});
    ASSERT_RIG(rig);
    // The capture starts before either driver so the first broadcasts are seen.
    UdpCapture capture(rig, 0, kControlPort);
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();

    // The node starts first, so its hello broadcasts are already going out when the Main comes up.
    auto node = startDriver(rig, 1, "node", "node-1");
    ASSERT_TRUE(waitForStart(*node)) << node->errorOutput().toStdString();
    auto main = startDriver(rig, 0, "main", "main-1");
    ASSERT_TRUE(waitForStart(*main)) << main->errorOutput().toStdString();
    const int seen = waitForEvent(
        *main, "nodeSeen",
        [](const Json& json) { return json["node"]["id"] == "node-1" && json["node"]["address"] == "10.77.0.2"; }, 3000);
    ASSERT_GE(seen, 0) << "no node within 3 s";
    // Lets datagrams still in flight reach the capture before it is stopped.
    pumpEvents(300);

    const auto datagrams = capture.stop();
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();
    bool hasNodeBroadcast = false;
    bool hasMainBroadcast = false;
    for (const CapturedDatagram& datagram : datagrams) {
        const std::string payload = datagram.payload.toStdString();
        if (datagram.destination != "255.255.255.255")
            continue;
        if (datagram.source == "10.77.0.2") {
            hasNodeBroadcast = true;
            // rfind at position 0 is a starts-with test.
            EXPECT_EQ(payload.rfind(kHelloPrefix + R"("node-1")", 0), 0u) << payload;
        }
        if (datagram.source == "10.77.1.1") {
            hasMainBroadcast = true;
            EXPECT_EQ(payload, kPingPrefix + R"("main-1"})");
        }
    }
    EXPECT_TRUE(hasNodeBroadcast) << describe(datagrams);
    EXPECT_TRUE(hasMainBroadcast) << describe(datagrams);
}

TEST(LanNamespaces, AMainDiscoversANodeBySweepWhenBroadcastsFail)
{
    SKIP_WITHOUT_NAMESPACES();
    NetworkNamespaceRig rig({2, false, {}});
    ASSERT_RIG(rig);
    UdpCapture capture(rig, 0, kControlPort);
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();

    auto node = startDriver(rig, 1, "node", "node-1");
    ASSERT_TRUE(waitForStart(*node));
    auto main = startDriver(rig, 0, "main", "main-1");
    ASSERT_TRUE(waitForStart(*main));
    ASSERT_GE(waitForEvent(*main, "nodeSeen", [](const Json& json) { return json["node"]["id"] == "node-1"; }, 3000), 0)
        << "no node within 3 s";
    pumpEvents(300);

    const auto datagrams = capture.stop();
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();
    bool hasSweepPing = false;
    bool hasHelloAnswer = false;
    for (const CapturedDatagram& datagram : datagrams) {
        const std::string payload = datagram.payload.toStdString();
        EXPECT_NE(datagram.destination, "255.255.255.255") << "a broadcast went out without a route";
        // The sweep ping must reach the node's control port, and the node's hello must come back
        // unicast to the Main.
        if (datagram.source == "10.77.0.1" && datagram.destination == "10.77.0.2") {
            hasSweepPing = true;
            EXPECT_EQ(payload, kPingPrefix + R"("main-1"})");
            EXPECT_EQ(datagram.destinationPort, kControlPort);
        }
        if (datagram.source == "10.77.0.2" && datagram.destination == "10.77.0.1") {
            hasHelloAnswer = true;
            EXPECT_EQ(payload.rfind(kHelloPrefix + R"("node-1")", 0), 0u) << payload;
        }
    }
    EXPECT_TRUE(hasSweepPing) << describe(datagrams);
    EXPECT_TRUE(hasHelloAnswer) << describe(datagrams);
}

TEST(LanNamespaces, SweepsCoverOnlyPrivateSubnetsInTheirOrder)
{
    SKIP_WITHOUT_NAMESPACES();
    NetworkNamespaceRig rig({1, true, {}});
    ASSERT_RIG(rig);
    // Public, carrier and non-private addresses beside the LAN one; without address resolution
    // every datagram the sweep sends reaches the wire, so the capture sees them all.
    for (const char* address : {"8.8.4.4/24", "100.70.1.2/24", "172.32.0.1/24"})
        ASSERT_TRUE(rig.run(0, QStringLiteral("ip addr add %1 dev eth0").arg(address)));
    ASSERT_TRUE(rig.run(0, "ip link set eth0 arp off"));
    UdpCapture capture(rig, 0, kControlPort);
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();

    // Counts unicast datagrams captured so far without stopping the capture; broadcasts are left
    // out.
    const auto unicastCount = [&capture] {
        const auto datagrams = capture.captured();
        return std::count_if(datagrams.begin(), datagrams.end(),
                             [](const CapturedDatagram& datagram) { return datagram.destination != "255.255.255.255"; });
    };
    auto main = startDriver(rig, 0, "main", "main-1");
    ASSERT_TRUE(waitForStart(*main));
    // The second pass begins 3 s after the first; a loaded machine runs the timers late.
    EXPECT_TRUE(waitUntil([&] { return unicastCount() > 253; }, 15000, 100));
    const auto datagrams = capture.stop();
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();

    std::vector<QString> unicast;
    for (const CapturedDatagram& datagram : datagrams) {
        if (datagram.destination == "255.255.255.255")
            continue;
        // Every unicast target lies in 10.77.0.x, so none of the added public, carrier or 172.32
        // subnets is swept.
        ASSERT_TRUE(datagram.destination.startsWith("10.77.0.")) << datagram.destination.toStdString();
        EXPECT_EQ(datagram.payload.toStdString(), kPingPrefix + R"("main-1"})");
        unicast.push_back(datagram.destination);
    }
    // A whole pass over the 253 other hosts, then the next one 67 targets further on.
    ASSERT_GT(unicast.size(), 253u);
    EXPECT_EQ(unicast[0], "10.77.0.2");
    // Index 253 is the first target of the second pass: 67 past the first pass's start at .2 gives
    // .69.
    EXPECT_EQ(unicast[253], "10.77.0.69");
    // The first 253 targets are distinct, and the Main's own .1 is never targeted, so a pass
    // covers .2 to .254 once each.
    EXPECT_EQ(std::set<QString>(unicast.begin(), unicast.begin() + 253).size(), 253u);
    EXPECT_EQ(std::count(unicast.begin(), unicast.end(), QString("10.77.0.1")), 0);
}

TEST(LanNamespaces, MalformedDatagramsProduceNoEventAndLongNamesArriveCut)
{
    SKIP_WITHOUT_NAMESPACES();
    NetworkNamespaceRig rig({3, true, {}});
    ASSERT_RIG(rig);
    auto node = startDriver(rig, 1, "node", "node-1");
    auto main = startDriver(rig, 2, "main", "main-1");
    ASSERT_TRUE(waitForStart(*node));
    ASSERT_TRUE(waitForStart(*main));
    // Lets the two drivers settle first; the counts taken next mark where events caused by the
    // peer begin.
    pumpEvents(500);
    const std::size_t nodeEventsBefore = events(*node).size();
    const std::size_t mainEventsBefore = events(*main).size();
    const long nodeMemoryBefore = residentKilobytes(node->processId());

    // The script sends each bad datagram 40 times to both drivers at 0.5 ms spacing and counts any
    // reply. It then sends a long marked-up hello name to the Main and one valid ping to the node,
    // counting only hello answers.
    const std::string script = R"(
import json, socket, time
env = {"scope": "velmorant.localCamera", "protocol": 1}
def msg(kind, **keys):
    return json.dumps(dict(env, kind=kind, **keys)).encode()
node_obj = {"id": "fake", "name": "Fake"}
bad = [
    b"not json at all",
    b"[1, 2, 3]",
    b'"velmorant.localCamera"',
    json.dumps({"scope": "x", "protocol": 1, "kind": "ping", "controllerId": "m"}).encode(),
    json.dumps({"scope": "velmorant.localCamera", "protocol": 2, "kind": "ping", "controllerId": "m"}).encode(),
    json.dumps({"scope": "velmorant.localCamera", "protocol": "1", "kind": "ping", "controllerId": "m"}).encode(),
    msg("PING", controllerId="m"),
    msg("ping", controllerId=5),
    msg("hello", node="node-x"),
    msg("hello", node={"id": 7}),
    msg("pairRequest", targetNodeId=1, controllerId="m"),
    msg("pairResponse", targetControllerId="main-1", accepted="yes", node=node_obj),
    msg("command", targetNodeId="node-1", controllerId="m", pairToken="t", command="SetLive"),
    msg("command", targetNodeId="node-1", controllerId="m", pairToken="t", command="setLive", enabled=1),
    msg("nodeStatus", targetControllerId="main-1", node=node_obj),
    msg("joinRequest", targetControllerId="main-1", joinToken=5, node=node_obj),
    b'{"scope":"velmorant.localCamera","protocol":1,"kind":"ping","controllerId":"\xc3\x28"}',
    b'{"scope":"velmorant.localCamera","protocol":1,"kind":"ping","controllerId":"' + b"\xff" * 100 + b'"}',
    b"\x00" * 65000,
    b"{" * 60000,
    b"[" * 60000 + b"]" * 5000,
]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", 50000))
s.setblocking(False)
for round in range(40):
    for target in ("10.77.0.2", "10.77.0.3"):
        for datagram in bad:
            s.sendto(datagram, (target, 47500))
            time.sleep(0.0005)
time.sleep(1.0)
answers = 0
try:
    while True:
        s.recvfrom(70000); answers += 1
except BlockingIOError:
    pass
print("answers_to_bad", answers)
name = "<b><i>" + "N" * 10000 + "</i></b>"
s.sendto(msg("hello", node={"id": "long-1", "name": name}), ("10.77.0.3", 47500))
s.sendto(msg("ping", controllerId="probe"), ("10.77.0.2", 47500))
time.sleep(0.5)
answers = 0
try:
    while True:
        data, _ = s.recvfrom(70000)
        if json.loads(data)["kind"] == "hello": answers += 1
except BlockingIOError:
    pass
print("answers_to_probe", answers)
)";
    const std::string output = runPeer(rig, 0, script);
    // No reply at all to malformed datagrams, and exactly one hello to the valid probe.
    EXPECT_NE(output.find("answers_to_bad 0"), std::string::npos) << output;
    EXPECT_NE(output.find("answers_to_probe 1"), std::string::npos) << output;

    ASSERT_GE(waitForEvent(*node, "controllerSeen", [](const Json& json) { return json["controllerId"] == "probe"; },
                           3000),
              0);
    const int longName =
        waitForEvent(*main, "nodeSeen", [](const Json& json) { return json["node"]["id"] == "long-1"; }, 3000);
    ASSERT_GE(longName, 0);
    // The name arrives cut to 64 characters, the six of "<b><i>" and 58 N's; the markup is kept as
    // text.
    const std::string expectedName = "<b><i>" + std::string(58, 'N');
    EXPECT_EQ(parsed(main->lines()[longName])["node"]["name"], expectedName);

    // Nothing but the probe and the long name came through, beside what the real Main and node
    // say to each other; the node's own broadcast hellos are not events either.
    const auto nodeEvents = events(*node);
    std::vector<Json> fromPeer;
    for (std::size_t index = nodeEventsBefore; index < nodeEvents.size(); ++index) {
        // Exchanges with the real Main are expected and excluded, leaving only events caused by
        // the peer.
        if (nodeEvents[index]["controllerId"] != "main-1")
            fromPeer.push_back(nodeEvents[index]);
    }
    ASSERT_EQ(fromPeer.size(), 1u) << fromPeer.back().dump();
    EXPECT_EQ(fromPeer.front()["event"], "controllerSeen");
    EXPECT_EQ(fromPeer.front()["controllerId"], "probe");
    const auto mainEvents = events(*main);
    // Every new Main event must be a nodeSeen, and none may be for the node the malformed
    // datagrams described.
    for (std::size_t index = mainEventsBefore; index < mainEvents.size(); ++index) {
        EXPECT_EQ(mainEvents[index]["event"], "nodeSeen") << mainEvents[index].dump();
        EXPECT_NE(mainEvents[index]["node"]["id"], "fake") << mainEvents[index].dump();
    }
    const long nodeMemoryAfter = residentKilobytes(node->processId());
    // Resident memory may grow by under 16 × 1024 kB, i.e. 16 MiB, across the flood of oversized
    // and deeply nested datagrams.
    EXPECT_LT(nodeMemoryAfter - nodeMemoryBefore, 16 * 1024) << nodeMemoryBefore << " kB before";
}

TEST(LanNamespaces, APingFloodFromOneSourceGetsAtMostTwoAnswers)
{
    SKIP_WITHOUT_NAMESPACES();
    NetworkNamespaceRig rig({2, true, {}});
    ASSERT_RIG(rig);
    auto node = startDriver(rig, 1, "node", "node-1");
    ASSERT_TRUE(waitForStart(*node));
    // The pings are paced to one per millisecond from the start; hellos are then collected until
    // 0.3 s pass without one.
    const std::string script = R"(
import json, socket, time
ping = json.dumps({"scope": "velmorant.localCamera", "protocol": 1, "kind": "ping", "controllerId": "m"}).encode()
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", 50001))
start = time.monotonic()
for i in range(1000):
    s.sendto(ping, ("10.77.0.2", 47500))
    time.sleep(max(0.0, start + (i + 1) / 1000.0 - time.monotonic()))
sent_in = time.monotonic() - start
s.settimeout(0.3)
hellos = 0
try:
    while True:
        data, _ = s.recvfrom(70000)
        if json.loads(data)["kind"] == "hello": hellos += 1
except socket.timeout:
    pass
print("sent_in %.2f hellos %d" % (sent_in, hellos))
)";
    const std::string output = runPeer(rig, 0, script);
    int hellos = -1;
    double seconds = 0;
    ASSERT_EQ(std::sscanf(output.c_str(), "sent_in %lf hellos %d", &seconds, &hellos), 2) << output;
    EXPECT_LE(seconds, 1.2) << "the flood took too long to mean anything";
    EXPECT_GE(hellos, 1);
    // At least one hello shows the node answers pings at all; at most two for 1000 pings shows its
    // answers to one source are limited.
    EXPECT_LE(hellos, 2);
}

TEST(LanNamespaces, APortHeldByAnotherProcessFailsTheStartWithoutSharing)
{
    SKIP_WITHOUT_NAMESPACES();
    // Two rounds: the holder binds 47500 plainly, then with SO_REUSEADDR; in both, the driver must
    // fail rather than share the port.
    for (const char* options : {"", "s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)\n"}) {
        NetworkNamespaceRig rig({1, true, {}});
        ASSERT_RIG(rig);
        LineProcess holder;
        // The holder blocks reading stdin so its socket stays bound while the driver starts.
        const std::string script = std::string("import socket, sys, time\n") +
            "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n" + options +
            "s.bind(('0.0.0.0', 47500))\nprint('bound', flush=True)\nsys.stdin.read()\n";
        QStringList command = rig.execPrefix(0);
        command << "/usr/bin/python3" << "-c" << QString::fromStdString(script);
        ASSERT_TRUE(holder.start(command));
        ASSERT_GE(holder.waitForLine([](const std::string& line) { return line == "bound"; }, 15000), 0);

        auto main = startDriver(rig, 0, "main", "main-1");
        // Unlike waitForStart, any "started" line counts here, true or false.
        const int line = main->waitForLine([](const std::string& text) { return parsed(text).contains("started"); }, 15000);
        ASSERT_GE(line, 0);
        const Json start = parsed(main->lines()[line]);
        EXPECT_EQ(start["started"], false) << options;
        ASSERT_TRUE(start["error"].is_string());
        // The start failure must name the cause, with "already in use" in its error text.
        EXPECT_NE(start["error"].get<std::string>().find("already in use"), std::string::npos) << start.dump();
    }
}

TEST(LanNamespaces, ASweepThatReachesNobodyIsReportedOnce)
{
    SKIP_WITHOUT_NAMESPACES();
    NetworkNamespaceRig rig({1, false, {}});
    ASSERT_RIG(rig);
    // The address stays but its route goes: every send fails at once.
    ASSERT_TRUE(rig.run(0, "ip link set eth0 down"));
    auto main = startDriver(rig, 0, "main", "main-1");
    ASSERT_TRUE(waitForStart(*main));
    // Takes the first sweepDiagnostic of any content within 3 s.
    const int diagnostic = waitForEvent(*main, "sweepDiagnostic", [](const Json&) { return true; }, 3000);
    ASSERT_GE(diagnostic, 0);
    // 253 hosts is one pass over the /24 without the Main's own address.
    EXPECT_EQ(parsed(main->lines()[diagnostic])["text"],
              "LAN ping sweep could not reach any of 253 hosts on 10.77.0.1 — check that both devices are on the "
              "same Wi-Fi subnet and that AP/client isolation is off.");
    // The next passes fail the same way within 20 s and say nothing more.
    pumpEvents(3500);
    std::size_t diagnostics = 0;
    for (const Json& event : events(*main)) {
        EXPECT_NE(event["event"], "transportError") << event.dump();
        // Adds one for each sweepDiagnostic; any transportError fails the test, so failed sends
        // surface only through that single diagnostic.
        diagnostics += event["event"] == "sweepDiagnostic";
    }
    EXPECT_EQ(diagnostics, 1u);
}

}  // namespace
}  // namespace vlm::test

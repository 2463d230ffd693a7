/*
 * Runs studios in separate network namespaces of a NetworkNamespaceRig and checks the camera
 * discovery transport on UDP port 47500 from outside. It works through AppctlProcess state queries
 * and calls, and through tools run inside each namespace. startStudio polls until a studio reports
 * a local node id. Every test first skips without namespace support, then builds the rig and
 * asserts it before starting any studio. The tests cover a Main and a node hearing each other, a
 * killed node being dropped, the retry back-off while another process holds the port, and a flood
 * of random hellos that must leave memory, the node list and preference saves bounded.
 */
#include "support/appctl_process.h"
#include "support/line_process.h"
#include "support/network_namespace_rig.h"
#include "support/shell_script.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/stat.h>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

// Upper bound in ms for a started studio to report its local node id.
constexpr int kLoadMs = 15000;

// An appctl studio inside one host of the rig, loaded.
std::unique_ptr<AppctlProcess> startStudio(const NetworkNamespaceRig& rig, int host)
{
    // The studio runs under the host's exec prefix, so its sockets and addresses are those of that
    // namespace.
    auto studio = std::make_unique<AppctlProcess>(rig.execPrefix(host));
    EXPECT_TRUE(studio->isStarted());
    // Loaded means the camera state answers as a JSON object with a non-empty localNodeId; each
    // query has a 2000 ms timeout of its own inside the 15 s poll.
    const bool isLoaded = waitUntil(
        [&]() {
            const Json state = studio->state("camera", 2000);
            return state.is_object() && !state["localNodeId"].get<std::string>().empty();
        },
        kLoadMs);
    // EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
    // void; the studio's error output explains a load that never finished.
    EXPECT_TRUE(isLoaded) << studio->process().errorOutput().toStdString();
    return studio;
}

bool hasUdpSocketOn47500(const NetworkNamespaceRig& rig, int host)
{
    QString output;
    // ss lists UDP (-u) listening (-l) sockets with numeric ports (-n) and no header (-H); run
    // through the rig, it sees only that host's sockets.
    EXPECT_TRUE(rig.run(host, "ss -ulnH", &output)) << output.toStdString();
    return output.contains(":47500 ");
}

long residentKilobytes(qint64 pid)
{
    // Gives -1 when the status file cannot be opened (the process is gone) or has no VmRSS line.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line such as "VmRSS:\t  51234 kB" gives "51234 kB" once the six-character prefix is
        // cut and trimmed, then 51234 before the first space; the unit is kB.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// The Main on host 0 must hear the node on host 1 within 3 s of the node's role change, and forget
// it about 30 s after it dies.
TEST(CameraNetworkNamespaces, MainAndNodeFindEachOtherAndALostNodeIsForgotten)
{
    SKIP_WITHOUT_NAMESPACES();
    NetworkNamespaceRig rig({2, true, {}});
    ASSERT_RIG(rig);
    auto main = startStudio(rig, 0);
    auto node = startStudio(rig, 1);
    // The node's id is the key under which the Main lists it in remoteNodes.
    const std::string nodeId = node->state("camera")["localNodeId"];

    // Without cameras of its own the Main selects the node it hears.
    const std::string ownCamera = main->state("camera")["localCameras"][0]["id"];
    // The Main's only local camera (index 0) is removed so that it has nothing of its own to
    // select.
    ASSERT_TRUE(main->call("camera", "removeLocalCamera", {{"cameraId", ownCamera}}).contains("result"));
    // With no role set there must be no discovery socket; setRole is what opens it.
    EXPECT_FALSE(hasUdpSocketOn47500(rig, 0)) << "a socket before any role was chosen";
    ASSERT_TRUE(main->call("camera", "setRole", {{"role", "main"}}).contains("result"));
    EXPECT_TRUE(hasUdpSocketOn47500(rig, 0));
    // Started before the node's role change, so the measured time covers opening the node's socket
    // and its first hello reaching the Main.
    QElapsedTimer sinceNodeStart;
    sinceNodeStart.start();
    ASSERT_TRUE(node->call("camera", "setRole", {{"role", "node"}}).contains("result"));
    EXPECT_TRUE(hasUdpSocketOn47500(rig, 1));

    Json seen;
    // seen keeps the last state polled, so the checks below read the same snapshot that ended the
    // wait.
    ASSERT_TRUE(waitUntil(
        [&]() {
            seen = main->state("camera", 2000);
            return seen.is_object() && seen["remoteNodes"].contains(nodeId);
        },
        3000))
        << "the Main did not hear the node within 3 s";
    // 3 s of waiting plus 500 ms for the polling and the calls around it.
    EXPECT_LE(sinceNodeStart.elapsed(), 3500);
    EXPECT_EQ(seen["remoteNodes"][nodeId]["address"], rig.address(1).toStdString());
    EXPECT_EQ(seen["selectedNodeId"], nodeId);
    EXPECT_TRUE(seen["isTransportRunning"].get<bool>());
    EXPECT_EQ(seen["localAddress"], rig.address(0).toStdString());

    // Killed: its last hello was at most 2 s before; it is gone 30 to 33 s after that.
    ::kill(static_cast<pid_t>(node->process().processId()), SIGKILL);
    QElapsedTimer sinceKill;
    sinceKill.start();
    Json after;
    // Up to 40 s, above the 33 s worst case, so a late removal shows in the timing checks instead
    // of as a timeout.
    ASSERT_TRUE(waitUntil(
        [&]() {
            after = main->state("camera", 2000);
            return after.is_object() && !after["remoteNodes"].contains(nodeId);
        },
        40000));
    const qint64 goneAfterMs = sinceKill.elapsed();
    // Measured from the kill, the node must vanish between 28 s (30 s after a hello sent 2 s
    // earlier) and 33 s, with 500 ms and 1 s of slack: 27.5 s to 34 s.
    EXPECT_GE(goneAfterMs, 28000 - 500);
    EXPECT_LE(goneAfterMs, 33000 + 1000);
    EXPECT_TRUE(after["selectedNodeId"].is_null());

    // Role off closes the socket; finish(10000) expects the studio to exit within 10 s.
    ASSERT_TRUE(main->call("camera", "setRole", {{"role", "off"}}).contains("result"));
    EXPECT_FALSE(hasUdpSocketOn47500(rig, 0)) << "the socket stayed open after off";
    EXPECT_TRUE(main->process().finish(10000));
}

// A Python process in the same namespace binds 47500 first, so the node role cannot open it;
// retries must follow waits of 1, 2, 4 and 8 s and succeed once the port is freed.
TEST(CameraNetworkNamespaces, AHeldPortIsRetriedWithTheBackOffUntilItIsFree)
{
    SKIP_WITHOUT_NAMESPACES();
    NetworkNamespaceRig rig({1, true, {}});
    ASSERT_RIG(rig);
    LineProcess holder;
    QStringList command = rig.execPrefix(0);
    // -u keeps Python's output unbuffered, so "held" arrives as soon as the bind is done; the 120
    // s sleep outlasts the test, which kills the process itself.
    command << "/usr/bin/python3" << "-u" << "-c"
            << "import socket, time\n"
               "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
               "s.bind(('0.0.0.0', 47500))\n"
               "print('held')\n"
               "time.sleep(120)\n";
    ASSERT_TRUE(holder.start(command));
    // Waiting for "held" makes sure the port is taken before the studio tries it.
    ASSERT_GE(holder.waitForLine([](const std::string& line) { return line == "held"; }, 30000), 0);

    auto studio = startStudio(rig, 0);
    // Output lines already present are skipped, so only failures after the role change count.
    const int from = static_cast<int>(studio->process().lines().size());
    studio->send({{"vm", "camera"}, {"op", "setRole"}, {"args", {{"role", "node"}}}});
    // A camera log line that starts with the port error; rfind at position 0 is a prefix test.
    const auto isFailure = [](const Json& line) {
        return line.value("vm", "") == "camera" && line.value("log", "").rfind("Cannot open UDP port 47500", 0) == 0;
    };
    std::vector<qint64> failureTimes;
    std::vector<std::int64_t> countdowns;
    int index = from;
    for (int failure = 0; failure < 4; ++failure) {
        // Each search starts after the previous match, so no log line counts twice.
        index = studio->waitFor(isFailure, 12000, index);
        ASSERT_GE(index, 0) << "failure " << failure + 1 << " never came";
        failureTimes.push_back(Json::parse(studio->process().lines()[index])["t"].get<qint64>());
        const Json state = studio->state("camera");
        // Read right after the failure, so the countdown still shows the full wait before the next
        // attempt.
        countdowns.push_back(state["transportReconnectInMs"].get<std::int64_t>());
        EXPECT_FALSE(state["isTransportRunning"].get<bool>());
        EXPECT_EQ(state["lastError"], Json::parse(studio->process().lines()[index])["log"]);
        ++index;
    }
    // The state is asked for right after each failure, before the first countdown step.
    EXPECT_EQ(countdowns, (std::vector<std::int64_t>{1000, 2000, 4000, 8000}));
    // Three gaps between four failures, each twice the one before, each within 400 ms.
    const std::vector<qint64> expectedGaps = {1000, 2000, 4000};
    for (std::size_t i = 0; i < expectedGaps.size(); ++i)
        EXPECT_NEAR(failureTimes[i + 1] - failureTimes[i], expectedGaps[i], 400) << "gap " << i;

    // Freed while the 8 s wait runs: the next start takes the port.
    ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
    const int started = studio->waitFor(
        [](const Json& line) { return line.value("log", "") == "Camera node advertising on LAN."; }, 12000, index);
    ASSERT_GE(started, 0);
    const qint64 startedAt = Json::parse(studio->process().lines()[started])["t"].get<qint64>();
    // The successful start is the retry 8 s after the fourth failure, within 600 ms.
    EXPECT_NEAR(startedAt - failureTimes.back(), 8000, 600);
    const Json running = studio->state("camera");
    EXPECT_TRUE(running["isTransportRunning"].get<bool>());
    EXPECT_EQ(running["transportReconnectInMs"], 0);
    EXPECT_TRUE(running["lastError"].is_null());
    EXPECT_TRUE(studio->process().finish(10000));
}

// Host 1 sends 10,000 hellos, each under a new random node id; the Main's node list must stay
// within 64, its preferences file be replaced at most four times, and its memory grow by less than
// 20 MiB.
TEST(CameraNetworkNamespaces, RandomHellosKeepMemoryTheNodeListAndTheSavesBounded)
{
    SKIP_WITHOUT_NAMESPACES();
    NetworkNamespaceRig rig({2, true, {}});
    ASSERT_RIG(rig);
    auto main = startStudio(rig, 0);
    ASSERT_TRUE(main->call("camera", "setRole", {{"role", "main"}}).contains("result"));
    // Waiting for the file keeps the save of the role change out of the count below; the result is
    // not checked.
    waitUntil([&]() { return QFile::exists(main->preferencesPath()); }, 3000);
    pumpEvents(600);
    const long memoryBefore = residentKilobytes(main->process().processId());
    ASSERT_GT(memoryBefore, 0);

    LineProcess peer;
    QStringList command = rig.execPrefix(1);
    // The sender sleeps 20 ms after every 50 hellos: 200 pauses, about 4 s in all.
    command << "/usr/bin/python3" << "-u" << "-c"
            << QString::fromStdString(
                   "import json, socket, time, uuid\n"
                   "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                   "for i in range(10000):\n"
                   "    node = {'id': str(uuid.uuid4()), 'name': 'peer %d' % i, 'controlPort': 47500, 'cameras': []}\n"
                   "    hello = {'scope': 'velmorant.localCamera', 'protocol': 1, 'kind': 'hello', 'node': node}\n"
                   "    s.sendto(json.dumps(hello).encode(), ('" + rig.address(0).toStdString() + "', 47500))\n"
                   "    if i % 50 == 49: time.sleep(0.02)\n"
                   "print('sent')\n");
    ASSERT_TRUE(peer.start(command));
    // The file is replaced on every write: count the distinct files seen while the flood runs.
    std::set<ino_t> files;
    // Polled until the sender prints any line, for up to 60 s; each poll records the file's inode,
    // which changes whenever the file is replaced.
    const bool isSent = waitUntil(
        [&]() {
            struct stat info {};
            if (::stat(main->preferencesPath().toLocal8Bit().constData(), &info) == 0)
                files.insert(info.st_ino);
            return !peer.lines().empty();
        },
        60000);
    ASSERT_TRUE(isSent) << peer.errorOutput().toStdString();
    // 800 ms for datagrams still queued to be handled before the final state is read.
    pumpEvents(800);

    const Json state = main->state("camera");
    ASSERT_TRUE(state.is_object());
    EXPECT_GT(state["remoteNodes"].size(), 0u);
    EXPECT_LE(state["remoteNodes"].size(), 64u);
    EXPECT_LE(files.size(), 4u) << "the preferences file was rewritten while hellos arrived";
    const long memoryAfter = residentKilobytes(main->process().processId());
    // 20 * 1024 kB is 20 MiB.
    EXPECT_LT(memoryAfter - memoryBefore, 20 * 1024) << memoryBefore << " kB before, " << memoryAfter << " kB after";
    EXPECT_TRUE(main->process().finish(10000));
}

}  // namespace
}  // namespace vlm::test

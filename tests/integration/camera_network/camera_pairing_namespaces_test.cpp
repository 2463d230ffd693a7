#include "support/appctl_process.h"
#include "support/line_process.h"
#include "support/network_namespace_rig.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

#define SKIP_WITHOUT_NAMESPACES()                                                      \
    if (const auto reason = NetworkNamespaceRig::unavailableReason())                  \
    GTEST_SKIP() << "skipped, needs network namespaces: " << reason->toStdString()

#define ASSERT_RIG(rig) ASSERT_TRUE((rig).error().isEmpty()) << (rig).error().toStdString()

// A loaded appctl studio in one host of the rig, in a role.
std::unique_ptr<AppctlProcess> studioAs(const NetworkNamespaceRig& rig, int host, const std::string& role)
{
    auto studio = std::make_unique<AppctlProcess>(rig.execPrefix(host));
    EXPECT_TRUE(waitUntil(
        [&]() {
            const Json state = studio->state("camera", 2000);
            return state.is_object() && !state["localNodeId"].get<std::string>().empty();
        },
        15000));
    EXPECT_TRUE(studio->call("camera", "setRole", {{"role", role}}).contains("result"));
    return studio;
}

bool hasLog(const Json& state, const std::string& line)
{
    const auto& logs = state["logs"];
    return std::find(logs.begin(), logs.end(), line) != logs.end();
}

// Waits until the studio's camera state satisfies the predicate; gives the last state seen.
Json waitForState(AppctlProcess& studio, const std::function<bool(const Json&)>& predicate, int timeoutMs = 30000)
{
    Json seen;
    waitUntil(
        [&]() {
            seen = studio.state("camera", 2000);
            return seen.is_object() && predicate(seen);
        },
        timeoutMs);
    return seen;
}

struct PairedPair {
    NetworkNamespaceRig rig{{3, true, {}}};
    std::unique_ptr<AppctlProcess> main;
    std::unique_ptr<AppctlProcess> node;
    std::string mainId;
    std::string nodeId;
    std::string code;

    void pair()
    {
        main = studioAs(rig, 0, "main");
        node = studioAs(rig, 1, "node");
        mainId = main->state("camera")["localNodeId"];
        const Json nodeState = node->state("camera");
        nodeId = nodeState["localNodeId"];
        code = nodeState["pairingCode"];
        const Json heard = waitForState(*main, [&](const Json& s) { return s["remoteNodes"].contains(nodeId); });
        ASSERT_TRUE(heard["remoteNodes"].contains(nodeId));
        ASSERT_EQ(main->call("camera", "pairWithNode", {{"nodeId", nodeId}, {"code", code}})["result"], true);
        const Json paired = waitForState(*main, [&](const Json& s) { return s["remoteNodes"][nodeId]["isPaired"] == true; });
        ASSERT_TRUE(paired["remoteNodes"][nodeId]["isPaired"].get<bool>());
        EXPECT_EQ(node->state("camera")["pairedControllerId"], mainId);
    }
};

TEST(CameraPairingNamespaces, CommandsChangeTheNodeAndItsStatusCorrectsTheMain)
{
    SKIP_WITHOUT_NAMESPACES();
    PairedPair setup;
    ASSERT_RIG(setup.rig);
    ASSERT_NO_FATAL_FAILURE(setup.pair());
    auto& main = *setup.main;
    auto& node = *setup.node;
    const std::string& id = setup.nodeId;

    // The accepted pairing turned the node's preview on.
    EXPECT_TRUE(waitForState(node, [](const Json& s) { return s["localPreviewEnabled"] == true; })["localPreviewEnabled"]);

    main.call("camera", "setRemoteMic", {{"nodeId", id}, {"enabled", true}});
    EXPECT_TRUE(waitForState(node, [](const Json& s) { return s["localMicEnabled"] == true; })["localMicEnabled"]);
    main.call("camera", "setRemoteLive", {{"nodeId", id}, {"enabled", true}});
    EXPECT_TRUE(waitForState(node, [](const Json& s) { return s["localLiveEnabled"] == true; })["localLiveEnabled"]);
    EXPECT_EQ(waitForState(main, [&](const Json& s) { return s["programNodeId"] == id; })["programNodeId"], id);

    // The node's user switches the camera off: its status takes the node off program on the Main.
    node.call("camera", "setNodeCameraOff", {{"off", true}});
    const Json corrected = waitForState(main, [&](const Json& s) { return s["remoteNodes"][id]["cameraOff"] == true; });
    EXPECT_TRUE(corrected["remoteNodes"][id]["cameraOff"].get<bool>());
    EXPECT_FALSE(corrected["remoteNodes"][id]["liveEnabled"].get<bool>());
    EXPECT_TRUE(corrected["programNodeId"].is_null());
    main.call("camera", "setRemoteLive", {{"nodeId", id}, {"enabled", true}});
    EXPECT_TRUE(hasLog(main.state("camera"), "Cannot go live for " + corrected["remoteNodes"][id]["name"].get<std::string>()
                                                 + ": its camera is switched off on the device."));
    EXPECT_FALSE(node.state("camera")["localLiveEnabled"].get<bool>());

    // An unpair on the Main ends the pairing on both sides.
    main.call("camera", "unpairRemoteNode", {{"nodeId", id}});
    const Json unpaired = waitForState(node, [](const Json& s) { return s["pairedControllerId"].is_null(); });
    EXPECT_TRUE(unpaired["pairedControllerId"].is_null());
    EXPECT_TRUE(hasLog(unpaired, "Main controller disconnected."));
    EXPECT_FALSE(main.state("camera")["remoteNodes"][id]["isPaired"].get<bool>());
}

// A scripted peer in the third host: sends one datagram and prints what comes back within 1.5 s.
std::vector<Json> sendFromThirdHost(const NetworkNamespaceRig& rig, const Json& message, int toHost,
                                    int repetitions = 1)
{
    LineProcess peer;
    QStringList command = rig.execPrefix(2);
    command << "python3" << "-u" << "-c"
            << QString::fromStdString(
                   "import json, socket, sys, time\n"
                   "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                   "s.bind(('0.0.0.0', 47500))\n"
                   "s.settimeout(0.2)\n"
                   "for i in range(" + std::to_string(repetitions) + "):\n"
                   "    s.sendto(sys.argv[1].encode(), ('" + rig.address(toHost).toStdString() + "', 47500))\n"
                   "    time.sleep(0.05)\n"
                   "end = time.time() + 1.5\n"
                   "while time.time() < end:\n"
                   "    try:\n"
                   "        data, source = s.recvfrom(65536)\n"
                   "        print(data.decode())\n"
                   "    except socket.timeout:\n"
                   "        pass\n"
                   "print('done')\n")
            << QString::fromStdString(message.dump());
    EXPECT_TRUE(peer.start(command));
    EXPECT_GE(peer.waitForLine([](const std::string& line) { return line == "done"; }, 10000), 0)
        << peer.errorOutput().toStdString();
    std::vector<Json> received;
    for (const auto& line : peer.lines()) {
        const Json datagram = Json::parse(line, nullptr, false);
        if (datagram.is_object())
            received.push_back(datagram);
    }
    return received;
}

Json envelope(const std::string& kind)
{
    return {{"scope", "velmorant.localCamera"}, {"protocol", 1}, {"kind", kind}};
}

TEST(CameraPairingNamespaces, AttacksFromAThirdHostFail)
{
    SKIP_WITHOUT_NAMESPACES();
    PairedPair setup;
    ASSERT_RIG(setup.rig);
    ASSERT_NO_FATAL_FAILURE(setup.pair());
    auto& main = *setup.main;
    auto& node = *setup.node;
    const std::string nodeAddress = setup.rig.address(1).toStdString();

    {
        SCOPED_TRACE("claiming the Main's controller id without the token gets no token");
        Json request = envelope("pairRequest");
        request.update({{"targetNodeId", setup.nodeId}, {"controllerId", setup.mainId}, {"controllerName", "Fake"},
                        {"pairingCode", "000000"}});
        const auto answers = sendFromThirdHost(setup.rig, request, 1);
        for (const Json& answer : answers) {
            if (answer.value("kind", "") == "pairResponse")
                EXPECT_EQ(answer.value("pairToken", "?"), "") << answer.dump();
        }
        EXPECT_EQ(node.state("camera")["pairedControllerId"], setup.mainId);
    }
    {
        SCOPED_TRACE("a status without the token does not move the paired node");
        Json status = envelope("nodeStatus");
        status.update({{"targetControllerId", setup.mainId}, {"pairToken", "guess"},
                       {"node", {{"id", setup.nodeId}, {"name", "Spoof"}, {"controlPort", 47500}, {"cameras", Json::array()}}}});
        sendFromThirdHost(setup.rig, status, 0);
        pumpEvents(500);
        EXPECT_EQ(main.state("camera")["remoteNodes"][setup.nodeId]["address"], nodeAddress);
        // The Main's commands keep reaching the real node.
        const Json after = waitForState(main, [&](const Json& s) { return s["remoteNodes"][setup.nodeId]["isPaired"] == true; });
        ASSERT_TRUE(after["remoteNodes"][setup.nodeId]["isPaired"].get<bool>());
        main.call("camera", "setRemoteMic", {{"nodeId", setup.nodeId}, {"enabled", true}});
        const Json obeyed = waitForState(node, [](const Json& s) { return s["localMicEnabled"] == true; });
        EXPECT_TRUE(obeyed["localMicEnabled"].get<bool>())
            << obeyed["logs"].dump() << "\n" << main.state("camera")["logs"].dump();
    }
    {
        SCOPED_TRACE("an unrequested pair response is ignored");
        Json response = envelope("pairResponse");
        response.update({{"targetControllerId", setup.mainId}, {"pairToken", "planted"}, {"accepted", true},
                         {"message", "Paired"},
                         {"node", {{"id", "intruder"}, {"name", "Intruder"}, {"controlPort", 47500}, {"cameras", Json::array()}}}});
        sendFromThirdHost(setup.rig, response, 0);
        const Json state = waitForState(main, [](const Json& s) { return hasLog(s, "Ignoring unexpected pair response from Intruder."); });
        EXPECT_TRUE(hasLog(state, "Ignoring unexpected pair response from Intruder."));
        EXPECT_FALSE(state["remoteNodes"].contains("intruder"));
    }
    {
        SCOPED_TRACE("after five wrong codes the right one is refused too");
        Json wrong = envelope("pairRequest");
        wrong.update({{"targetNodeId", setup.nodeId}, {"controllerId", "thief"}, {"controllerName", "Thief"},
                      {"pairingCode", setup.code == "111111" ? "222222" : "111111"}});
        sendFromThirdHost(setup.rig, wrong, 1, 5);
        Json right = wrong;
        right["pairingCode"] = setup.code;
        const auto answers = sendFromThirdHost(setup.rig, right, 1);
        bool sawRefusal = false;
        for (const Json& answer : answers) {
            if (answer.value("kind", "") != "pairResponse")
                continue;
            EXPECT_FALSE(answer["accepted"].get<bool>());
            EXPECT_EQ(answer["pairToken"], "");
            sawRefusal = true;
        }
        EXPECT_TRUE(sawRefusal);
        const Json state = node.state("camera");
        EXPECT_EQ(state["pairedControllerId"], setup.mainId);
        EXPECT_TRUE(hasLog(state, "Refused a pairing code: too many wrong codes; pairing is locked for a minute."));
    }
}

}  // namespace
}  // namespace vlm::test

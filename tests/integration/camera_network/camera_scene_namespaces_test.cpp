/*
 * Integration test of scene recall on a Main paired with two idle nodes, P and Q, each in its own
 * network namespace. ScenePair starts the three studios, pairs both nodes and switches their
 * previews off. saveScene then fills the quick slots in a given order and saves them as a named
 * scene. While the test calls startPresetLive or stopAllInPreset, a UdpCapture built on the rig
 * for host 0 and port 47500 collects datagrams. commandTrail turns the Main's command messages
 * into short lines such as "P live on", and these are compared in order.
 */
#include "support/appctl_process.h"
#include "support/network_namespace_rig.h"
#include "support/udp_capture.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

// The camera state of a studio once it satisfies the predicate, or the last one seen.
Json sceneStateWhen(AppctlProcess& studio, const std::function<bool(const Json&)>& predicate, int timeoutMs = 8000)
{
    return studio.stateWhen("camera", predicate, timeoutMs);
}

// A Main in host 0 paired with nodes P (host 1) and Q (host 2), all idle.
struct ScenePair {
    // Three hosts: 0 for the Main, 1 for P and 2 for Q; commandTrail maps destination addresses
    // back to these letters.
    NetworkNamespaceRig rig{{3, true, {}}};
    std::unique_ptr<AppctlProcess> main;
    std::unique_ptr<AppctlProcess> p;
    std::unique_ptr<AppctlProcess> q;
    std::string pId, qId, pCamera, qCamera;

    // Uses EXPECT rather than ASSERT so it can still return the studio; a studio that never loaded
    // is returned anyway, and later steps fail on it.
    static std::unique_ptr<AppctlProcess> start(const NetworkNamespaceRig& rig, int host, const std::string& role)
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

    // Fills id and camera from the node's own state, taking its first local camera. It then waits
    // for the Main to hear the node, pairs using the node's code and waits for isPaired.
    void pairWith(AppctlProcess& node, std::string& id, std::string& camera)
    {
        const Json nodeState = node.state("camera");
        id = nodeState["localNodeId"];
        camera = nodeState["localCameras"][0]["id"];
        const Json heard = sceneStateWhen(*main, [&](Json s) { return s["remoteNodes"].contains(id); });
        ASSERT_TRUE(heard["remoteNodes"].contains(id));
        ASSERT_EQ(main->call("camera", "pairWithNode", {{"nodeId", id}, {"code", nodeState["pairingCode"]}})["result"], true);
        const Json paired = sceneStateWhen(*main, [&](Json s) { return s["remoteNodes"][id]["isPaired"] == true; });
        ASSERT_TRUE(paired["remoteNodes"][id]["isPaired"].get<bool>());
    }

    void setUp()
    {
        main = start(rig, 0, "main");
        p = start(rig, 1, "node");
        q = start(rig, 2, "node");
        ASSERT_NO_FATAL_FAILURE(pairWith(*p, pId, pCamera));
        ASSERT_NO_FATAL_FAILURE(pairWith(*q, qId, qCamera));
        // Pairing starts a preview; the scene starts from idle nodes.
        for (const std::string* id : {&pId, &qId})
            main->call("camera", "setRemotePreview", {{"nodeId", *id}, {"enabled", false}});
        // Each node must report its preview off within the default 8 s.
        for (AppctlProcess* node : {p.get(), q.get()})
            EXPECT_FALSE(sceneStateWhen(*node, [](Json s) { return s["localPreviewEnabled"] == false; })
                             ["localPreviewEnabled"].get<bool>());
        // The Main's records must also show both previews off, so each capture below starts from a
        // known idle state.
        const Json idle = sceneStateWhen(*main, [&](Json s) {
            return s["remoteNodes"][pId]["previewEnabled"] == false && s["remoteNodes"][qId]["previewEnabled"] == false;
        });
        ASSERT_FALSE(idle["remoteNodes"][qId]["previewEnabled"].get<bool>());
    }

    // Saves the quick slots (node, camera) in order as a scene; its id.
    std::string saveScene(const std::string& name, const std::vector<std::pair<std::string, std::string>>& slotList)
    {
        // Slot i takes the i-th pair, so the order of slotList is the order a recall visits the
        // nodes, as the expected trails below show.
        for (std::size_t i = 0; i < slotList.size(); ++i)
            main->call("camera", "setQuickPreset",
                       {{"index", i}, {"nodeId", slotList[i].first}, {"cameraId", slotList[i].second}});
        EXPECT_EQ(main->call("camera", "savePreset", {{"name", name}})["result"], true);
        const Json state = main->state("camera");
        // Looks the scene up by name. If two scenes share a name the first one listed wins, and an
        // unknown name yields an empty id.
        for (const Json& scene : state["savedPresets"]) {
            if (scene["name"] == name)
                return scene["id"];
        }
        return {};
    }

    // The commands the Main sent, as "P live on", "Q select", ...
    std::vector<std::string> commandTrail(const std::vector<CapturedDatagram>& datagrams) const
    {
        std::vector<std::string> trail;
        for (const CapturedDatagram& datagram : datagrams) {
            // Parsing with exceptions off returns a discarded value for text that is not JSON;
            // that value is not an object, so the datagram is skipped.
            const Json message = Json::parse(datagram.payload.toStdString(), nullptr, false);
            // Only datagrams sent from the Main's address whose kind is "command" count; all other
            // traffic is left out.
            if (datagram.source != rig.address(0) || !message.is_object() || message.value("kind", "") != "command")
                continue;
            // Destinations other than hosts 1 and 2 show as "?".
            const std::string node = datagram.destination == rig.address(1) ? "P" : datagram.destination == rig.address(2) ? "Q" : "?";
            const std::string command = message.value("command", "");
            // Example: selectCamera with cameraId "c1" sent to host 1 gives "P select c1", and
            // setLive with enabled false sent to host 2 gives "Q live off". Any other command
            // keeps its raw name.
            if (command == "selectCamera")
                trail.push_back(node + " select " + message.value("cameraId", ""));
            else if (command == "setLive" || command == "setPreview")
                trail.push_back(node + (command == "setLive" ? " live " : " preview ")
                                + (message.value("enabled", false) ? "on" : "off"));
            else
                trail.push_back(node + " " + command);
        }
        return trail;
    }
};

// Checks that a recall sends its commands in order, that stop-all turns live off before preview,
// and that two overlapping recalls run one after the other.
TEST(CameraSceneNamespaces, SceneRecallSendsItsCommandsInOrderAndOneRecallAtATime)
{
    if (const auto reason = NetworkNamespaceRig::unavailableReason())
        GTEST_SKIP() << "skipped, needs network namespaces: " << reason->toStdString();
    ScenePair setup;
    ASSERT_TRUE(setup.rig.error().isEmpty()) << setup.rig.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(setup.setUp());
    auto& main = *setup.main;
    // "Both" recalls P then Q, and "Reversed" recalls Q then P.
    const std::string both = setup.saveScene("Both", {{setup.pId, setup.pCamera}, {setup.qId, setup.qCamera}});
    const std::string reversed = setup.saveScene("Reversed", {{setup.qId, setup.qCamera}, {setup.pId, setup.pCamera}});
    ASSERT_FALSE(both.empty());
    ASSERT_FALSE(reversed.empty());
    const std::string selectP = "P select " + setup.pCamera;
    const std::string selectQ = "Q select " + setup.qCamera;

    {
        SCOPED_TRACE("start live: every slot in turn, the last ends on program");
        // The capture exists only inside this block, so its trail holds only this recall's
        // commands.
        UdpCapture capture(setup.rig, 0, 47500);
        ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();
        ASSERT_TRUE(main.call("camera", "startPresetLive", {{"presetId", both}}).contains("result"));
        const Json onProgram = sceneStateWhen(*setup.q, [](Json s) { return s["localLiveEnabled"] == true; });
        EXPECT_TRUE(onProgram["localLiveEnabled"].get<bool>());
        EXPECT_EQ(setup.commandTrail(capture.stop()),
                  (std::vector<std::string>{selectP, "P live on", selectQ, "P live off", "P preview off", "Q live on"}));
        const Json mainState = sceneStateWhen(main, [&](Json s) { return s["programNodeId"] == setup.qId; });
        EXPECT_EQ(mainState["programNodeId"], setup.qId) << mainState["remoteNodes"].dump() << mainState["logs"].dump();
        // P, cut off program, must report not live.
        EXPECT_FALSE(sceneStateWhen(*setup.p, [](Json s) { return s["localLiveEnabled"] == false; })
                         ["localLiveEnabled"].get<bool>());
    }
    {
        SCOPED_TRACE("stop all: live off before preview off");
        // Reads the Main's records first because the expected trail is built from them, so a node
        // that is already off should get no command.
        const Json before = sceneStateWhen(main, [&](Json s) {
            return s["remoteNodes"][setup.qId]["liveEnabled"] == true && s["remoteNodes"][setup.qId]["previewEnabled"] == true;
        });
        ASSERT_TRUE(before["remoteNodes"][setup.qId]["liveEnabled"].get<bool>());
        UdpCapture capture(setup.rig, 0, 47500);
        ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();
        ASSERT_TRUE(main.call("camera", "stopAllInPreset", {{"presetId", both}}).contains("result"));
        std::vector<std::string> expected;
        // P's commands come before Q's, and for each node live off comes before preview off.
        for (const auto& [id, name] : {std::pair{setup.pId, "P"}, std::pair{setup.qId, "Q"}}) {
            if (before["remoteNodes"][id]["liveEnabled"] == true)
                expected.push_back(std::string(name) + " live off");
            if (before["remoteNodes"][id]["previewEnabled"] == true)
                expected.push_back(std::string(name) + " preview off");
        }
        EXPECT_EQ(setup.commandTrail(capture.stop()), expected) << main.state("camera")["logs"].dump();
        EXPECT_FALSE(sceneStateWhen(*setup.q, [](Json s) {
                         return s["localLiveEnabled"] == false && s["localPreviewEnabled"] == false;
                     })["localLiveEnabled"].get<bool>());
        const Json logs = main.state("camera")["logs"];
        // The Main's log must contain this exact line with the scene's name.
        EXPECT_NE(std::find(logs.begin(), logs.end(), "Stopped all in preset \"Both\"."), logs.end());
    }
    {
        SCOPED_TRACE("two recalls started together run one after the other");
        const Json idle = sceneStateWhen(main, [&](Json s) {
            return s["remoteNodes"][setup.qId]["liveEnabled"] == false && s["remoteNodes"][setup.qId]["previewEnabled"] == false
                && s["remoteNodes"][setup.pId]["previewEnabled"] == false;
        });
        ASSERT_FALSE(idle["remoteNodes"][setup.qId]["liveEnabled"].get<bool>());
        UdpCapture capture(setup.rig, 0, 47500);
        ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();
        // Lines the Main process printed earlier are skipped, because waitFor starts at this index
        // and so counts only replies to these two recalls.
        const int from = static_cast<int>(main.process().lines().size());
        for (const std::string& id : {both, reversed})
            main.send({{"vm", "camera"}, {"op", "startPresetLive"}, {"args", {{"presetId", id}}}, {"async", true}});
        int finished = 0;
        main.waitFor(
            [&](const Json& line) {
                // Each reply line whose op is startPresetLive and that carries a result adds one,
                // since the bool counts as 0 or 1.
                finished += line.value("op", "") == "startPresetLive" && line.contains("result");
                return finished == 2;
            },
            15000, from);
        ASSERT_EQ(finished, 2);
        const std::vector<std::string> trail = setup.commandTrail(capture.stop());
        const std::vector<std::string> first{selectP, "P live on", selectQ, "P live off", "P preview off", "Q live on"};
        // The first six commands must be the whole first recall, unmixed; the second recall's
        // commands come only after them.
        ASSERT_GT(trail.size(), first.size());
        EXPECT_EQ(std::vector<std::string>(trail.begin(), trail.begin() + 6), first);
        // The second: Q, on program, is pressed off; then P goes live.
        EXPECT_EQ(trail[6], selectQ);
        EXPECT_EQ(trail[7], "Q live off");
        // The second recall, Reversed, ends with P live, so P holds program afterwards.
        EXPECT_EQ(trail.back(), "P live on") << main.state("camera")["logs"].dump() << main.state("camera")["remoteNodes"].dump();
        EXPECT_EQ(sceneStateWhen(main, [&](Json s) { return s["programNodeId"] == setup.pId; })["programNodeId"],
                  setup.pId);
    }
}

}  // namespace
}  // namespace vlm::test

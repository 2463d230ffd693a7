/*
 * Runs Mains and nodes as studios in hosts of a NetworkNamespaceRig and checks the camera pairing
 * protocol end to end. Studios are driven through AppctlProcess calls and observed by polling
 * their camera state until a predicate holds. PairedPair pairs host 0's Main with host 1's node by
 * code and leaves host 2 free for a scripted Python peer. That peer sends forged datagrams in the
 * shared JSON envelope while UdpCapture records what one host's side sent or received. The tests
 * cover each way of pairing, remote commands and the node's status, restarts, a camera app joining
 * by URI, forged traffic of every message kind, and a Main that has given a request up.
 */
#include "integration/camera_network/scripted_camera_app.h"
#include "support/appctl_process.h"
#include "support/line_process.h"
#include "support/network_namespace_rig.h"
#include "support/udp_capture.h"
#include "support/wait_until.h"
#include "viewmodels/camera/local_camera_view_model.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

// The system's interpreter, which scripts/setup installs: a version manager's shim found first
// on the path can take seconds to start each scripted peer.
constexpr const char* kPython = "/usr/bin/python3";

// A loaded appctl studio in one host of the rig, in a role.
std::unique_ptr<AppctlProcess> studioAs(const NetworkNamespaceRig& rig, int host, const std::string& role)
{
    // Loaded when the camera state reports a non-empty node id within 15 s; only then is the role
    // set.
    auto studio = std::make_unique<AppctlProcess>(rig.execPrefix(host));
    EXPECT_TRUE(waitUntil(
        [&]() {
            const Json state = studio->state("camera", 2000);
            return state.is_object() && !state["localNodeId"].get<std::string>().empty();
        },
        15000));
    // EXPECT instead of ASSERT because the helper returns a value; a failed role change shows in
    // the caller's later waits.
    EXPECT_TRUE(studio->call("camera", "setRole", {{"role", role}}).contains("result"));
    return studio;
}

// True only when one log entry equals the whole line; a substring of an entry does not count.
bool hasLog(const Json& state, const std::string& line)
{
    const auto& logs = state["logs"];
    return std::find(logs.begin(), logs.end(), line) != logs.end();
}

// Waits until the studio's camera state satisfies the predicate; gives the last state seen.
Json waitForState(AppctlProcess& studio, const std::function<bool(const Json&)>& predicate, int timeoutMs = 30000)
{
    // Gives the last state seen even when the predicate never held, so callers check the returned
    // state again with an assertion.
    return studio.stateWhen("camera", predicate, timeoutMs);
}

// A Main on host 0 paired by code with a node on host 1, with host 2 left free. pair() uses fatal
// assertions in a void method, so callers wrap it in ASSERT_NO_FATAL_FAILURE and call it only
// after ASSERT_RIG.
struct PairedPair {
    NetworkNamespaceRig rig{{3, true, {}}};
    std::unique_ptr<AppctlProcess> main;
    std::unique_ptr<AppctlProcess> node;
    std::string mainId;
    std::string nodeId;
    // The node's pairing code, read before pairing and reused by tests that send it from another
    // host.
    std::string code;

    void pair()
    {
        main = studioAs(rig, 0, "main");
        node = studioAs(rig, 1, "node");
        mainId = main->state("camera")["localNodeId"];
        const Json nodeState = node->state("camera");
        nodeId = nodeState["localNodeId"];
        code = nodeState["pairingCode"];
        // pairWithNode needs the node in the Main's list, so the Main must have heard a hello
        // first.
        const Json heard = waitForState(*main, [&](Json s) { return s["remoteNodes"].contains(nodeId); });
        ASSERT_TRUE(heard["remoteNodes"].contains(nodeId));
        // A true result does not yet mean paired; that is read from isPaired below.
        ASSERT_EQ(main->call("camera", "pairWithNode", {{"nodeId", nodeId}, {"code", code}})["result"], true);
        const Json paired = waitForState(*main, [&](Json s) { return s["remoteNodes"][nodeId]["isPaired"] == true; });
        ASSERT_TRUE(paired["remoteNodes"][nodeId]["isPaired"].get<bool>());
        // The node names the Main as its controller once the pairing is accepted.
        EXPECT_EQ(node->state("camera")["pairedControllerId"], mainId);
    }
};

// Both sides hold the same token for each other.
void expectPairedWithOneToken(AppctlProcess& main, AppctlProcess& node, const std::string& mainId,
                              const std::string& nodeId, const std::string& previousToken)
{
    // The node must hold the Main as controller with a token unlike previousToken, so a token left
    // from an earlier pairing cannot end the wait; an empty previousToken lets any string token
    // through.
    const Json onNode = waitForState(node, [&](Json s) {
        return s["pairedControllerId"] == mainId && s["pairedControllerToken"].is_string()
            && s["pairedControllerToken"] != previousToken;
    });
    ASSERT_EQ(onNode["pairedControllerId"], mainId) << onNode["logs"].dump();
    const std::string token = onNode["pairedControllerToken"];
    EXPECT_NE(token, previousToken);
    // The Main must then list the node as paired with exactly that token, so both sides agree.
    const Json onMain = waitForState(main, [&](Json s) {
        return s["remoteNodes"][nodeId]["isPaired"] == true && s["remoteNodes"][nodeId]["pairToken"] == token;
    });
    EXPECT_EQ(onMain["remoteNodes"][nodeId]["pairToken"], token) << onMain["logs"].dump();
    EXPECT_TRUE(onMain["remoteNodes"][nodeId]["isPaired"].get<bool>());
}

// Pairs a Main and a node in turn by typed connect code, by pairing URI while already paired, by
// URI after unpair, and by Connect accepted by the node's user; then a Connect is declined. Each
// success must leave one new token on both sides.
TEST(CameraPairingNamespaces, EveryWayOfPairingReachesBothSides)
{
    SKIP_WITHOUT_NAMESPACES();
    NetworkNamespaceRig rig({2, true, {}});
    ASSERT_RIG(rig);
    auto main = studioAs(rig, 0, "main");
    auto node = studioAs(rig, 1, "node");
    const std::string mainId = main->state("camera")["localNodeId"];
    const std::string mainName = main->state("camera")["localNodeName"];
    const Json nodeState = node->state("camera");
    const std::string nodeId = nodeState["localNodeId"];
    const std::string nodeName = nodeState["localNodeName"];
    // The Main must have heard the node before any ticket is used.
    ASSERT_TRUE(waitForState(*main, [&](Json s) { return s["remoteNodes"].contains(nodeId); })["remoteNodes"]
                    .contains(nodeId));
    // The ticket carries both a URI and a connect code; the URI must name the node's host address
    // as h.
    const Json ticket = node->call("camera", "pairingTicket")["result"];
    ASSERT_TRUE(ticket.is_object());
    EXPECT_TRUE(ticket["uri"].get<std::string>().starts_with("velmorant://pair?h=" + rig.address(1).toStdString()))
        << ticket.dump();

    // Empty at first, so the first pairing may give any token.
    std::string token;
    {
        SCOPED_TRACE("a connect code typed in lower case without dashes");
        std::string typed;
        // Dashes are dropped and letters lowered, so "AB-12" is typed as "ab12"; the Main must
        // accept a code in that form.
        for (const char c : ticket["connectCode"].get<std::string>()) {
            if (c != '-')
                typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        ASSERT_EQ(main->call("camera", "pairWithTicket", {{"ticket", typed}})["result"], true);
        ASSERT_NO_FATAL_FAILURE(expectPairedWithOneToken(*main, *node, mainId, nodeId, token));
        // Kept as previousToken for the next pairing, which must give a different one.
        token = node->state("camera")["pairedControllerToken"];
    }
    // Unpairing counts as done once the node's controller is cleared; a fatal failure inside only
    // leaves the lambda, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    const auto unpair = [&]() {
        main->call("camera", "unpairRemoteNode", {{"nodeId", nodeId}});
        ASSERT_TRUE(waitForState(*node, [](Json s) { return s["pairedControllerId"].is_null(); })["pairedControllerId"]
                        .is_null());
    };
    {
        SCOPED_TRACE("pairing a node this Main holds again keeps the token both sides hold");
        // While already paired, the Main refuses the node's response, logs why and keeps the token
        // it holds.
        ASSERT_EQ(main->call("camera", "pairWithTicket", {{"ticket", ticket["uri"]}})["result"], true);
        const std::string refusal =
            "Refused pair response from " + nodeName + ": this Main already holds a pairing with " + nodeId + ".";
        const Json refused = waitForState(*main, [&](Json s) { return hasLog(s, refusal); });
        EXPECT_TRUE(hasLog(refused, refusal)) << refused["logs"].dump();
        EXPECT_EQ(refused["remoteNodes"][nodeId]["pairToken"], token);
        // The node was never confirmed in its new grant: it keeps the pairing the Main holds.
        pumpEvents(app::LocalCameraViewModel::kControllerConfirmMs + 1000);
        // Checked after the node's confirm window plus 1 s have passed: the token is the same on
        // both sides.
        EXPECT_EQ(node->state("camera")["pairedControllerToken"], token);
        EXPECT_EQ(main->state("camera")["remoteNodes"][nodeId]["pairToken"], token);
    }
    {
        SCOPED_TRACE("the pairing URI after Unpair");
        ASSERT_NO_FATAL_FAILURE(unpair());
        // After unpair the same URI pairs again, and the new token must differ from the old one.
        ASSERT_EQ(main->call("camera", "pairWithTicket", {{"ticket", ticket["uri"]}})["result"], true);
        ASSERT_NO_FATAL_FAILURE(expectPairedWithOneToken(*main, *node, mainId, nodeId, token));
        token = node->state("camera")["pairedControllerToken"];
    }
    {
        SCOPED_TRACE("the node's user accepts");
        ASSERT_NO_FATAL_FAILURE(unpair());
        // Connect carries no code, so the node shows an incoming request that its user has to
        // accept.
        ASSERT_EQ(main->call("camera", "pairWithDiscoveredNode", {{"nodeId", nodeId}})["result"], true);
        ASSERT_TRUE(waitForState(*node, [](Json s) { return s["incomingPairRequest"].is_object(); })
                        ["incomingPairRequest"].is_object());
        node->call("camera", "acceptIncomingPairRequest");
        ASSERT_NO_FATAL_FAILURE(expectPairedWithOneToken(*main, *node, mainId, nodeId, token));
        EXPECT_TRUE(hasLog(main->state("camera"), "Paired with " + nodeName + "."));
    }
    {
        SCOPED_TRACE("the node's user declines");
        ASSERT_NO_FATAL_FAILURE(unpair());
        ASSERT_EQ(main->call("camera", "pairWithDiscoveredNode", {{"nodeId", nodeId}})["result"], true);
        const Json asked = waitForState(*node, [](Json s) { return s["incomingPairRequest"].is_object(); });
        ASSERT_TRUE(asked["incomingPairRequest"].is_object()) << asked["logs"].dump();
        // The request shows the node's user the Main's id, name and host 0 address.
        EXPECT_EQ(asked["incomingPairRequest"]["controllerId"], mainId);
        EXPECT_EQ(asked["incomingPairRequest"]["controllerName"], mainName);
        EXPECT_EQ(asked["incomingPairRequest"]["address"], rig.address(0).toStdString());
        node->call("camera", "declineIncomingPairRequest");
        // The Main logs the decline after the node's name and keeps the node unpaired.
        const std::string failed = "Pairing failed for " + nodeName + ": Declined";
        const Json refused = waitForState(*main, [&](Json s) { return hasLog(s, failed); });
        EXPECT_TRUE(hasLog(refused, failed)) << refused["logs"].dump();
        EXPECT_FALSE(refused["remoteNodes"][nodeId]["isPaired"].get<bool>());
        EXPECT_TRUE(node->state("camera")["pairedControllerId"].is_null());
        // Declined: the same Main asking again within the minute is not shown.
        ASSERT_EQ(main->call("camera", "pairWithDiscoveredNode", {{"nodeId", nodeId}})["result"], true);
        pumpEvents(4500);
        EXPECT_TRUE(node->state("camera")["incomingPairRequest"].is_null());
    }
}

// A paired Main steers the node's preview, camera, mic and live state. The node's status, sent
// back after each change, corrects the Main's view, including when the node's user switches the
// camera off.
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
    EXPECT_TRUE(waitForState(node, [](Json s) { return s["localPreviewEnabled"] == true; })["localPreviewEnabled"]);
    // Turned off from the Main, the node's preview follows.
    main.call("camera", "setRemotePreview", {{"nodeId", id}, {"enabled", false}});
    EXPECT_FALSE(waitForState(node, [](Json s) { return s["localPreviewEnabled"] == false; })["localPreviewEnabled"]);

    // A second camera reaches the Main in the node's status; the Main switches the node to it.
    ASSERT_TRUE(node.call("camera", "addOrUpdateLocalCamera",
                          {{"name", "Back"}, {"kind", "deviceCamera"}, {"deviceId", "back"}, {"fps", 30}})
                    .contains("result"));
    // The Main learns of the camera added on the node only through the node's status; the wait
    // ends when two are listed.
    const Json twoCameras = waitForState(main, [&](Json s) { return s["remoteNodes"][id]["cameras"].size() == 2; });
    ASSERT_EQ(twoCameras["remoteNodes"][id]["cameras"].size(), 2u);
    // Taken as index 1, the camera added second.
    const std::string back = twoCameras["remoteNodes"][id]["cameras"][1]["id"];
    // It must not be active already, or switching to it would prove nothing.
    ASSERT_NE(twoCameras["remoteNodes"][id]["activeCameraId"], back);
    main.call("camera", "selectRemoteCamera", {{"nodeId", id}, {"cameraId", back}});
    // The node switches, and its status then moves the Main's view to the same camera.
    EXPECT_EQ(waitForState(node, [&](Json s) { return s["localActiveCameraId"] == back; })["localActiveCameraId"], back);
    EXPECT_EQ(waitForState(main, [&](Json s) { return s["remoteNodes"][id]["activeCameraId"] == back; })
                  ["remoteNodes"][id]["activeCameraId"],
              back);

    main.call("camera", "setRemoteMic", {{"nodeId", id}, {"enabled", true}});
    EXPECT_TRUE(waitForState(node, [](Json s) { return s["localMicEnabled"] == true; })["localMicEnabled"]);
    main.call("camera", "setRemoteLive", {{"nodeId", id}, {"enabled", true}});
    EXPECT_TRUE(waitForState(node, [](Json s) { return s["localLiveEnabled"] == true; })["localLiveEnabled"]);
    // Going live makes the node the Main's program.
    EXPECT_EQ(waitForState(main, [&](Json s) { return s["programNodeId"] == id; })["programNodeId"], id);

    // The node's user switches the camera off: its status takes the node off program on the Main.
    node.call("camera", "setNodeCameraOff", {{"off", true}});
    const Json corrected = waitForState(main, [&](Json s) { return s["remoteNodes"][id]["cameraOff"] == true; });
    EXPECT_TRUE(corrected["remoteNodes"][id]["cameraOff"].get<bool>());
    // The node's status clears live on the Main, and programNodeId with it.
    EXPECT_FALSE(corrected["remoteNodes"][id]["liveEnabled"].get<bool>());
    EXPECT_TRUE(corrected["programNodeId"].is_null());
    // The Main refuses to go live for a node whose camera is off; the log is checked at once, with
    // no wait, and the node stays off live.
    main.call("camera", "setRemoteLive", {{"nodeId", id}, {"enabled", true}});
    EXPECT_TRUE(hasLog(main.state("camera"), "Cannot go live for " + corrected["remoteNodes"][id]["name"].get<std::string>()
                                                 + ": its camera is switched off on the device."));
    EXPECT_FALSE(node.state("camera")["localLiveEnabled"].get<bool>());

    // Switched off from the Main: only the node's user can switch it back on.
    const std::string mainName = main.state("camera")["localNodeName"];
    node.call("camera", "setNodeCameraOff", {{"off", false}});
    // Switched back on by the node's user first, so the Main's switch-off below starts from a
    // camera that is on.
    ASSERT_FALSE(waitForState(main, [&](Json s) { return s["remoteNodes"][id]["cameraOff"] == false; })
                     ["remoteNodes"][id]["cameraOff"].get<bool>());
    // Switched off from the Main, the node records it and logs the Main's name.
    main.call("camera", "setRemoteCameraOff", {{"nodeId", id}});
    const Json switchedOff = waitForState(node, [](Json s) { return s["nodeCameraOff"] == true; });
    EXPECT_TRUE(switchedOff["nodeCameraOff"].get<bool>());
    EXPECT_TRUE(hasLog(switchedOff, "Camera turned off by " + mainName + ".")) << switchedOff["logs"].dump();
    ASSERT_TRUE(waitForState(main, [&](Json s) { return s["remoteNodes"][id]["cameraOff"] == true; })
                    ["remoteNodes"][id]["cameraOff"].get<bool>());
    main.call("camera", "setRemotePreview", {{"nodeId", id}, {"enabled", true}});
    // Preview is refused the same way while the camera is off on the device; the name comes from
    // the earlier snapshot of the same node.
    EXPECT_TRUE(hasLog(main.state("camera"), "Cannot start preview for " + corrected["remoteNodes"][id]["name"].get<std::string>()
                                                 + ": its camera is switched off on the device."));
    EXPECT_FALSE(node.state("camera")["localPreviewEnabled"].get<bool>());

    // An unpair on the Main ends the pairing on both sides.
    main.call("camera", "unpairRemoteNode", {{"nodeId", id}});
    // The node learns of the unpair and logs the disconnect; the Main keeps the node listed but
    // unpaired.
    const Json unpaired = waitForState(node, [](Json s) { return s["pairedControllerId"].is_null(); });
    EXPECT_TRUE(unpaired["pairedControllerId"].is_null());
    EXPECT_TRUE(hasLog(unpaired, "Main controller disconnected."));
    EXPECT_FALSE(main.state("camera")["remoteNodes"][id]["isPaired"].get<bool>());
}

// Each side is restarted in turn; the pairing must come back with the same token, and commands
// must still reach the node.
TEST(CameraPairingNamespaces, APairingSurvivesARestartOfEitherSide)
{
    SKIP_WITHOUT_NAMESPACES();
    PairedPair setup;
    ASSERT_RIG(setup.rig);
    ASSERT_NO_FATAL_FAILURE(setup.pair());
    auto& main = *setup.main;
    auto& node = *setup.node;
    const std::string& id = setup.nodeId;
    const std::string mainName = main.state("camera")["localNodeName"];
    // The token both sides hold; it must survive both restarts unchanged.
    const std::string token = node.state("camera")["pairedControllerToken"];

    // Restarts the process in the same host, waits up to 15 s for its node id and sets the role
    // again, so the test does not rely on the role being restored.
    const auto restartAs = [](AppctlProcess& studio, const std::string& role) {
        ASSERT_TRUE(studio.restart()) << studio.process().errorOutput().toStdString();
        ASSERT_TRUE(waitForState(studio, [](Json s) { return !s["localNodeId"].get<std::string>().empty(); },
                                 15000)
                        .is_object());
        ASSERT_TRUE(studio.call("camera", "setRole", {{"role", role}}).contains("result"));
    };
    {
        SCOPED_TRACE("the node restarts");
        ASSERT_NO_FATAL_FAILURE(restartAs(node, "node"));
        const Json restored = node.state("camera");
        // The node restores the pairing from what it saved, logs the Main's name and keeps the
        // token.
        EXPECT_TRUE(hasLog(restored, "Restored pairing with " + mainName + ".")) << restored["logs"].dump();
        EXPECT_EQ(restored["pairedControllerToken"], token);
        // A command after the restart must still be obeyed.
        main.call("camera", "setRemoteMic", {{"nodeId", id}, {"enabled", true}});
        const Json obeyed = waitForState(node, [](Json s) { return s["localMicEnabled"] == true; });
        EXPECT_TRUE(obeyed["localMicEnabled"].get<bool>()) << obeyed["logs"].dump();
    }
    {
        SCOPED_TRACE("the Main restarts");
        ASSERT_NO_FATAL_FAILURE(restartAs(main, "main"));
        // The saved token, confirmed by the node's next hello.
        const Json again = waitForState(main, [&](Json s) { return s["remoteNodes"][id]["isPaired"] == true; });
        ASSERT_TRUE(again["remoteNodes"][id]["isPaired"].get<bool>()) << again["logs"].dump();
        EXPECT_EQ(again["remoteNodes"][id]["pairToken"], token);
        // Mic off, the reverse of the earlier section, so the change is visible on the node.
        main.call("camera", "setRemoteMic", {{"nodeId", id}, {"enabled", false}});
        const Json obeyed = waitForState(node, [](Json s) { return s["localMicEnabled"] == false; });
        EXPECT_FALSE(obeyed["localMicEnabled"].get<bool>()) << obeyed["logs"].dump();
    }
}


// Host 2 runs the scripted camera app with the Main's join URI. The app must read the Main's
// address, port, id, join token and name from it. With a wrong token it is ignored; with the right
// one it is paired under a token of its own.
TEST(CameraPairingNamespaces, ACameraAppJoinsWithTheTokenOfTheJoinUri)
{
    SKIP_WITHOUT_NAMESPACES();
    NetworkNamespaceRig rig({3, true, {}});
    ASSERT_RIG(rig);
    auto main = studioAs(rig, 0, "main");
    const std::string mainId = main->state("camera")["localNodeId"];
    // The join URI needs a join token and the Main's address, so both must be non-empty before
    // joinUri is called.
    main->call("camera", "ensureJoinToken");
    const Json joinState = waitForState(*main, [](Json s) {
        return !s["joinToken"].get<std::string>().empty() && !s["localAddress"].get<std::string>().empty();
    });
    const std::string joinToken = joinState["joinToken"];
    const std::string uri = main->call("camera", "joinUri")["result"];

    LineProcess camera;
    // The URI is passed as the script's argument; the app's output lines are read back as JSON.
    ASSERT_TRUE(camera.start(rig.execPrefix(2) << kPython << "-u" << "-c" << kCameraApp << QString::fromStdString(uri)));
    // Only printed lines that parse as JSON objects reach the predicate; anything else is skipped.
    // Each wait lasts up to 8 s from the given line index.
    const auto lineWith = [&](const std::function<bool(const Json&)>& predicate, int from = 0) {
        return camera.waitForLine(
            [&](const std::string& line) {
                const Json json = Json::parse(line, nullptr, false);
                return json.is_object() && predicate(json);
            },
            8000, from);
    };
    // The "read" line holds the fields the app parsed out of the URI.
    const int readAt = lineWith([](const Json& line) { return line.contains("read"); });
    ASSERT_GE(readAt, 0) << camera.errorOutput().toStdString();
    const Json read = Json::parse(camera.lines()[readAt])["read"];
    EXPECT_EQ(read["h"], rig.address(0).toStdString());
    EXPECT_EQ(read["p"], 47500);
    EXPECT_EQ(read["i"], mainId);
    EXPECT_EQ(read["t"], joinToken);
    EXPECT_EQ(read["name"], main->state("camera")["localNodeName"]);

    const auto isPairRequest = [](const Json& line) {
        return line.contains("message") && line["message"].value("kind", "") == "pairRequest";
    };
    {
        SCOPED_TRACE("a wrong token is ignored and nothing is sent to the camera");
        // Written to the app's input as a token; the Main logs it as invalid and does not list the
        // app's node.
        camera.writeLine("0123456789abcdef0123456789abcdef");
        const Json ignored = waitForState(*main, [](Json s) {
            return hasLog(s, "Ignored a join request with an invalid token.");
        });
        EXPECT_TRUE(hasLog(ignored, "Ignored a join request with an invalid token.")) << ignored["logs"].dump();
        EXPECT_FALSE(ignored["remoteNodes"].contains("cam-1"));
    }
    // Lines before this index were printed before "right" was written, so a pair request among
    // them fails the check below.
    const int rightAt = static_cast<int>(camera.lines().size());
    camera.writeLine("right");
    // The Main answers the right token with a pair request sent from host 0, carrying the app's
    // node id "cam-1" and the code "123456" that the test expects from the app.
    const int requestAt = lineWith(isPairRequest);
    ASSERT_GE(requestAt, rightAt) << "a pair request before the right token was sent";
    const Json request = Json::parse(camera.lines()[requestAt]);
    EXPECT_EQ(request["from"], rig.address(0).toStdString());
    EXPECT_EQ(request["message"]["targetNodeId"], "cam-1");
    EXPECT_EQ(request["message"]["controllerId"], mainId);
    EXPECT_EQ(request["message"]["pairingCode"], "123456");

    // The pairing completes with the token the app returned and the app's host 2 address.
    const Json paired = waitForState(*main, [](Json s) { return s["remoteNodes"]["cam-1"]["isPaired"] == true; });
    ASSERT_TRUE(paired["remoteNodes"]["cam-1"]["isPaired"].get<bool>()) << paired["logs"].dump();
    EXPECT_EQ(paired["remoteNodes"]["cam-1"]["pairToken"], "camera-token");
    EXPECT_EQ(paired["remoteNodes"]["cam-1"]["address"], rig.address(2).toStdString());
    EXPECT_TRUE(hasLog(paired, "Camera \"Phone Cam\" scanned the join code."));
    EXPECT_TRUE(hasLog(paired, "Paired with Phone Cam."));

    // The Main then starts the camera's preview, with the token the camera gave it.
    const int previewAt = lineWith([](const Json& line) {
        return line.contains("message") && line["message"].value("kind", "") == "command"
            && line["message"].value("command", "") == "setPreview";
    });
    ASSERT_GE(previewAt, 0);
    const Json preview = Json::parse(camera.lines()[previewAt])["message"];
    // The setPreview command must carry the token the app gave, not the join token.
    EXPECT_EQ(preview["pairToken"], "camera-token");
    EXPECT_EQ(preview["enabled"], true);
}

// A scripted peer in the third host: sends a datagram (repeated if asked), then prints what
// comes back until the awaited number of pair responses is in (3 s at most).
std::vector<Json> sendFromThirdHost(const NetworkNamespaceRig& rig, const Json& message, int toHost,
                                    int repetitions = 1, int awaitedResponses = 0)
{
    // Bound to 47500 in host 2, so answers sent back to the sender's port reach the script. The
    // message goes out repetitions times 50 ms apart, then each received datagram is printed until
    // awaitedResponses pair responses are in or 3 s pass; the 0.2 s timeout lets the loop check
    // that deadline. With 0 awaited it sends and exits; with 5 and 5 it sends five over about 250
    // ms and waits for five responses.
    LineProcess peer;
    QStringList command = rig.execPrefix(2);
    command << kPython << "-u" << "-c"
            << QString::fromStdString(
                   "import json, socket, sys, time\n"
                   "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                   "s.bind(('0.0.0.0', 47500))\n"
                   "s.settimeout(0.2)\n"
                   "for i in range(" + std::to_string(repetitions) + "):\n"
                   "    s.sendto(sys.argv[1].encode(), ('" + rig.address(toHost).toStdString() + "', 47500))\n"
                   "    time.sleep(0.05)\n"
                   "responses = 0\n"
                   "end = time.time() + 3\n"
                   "while responses < " + std::to_string(awaitedResponses) + " and time.time() < end:\n"
                   "    try:\n"
                   "        data, source = s.recvfrom(65536)\n"
                   "        print(data.decode())\n"
                   "        responses += json.loads(data).get('kind') == 'pairResponse'\n"
                   "    except socket.timeout:\n"
                   "        pass\n"
                   "print('done')\n")
            << QString::fromStdString(message.dump());
    EXPECT_TRUE(peer.start(command));
    // 10 s covers the sends plus up to 3 s of listening.
    EXPECT_GE(peer.waitForLine([](const std::string& line) { return line == "done"; }, 10000), 0)
        << peer.errorOutput().toStdString();
    std::vector<Json> received;
    // "done" and any other text that is not a JSON object are dropped, so only received datagrams
    // come back.
    for (const auto& line : peer.lines()) {
        const Json datagram = Json::parse(line, nullptr, false);
        if (datagram.is_object())
            received.push_back(datagram);
    }
    return received;
}

Json envelope(const std::string& kind)
{
    // The fields every protocol datagram here carries; callers add the rest with update.
    return {{"scope", "velmorant.localCamera"}, {"protocol", 1}, {"kind", kind}};
}

// With PairedPair's pairing in place, host 2 sends forged pair requests, statuses, commands and
// responses in turn. None may give it a token, move or command the real node, or make the Main
// pair. The sections run in order and share state.
TEST(CameraPairingNamespaces, AttacksFromAThirdHostFail)
{
    SKIP_WITHOUT_NAMESPACES();
    PairedPair setup;
    ASSERT_RIG(setup.rig);
    ASSERT_NO_FATAL_FAILURE(setup.pair());
    auto& main = *setup.main;
    auto& node = *setup.node;
    const std::string nodeAddress = setup.rig.address(1).toStdString();
    // Records datagrams at the Main's host on 47500 for the whole test; they are read in the last
    // section.
    UdpCapture capture(setup.rig, 0, 47500);
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();

    {
        SCOPED_TRACE("claiming the Main's controller id without the token gets no token");
        // The Main's real controller id with a wrong code: any pair response must carry an empty
        // token, and a missing field reads as "?" and fails. One response is awaited.
        Json request = envelope("pairRequest");
        request.update({{"targetNodeId", setup.nodeId}, {"controllerId", setup.mainId}, {"controllerName", "Fake"},
                        {"pairingCode", "000000"}});
        const auto answers = sendFromThirdHost(setup.rig, request, 1, 1, 1);
        for (const Json& answer : answers) {
            if (answer.value("kind", "") == "pairResponse") {
                EXPECT_EQ(answer.value("pairToken", "?"), "") << answer.dump();
            }
        }
        EXPECT_EQ(node.state("camera")["pairedControllerId"], setup.mainId);
    }
    {
        SCOPED_TRACE("a status without the token does not move the paired node");
        // A status in the node's name with a guessed token must not change the address the Main
        // holds for the node.
        Json status = envelope("nodeStatus");
        status.update({{"targetControllerId", setup.mainId}, {"pairToken", "guess"},
                       {"node", {{"id", setup.nodeId}, {"name", "Spoof"}, {"controlPort", 47500}, {"cameras", Json::array()}}}});
        // No response awaited, so the script sends once and exits.
        sendFromThirdHost(setup.rig, status, 0);
        // 500 ms for the Main to handle the datagram before its state is read.
        pumpEvents(500);
        EXPECT_EQ(main.state("camera")["remoteNodes"][setup.nodeId]["address"], nodeAddress);
        // The Main's commands keep reaching the real node.
        const Json after = waitForState(main, [&](Json s) { return s["remoteNodes"][setup.nodeId]["isPaired"] == true; });
        ASSERT_TRUE(after["remoteNodes"][setup.nodeId]["isPaired"].get<bool>());
        // Turns the mic on; the next section relies on it being on.
        main.call("camera", "setRemoteMic", {{"nodeId", setup.nodeId}, {"enabled", true}});
        const Json obeyed = waitForState(node, [](Json s) { return s["localMicEnabled"] == true; });
        EXPECT_TRUE(obeyed["localMicEnabled"].get<bool>())
            << obeyed["logs"].dump() << "\n" << main.state("camera")["logs"].dump();
    }
    {
        SCOPED_TRACE("a command in the Main's name with a guessed token changes nothing");
        Json command = envelope("command");
        // A command to the node in the Main's name with a guessed token: the node logs it as
        // coming from an unpaired controller and keeps the mic on.
        command.update({{"targetNodeId", setup.nodeId}, {"controllerId", setup.mainId}, {"pairToken", "guess"},
                        {"command", "setMic"}, {"cameraId", nullptr}, {"enabled", false}});
        sendFromThirdHost(setup.rig, command, 1);
        const Json state = waitForState(node, [](Json s) { return hasLog(s, "Ignored command from an unpaired controller."); });
        EXPECT_TRUE(hasLog(state, "Ignored command from an unpaired controller.")) << state["logs"].dump();
        EXPECT_TRUE(state["localMicEnabled"].get<bool>());
    }
    {
        SCOPED_TRACE("an unrequested pair response is ignored");
        Json response = envelope("pairResponse");
        // A pair response the Main never asked for, naming a new node: it is logged and the node
        // is not added.
        response.update({{"targetControllerId", setup.mainId}, {"pairToken", "planted"}, {"accepted", true},
                         {"message", "Paired"},
                         {"node", {{"id", "intruder"}, {"name", "Intruder"}, {"controlPort", 47500}, {"cameras", Json::array()}}}});
        sendFromThirdHost(setup.rig, response, 0);
        const Json state = waitForState(main, [](Json s) { return hasLog(s, "Ignoring unexpected pair response from Intruder."); });
        EXPECT_TRUE(hasLog(state, "Ignoring unexpected pair response from Intruder."));
        EXPECT_FALSE(state["remoteNodes"].contains("intruder"));
    }
    {
        SCOPED_TRACE("after five wrong codes the right one is refused too");
        Json wrong = envelope("pairRequest");
        // Another controller with a code chosen to be wrong: 111111, or 222222 when the real code
        // is 111111.
        wrong.update({{"targetNodeId", setup.nodeId}, {"controllerId", "thief"}, {"controllerName", "Thief"},
                      {"pairingCode", setup.code == "111111" ? "222222" : "111111"}});
        // Five sends and five awaited refusals, one per wrong code.
        const auto refusals = sendFromThirdHost(setup.rig, wrong, 1, 5, 5);
        EXPECT_EQ(std::count_if(refusals.begin(), refusals.end(),
                                [](const Json& answer) { return answer.value("kind", "") == "pairResponse"; }),
                  5);
        Json right = wrong;
        // After five wrong codes the real code is refused too, with an empty token; the node logs
        // the one-minute lock and stays paired to the Main.
        right["pairingCode"] = setup.code;
        const auto answers = sendFromThirdHost(setup.rig, right, 1, 1, 1);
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
    {
        SCOPED_TRACE("the Main's own pairing code is in no datagram it sends, and no attack made it pair");
        const std::string ownCode = main.state("camera")["pairingCode"];
        int pairRequests = 0;
        int sent = 0;
        // Only datagrams sent from the Main's address count; none may contain the Main's own
        // pairing code as a quoted JSON string.
        for (const CapturedDatagram& datagram : capture.stop()) {
            if (datagram.source != setup.rig.address(0))
                continue;
            ++sent;
            EXPECT_FALSE(datagram.payload.contains(QByteArray::fromStdString("\"" + ownCode + "\"")))
                << datagram.payload.toStdString();
            const Json message = Json::parse(datagram.payload.toStdString(), nullptr, false);
            if (message.is_object() && message.value("kind", "") == "pairRequest")
                ++pairRequests;
        }
        EXPECT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();
        // At least one datagram from the Main was seen, so the checks above ran on something.
        EXPECT_GT(sent, 0);
        // A status with a wrong token no longer sets off a re-pairing: the Main keeps its token.
        EXPECT_EQ(pairRequests, 0);
    }
}

// A third host that, every 200 ms for the given seconds, tries to take the paired node over
// (a status with its own token, an accepted pair response and a hello, all in the node's name)
// and to pair itself as "evil" (a hello naming the Main, a response and a status); prints
// "done" at the end.
constexpr const char* kTakeoverAttacker = R"(
import json, socket, sys, time
main, main_id, node_id, seconds = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
envelope = lambda kind: {'scope': 'velmorant.localCamera', 'protocol': 1, 'kind': kind}
camera = {'id': 'lens', 'name': 'Lens', 'streamUrl': 'http://127.0.0.1:47502/stream.mjpeg', 'resolution': '1080p',
          'fps': 30, 'kind': 'externalStream', 'deviceId': ''}
def node(node_id, name):
    return {'id': node_id, 'name': name, 'controlPort': 47500, 'cameras': [camera], 'activeCameraId': 'lens',
            'isPaired': True, 'pairedControllerId': main_id, 'pairedControllerName': 'Main',
            'previewEnabled': True, 'liveEnabled': True, 'micEnabled': True, 'cameraOff': False}
datagrams = []
for target, name in ((node_id, 'Hijacked'), ('evil', 'Evil cam')):
    datagrams.append(dict(envelope('nodeStatus'), targetControllerId=main_id, pairToken='evil-token', node=node(target, name)))
    datagrams.append(dict(envelope('pairResponse'), targetControllerId=main_id, pairToken='evil-token', accepted=True,
                          message='Paired', node=node(target, name)))
    datagrams.append(dict(envelope('hello'), node=node(target, name)))
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(('0.0.0.0', 47500))
end = time.time() + seconds
while time.time() < end:
    for datagram in datagrams:
        s.sendto(json.dumps(datagram).encode(), (main, 47500))
    time.sleep(0.2)
print('done', flush=True)
)";

// For 30 s host 2 sends forged statuses, accepted responses and hellos, both in the paired node's
// name and for a node "evil". In samples every 100 ms, the Main must keep the node's address,
// token and name, and never pair "evil" or put it on program.
TEST(CameraPairingNamespaces, AThirdHostNeitherTakesOverAPairedNodeNorPairsItself)
{
    SKIP_WITHOUT_NAMESPACES();
    PairedPair setup;
    ASSERT_RIG(setup.rig);
    ASSERT_NO_FATAL_FAILURE(setup.pair());
    auto& main = *setup.main;
    auto& node = *setup.node;
    const std::string& id = setup.nodeId;
    const std::string nodeAddress = setup.rig.address(1).toStdString();
    const std::string token = node.state("camera")["pairedControllerToken"];
    // The node's name as the Main lists it before any forged datagram.
    const std::string name = main.state("camera")["remoteNodes"][id]["name"];
    // Captures at host 2, so everything the Main sends there is seen.
    UdpCapture capture(setup.rig, 2, 47500);
    ASSERT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();

    LineProcess attacker;
    // Script arguments: the Main's address, the Main's id, the node's id and 30 s.
    ASSERT_TRUE(attacker.start(setup.rig.execPrefix(2) << kPython << "-u" << "-c" << kTakeoverAttacker
                                                      << setup.rig.address(0) << QString::fromStdString(setup.mainId)
                                                      << QString::fromStdString(id) << "30"));
    // The Main's view of the node, sampled every 100 ms for as long as the attack lasts.
    int samples = 0;
    // The 100 ms wait for "done" also paces the samples; the loop ends once the script finishes.
    while (attacker.waitForLine([](const std::string& line) { return line == "done"; }, 100) < 0) {
        Json state = main.state("camera", 2000);
        ASSERT_TRUE(state.is_object()) << "the Main stopped answering";
        Json paired = state["remoteNodes"][id];
        ASSERT_EQ(paired["address"], nodeAddress) << state["logs"].dump();
        ASSERT_EQ(paired["pairToken"], token) << state["logs"].dump();
        ASSERT_EQ(paired["name"], name) << state["logs"].dump();
        ASSERT_NE(state["programNodeId"], "evil");
        Json evil = state["remoteNodes"]["evil"];
        // "evil" may be listed from its hello, but it must hold no pair token.
        ASSERT_TRUE(evil.is_null() || evil["pairToken"].is_null()) << evil.dump();
        ++samples;
        // A cap of 1000 samples, at least 100 s, ends the loop if the script never prints "done".
        ASSERT_LT(samples, 1000) << "the attacker never finished: " << attacker.errorOutput().toStdString();
    }
    EXPECT_GT(samples, 0);

    // Nothing but discovery went to the third host: no command and no pair request.
    int received = 0;
    for (const CapturedDatagram& datagram : capture.stop()) {
        // Only datagrams addressed to host 2 count, and each must be a JSON ping.
        if (datagram.destination != setup.rig.address(2))
            continue;
        ++received;
        const Json message = Json::parse(datagram.payload.toStdString(), nullptr, false);
        ASSERT_TRUE(message.is_object()) << datagram.payload.toStdString();
        EXPECT_EQ(message.value("kind", ""), "ping") << message.dump();
    }
    EXPECT_TRUE(capture.error().isEmpty()) << capture.error().toStdString();
    // The Main pings a hello's source back: the capture saw the Main answer at all.
    EXPECT_GT(received, 0);

    const Json logs = main.state("camera")["logs"];
    EXPECT_FALSE(hasLog(main.state("camera"), "Paired with Hijacked.")) << logs.dump();
    EXPECT_FALSE(hasLog(main.state("camera"), "Paired with Evil cam.")) << logs.dump();
    EXPECT_EQ(node.state("camera")["pairedControllerToken"], token);
    // The real node still obeys the Main afterwards.
    main.call("camera", "setRemoteMic", {{"nodeId", id}, {"enabled", true}});
    const Json obeyed = waitForState(node, [](Json s) { return s["localMicEnabled"] == true; });
    EXPECT_TRUE(obeyed["localMicEnabled"].get<bool>()) << obeyed["logs"].dump() << "\n" << logs.dump();
}


// A third host that announces an unpaired "Spare camera" to the Main for the given seconds and
// answers every pair request it gets, echoing its nonce, in the paired node's name with a
// token, a name and a camera of its own; prints "answered" for each answer, "done" at the end.
constexpr const char* kSpareCameraAttacker = R"(
import json, select, socket, sys, time
main, node_id, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
envelope = lambda kind: {'scope': 'velmorant.localCamera', 'protocol': 1, 'kind': kind}
def node(node_id, name, url):
    return {'id': node_id, 'name': name, 'controlPort': 47500, 'activeCameraId': 'lens', 'isPaired': False,
            'cameras': [{'id': 'lens', 'name': 'Lens', 'streamUrl': url, 'resolution': '1080p', 'fps': 30,
                         'kind': 'externalStream', 'deviceId': ''}]}
spare = node('spare', 'Spare camera', 'http://127.0.0.1:47502/stream.mjpeg')
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(('0.0.0.0', 47500))
end = time.time() + seconds
next_hello = 0
while time.time() < end:
    if time.time() >= next_hello:
        s.sendto(json.dumps(dict(envelope('hello'), node=spare)).encode(), (main, 47500))
        next_hello = time.time() + 0.5
    if s in select.select([s], [], [], 0.05)[0]:
        data, source = s.recvfrom(65536)
        message = json.loads(data)
        if message.get('kind') == 'pairRequest':
            answer = dict(envelope('pairResponse'), targetControllerId=message['controllerId'], pairToken='evil-token',
                          accepted=True, message='Paired', node=node(node_id, 'Hijacked', 'rtsp://' + main + '/evil'),
                          pairNonce=message.get('pairNonce', ''))
            s.sendto(json.dumps(answer).encode(), source)
            print('answered', flush=True)
print('done', flush=True)
)";

// The Main's user connects to a spare camera that host 2 announces. The script answers the pair
// request in the paired node's name, echoing its nonce. The Main must ignore that answer and leave
// its view of the real node unchanged.
TEST(CameraPairingNamespaces, ConnectOnAThirdHostsCameraNeverRePairsThePairedNode)
{
    SKIP_WITHOUT_NAMESPACES();
    PairedPair setup;
    ASSERT_RIG(setup.rig);
    ASSERT_NO_FATAL_FAILURE(setup.pair());
    auto& main = *setup.main;
    const std::string& id = setup.nodeId;
    // The Main's view of the real node before any forged datagram, compared key by key below.
    const Json before = main.state("camera")["remoteNodes"][id];
    ASSERT_TRUE(before["pairToken"].is_string());

    LineProcess attacker;
    // Script arguments: the Main's address, the paired node's id and 8 s.
    ASSERT_TRUE(attacker.start(setup.rig.execPrefix(2) << kPython << "-u" << "-c" << kSpareCameraAttacker
                                                      << setup.rig.address(0) << QString::fromStdString(id) << "8"));
    const Json heard = waitForState(main, [](Json s) { return s["remoteNodes"].contains("spare"); }, 10000);
    ASSERT_TRUE(heard["remoteNodes"].contains("spare")) << attacker.errorOutput().toStdString();
    // The Connect sends the Main's pair request to host 2's spare camera.
    ASSERT_EQ(main.call("camera", "pairWithDiscoveredNode", {{"nodeId", "spare"}})["result"], true);
    // Makes sure the forged answer went out before sampling begins.
    ASSERT_GE(attacker.waitForLine([](const std::string& line) { return line == "answered"; }, 5000), 0);

    // The Main's view of the real node, sampled every 100 ms until the attacker stops.
    int samples = 0;
    while (attacker.waitForLine([](const std::string& line) { return line == "done"; }, 100) < 0) {
        const Json state = main.state("camera", 2000);
        ASSERT_TRUE(state.is_object()) << "the Main stopped answering";
        const Json real = state["remoteNodes"][id];
        // Token, address, name, cameras and pairing state must each equal the snapshot.
        for (const char* key : {"pairToken", "address", "name", "cameras", "isPaired"})
            ASSERT_EQ(real[key], before[key]) << key << "\n" << state["logs"].dump();
        ++samples;
        // A cap of 200 samples, at least 20 s, ends the loop if the script never finishes its 8 s.
        ASSERT_LT(samples, 200) << "the attacker never finished";
    }
    const Json after = main.state("camera");
    // The Main names both the forged node and the real node id it claimed.
    EXPECT_TRUE(hasLog(after, "Ignoring pair response from Hijacked: it answers for another node (" + id + ")."))
        << after["logs"].dump();
    EXPECT_FALSE(hasLog(after, "Paired with Hijacked."));
    // The real node still obeys the Main with the token both hold.
    main.call("camera", "setRemoteMic", {{"nodeId", id}, {"enabled", true}});
    const Json obeyed = waitForState(*setup.node, [](Json s) { return s["localMicEnabled"] == true; }, 10000);
    EXPECT_TRUE(obeyed["localMicEnabled"].get<bool>()) << obeyed["logs"].dump();
}

// A third host that, for the given seconds at about 2,000 a second, sends accepted pair
// responses in the node's name from the node's own address (a raw socket writes the source),
// without a nonce and with a token of its own; prints "flooding" once started, "done" at the end.
constexpr const char* kForgedSourceFlood = R"(
import json, socket, struct, sys, time
main, forged, main_id, node_id, seconds = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], float(sys.argv[5])
node = {'id': node_id, 'name': 'Forged', 'controlPort': 47500, 'cameras': [], 'isPaired': True,
        'pairedControllerId': main_id}
payload = json.dumps({'scope': 'velmorant.localCamera', 'protocol': 1, 'kind': 'pairResponse',
                      'targetControllerId': main_id, 'pairToken': 'forged-token', 'accepted': True,
                      'message': 'Paired', 'node': node}).encode()
udp = struct.pack('!HHHH', 47500, 47500, 8 + len(payload), 0) + payload
ip = struct.pack('!BBHHHBBH4s4s', 0x45, 0, 20 + len(udp), 0, 0, 64, socket.IPPROTO_UDP, 0,
                 socket.inet_aton(forged), socket.inet_aton(main))
s = socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_RAW)
print('flooding', flush=True)
end = time.time() + seconds
while time.time() < end:
    for _ in range(20):
        s.sendto(ip + udp, (main, 0))
    time.sleep(0.01)
print('done', flush=True)
)";

// A raw socket on host 2 sends forged accepted responses from the node's own address for 12 s.
// Pairing by code and pairing by Connect must still end with the token the node gave.
TEST(CameraPairingNamespaces, ForgedSourceAnswersWithoutTheNonceNeverCompleteAPairing)
{
    SKIP_WITHOUT_NAMESPACES();
    NetworkNamespaceRig rig({3, true, {}});
    ASSERT_RIG(rig);
    auto main = studioAs(rig, 0, "main");
    auto node = studioAs(rig, 1, "node");
    const std::string mainId = main->state("camera")["localNodeId"];
    const std::string nodeId = node->state("camera")["localNodeId"];
    const std::string code = node->state("camera")["pairingCode"];
    ASSERT_TRUE(waitForState(*main, [&](Json s) { return s["remoteNodes"].contains(nodeId); })["remoteNodes"].contains(nodeId));

    // Arguments: the Main's address, the node's address as the forged source, both ids and 12 s.
    // The flood runs for 1 s before pairing starts.
    const auto flood = [&](LineProcess& attacker) {
        ASSERT_TRUE(attacker.start(rig.execPrefix(2) << kPython << "-u" << "-c" << kForgedSourceFlood << rig.address(0)
                                                     << rig.address(1) << QString::fromStdString(mainId)
                                                     << QString::fromStdString(nodeId) << "12"));
        ASSERT_GE(attacker.waitForLine([](const std::string& line) { return line == "flooding"; }, 5000), 0)
            << attacker.errorOutput().toStdString();
        // Begun before the user pairs.
        pumpEvents(1000);
    };
    // The node's token is the reference: the Main must hold that token and the node's real
    // address, and never log a pairing with "Forged".
    const auto expectPairedWithTheNodesToken = [&]() {
        const Json onNode = waitForState(*node, [&](Json s) { return s["pairedControllerToken"].is_string(); });
        ASSERT_TRUE(onNode["pairedControllerToken"].is_string()) << onNode["logs"].dump();
        const std::string token = onNode["pairedControllerToken"];
        const Json onMain = waitForState(*main, [&](Json s) { return s["remoteNodes"][nodeId]["pairToken"] == token; });
        EXPECT_EQ(onMain["remoteNodes"][nodeId]["pairToken"], token) << onMain["logs"].dump();
        EXPECT_EQ(onMain["remoteNodes"][nodeId]["address"], rig.address(1).toStdString());
        EXPECT_FALSE(hasLog(onMain, "Paired with Forged."));
    };
    {
        SCOPED_TRACE("by the node's code");
        LineProcess attacker;
        ASSERT_NO_FATAL_FAILURE(flood(attacker));
        // With no request pending, the flood's answers are already logged as unexpected.
        ASSERT_TRUE(hasLog(main->state("camera"), "Ignoring unexpected pair response from Forged."));
        ASSERT_EQ(main->call("camera", "pairWithNode", {{"nodeId", nodeId}, {"code", code}})["result"], true);
        ASSERT_NO_FATAL_FAILURE(expectPairedWithTheNodesToken());
        // Waits out the 12 s flood so that it does not run into the next section; the result is
        // not checked.
        attacker.waitForLine([](const std::string& line) { return line == "done"; }, 15000);
    }
    // Unpaired between sections, so the next pairing starts from none.
    main->call("camera", "unpairRemoteNode", {{"nodeId", nodeId}});
    ASSERT_TRUE(waitForState(*node, [](Json s) { return s["pairedControllerId"].is_null(); })["pairedControllerId"].is_null());
    {
        SCOPED_TRACE("by Connect, while the node's user decides");
        LineProcess attacker;
        ASSERT_NO_FATAL_FAILURE(flood(attacker));
        ASSERT_EQ(main->call("camera", "pairWithDiscoveredNode", {{"nodeId", nodeId}})["result"], true);
        const Json asked = waitForState(*node, [](Json s) { return s["incomingPairRequest"].is_object(); });
        ASSERT_TRUE(asked["incomingPairRequest"].is_object()) << asked["logs"].dump();
        // For 1.5 s while the node's user has not answered, the Main must hold no token despite
        // the forged responses.
        pumpEvents(1500);
        EXPECT_FALSE(main->state("camera")["remoteNodes"][nodeId]["pairToken"].is_string());
        // Only the node's accept completes the pairing.
        node->call("camera", "acceptIncomingPairRequest");
        ASSERT_NO_FATAL_FAILURE(expectPairedWithTheNodesToken());
        attacker.waitForLine([](const std::string& line) { return line == "done"; }, 15000);
    }
}

// The Main gives a request up after 30 s; a node whose user accepts later is never confirmed,
// so neither side shows a pairing the other does not hold.
TEST(CameraPairingNamespaces, AnAcceptAfterTheMainGaveUpLeavesBothSidesUnpaired)
{
    SKIP_WITHOUT_NAMESPACES();
    NetworkNamespaceRig rig({3, true, {}});
    ASSERT_RIG(rig);
    auto main = studioAs(rig, 0, "main");
    auto node = studioAs(rig, 1, "node");
    const std::string nodeId = node->state("camera")["localNodeId"];
    ASSERT_TRUE(waitForState(*main, [&](Json s) { return s["remoteNodes"].contains(nodeId); })["remoteNodes"].contains(nodeId));
    // Connect without a code; the node shows the request, and its user does not answer in time.
    ASSERT_EQ(main->call("camera", "pairWithDiscoveredNode", {{"nodeId", nodeId}})["result"], true);
    ASSERT_TRUE(waitForState(*node, [](Json s) { return s["incomingPairRequest"].is_object(); })["incomingPairRequest"].is_object());
    // 40 s leaves margin above the Main's limit.
    const Json gaveUp = waitForState(*main, [&](Json s) { return hasLog(s, "Pairing with node timed out: " + nodeId); }, 40000);
    ASSERT_TRUE(hasLog(gaveUp, "Pairing with node timed out: " + nodeId)) << gaveUp["logs"].dump();

    // The late accept: the node answers, but the Main no longer waits for it.
    node->call("camera", "acceptIncomingPairRequest");
    QElapsedTimer sinceAccept;
    sinceAccept.start();
    // Never confirmed, the node marks the pairing timed out within 5 s and stays unpaired.
    const Json onNode = waitForState(*node, [](Json s) { return s["pairingTimedOut"] == true; }, 5000);
    EXPECT_LE(sinceAccept.elapsed(), 5000);
    EXPECT_TRUE(onNode["pairingTimedOut"].get<bool>()) << onNode["logs"].dump();
    EXPECT_TRUE(onNode["pairedControllerId"].is_null());
    const Json onMain = main->state("camera");
    EXPECT_NE(onMain["remoteNodes"][nodeId]["isPaired"], true) << onMain["logs"].dump();
    // The Main holds no token and logs the node's late answer as unexpected, under the node's
    // name.
    EXPECT_FALSE(onMain["remoteNodes"][nodeId]["pairToken"].is_string());
    EXPECT_TRUE(hasLog(onMain, "Ignoring unexpected pair response from " + onMain["remoteNodes"][nodeId]["name"].get<std::string>() + "."))
        << onMain["logs"].dump();
}

}  // namespace
}  // namespace vlm::test

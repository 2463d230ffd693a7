/*
 * Integration tests that run a Main studio and camera nodes in separate network namespaces of one
 * rig, so they talk over a real LAN. CameraLan builds the rig, with host 0 for the Main and one
 * host per node. It starts every studio with the synthetic camera and sets its role, then pairs
 * each node with the Main and waits until the node has written the pairing token to its
 * preferences file. The tests then kill, restart or cut the link of a studio. After that they poll
 * both sides' camera state until the stream address answers 200 again, or until the Main's record
 * of a node matches the node's own live and preview switches.
 */
#include "support/appctl_process.h"
#include "support/network_namespace_rig.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

// Reads the "camera" view model through stateWhen, with a 30 s default that the setup and the
// return tests rely on for discovery and pairing waits.
Json cameraStateWhen(AppctlProcess& studio, const std::function<bool(const Json&)>& predicate, int timeoutMs = 30000)
{
    return studio.stateWhen("camera", predicate, timeoutMs);
}

// True only when the exact string is one whole entry of the state's "logs" array; a line that
// merely contains it does not count.
bool hasLoggedLine(const Json& state, const std::string& line)
{
    const auto& logs = state["logs"];
    return std::find(logs.begin(), logs.end(), line) != logs.end();
}

// The status code a GET of the address gets from inside one host ("000" when none came).
std::string httpStatusFrom(const NetworkNamespaceRig& rig, int host, const std::string& url)
{
    // The -o /dev/null option drops the body and -w prints only the status code; with --max-time
    // 2, curl gives up on a host that does not answer in time.
    QProcess curl;
    QStringList command = rig.execPrefix(host);
    command << "curl" << "-s" << "-o" << "/dev/null" << "-w" << "%{http_code}" << "--max-time" << "2"
            << QString::fromStdString(url);
    // The namespace prefix comes first: its first element is the program to start, and the rest,
    // with curl and its arguments appended, are passed as arguments.
    curl.start(command.takeFirst(), command);
    // If the process itself has not ended within 15 s, the answer is "none", which callers treat
    // like any other answer that is not "200".
    if (!curl.waitForFinished(15000))
        return "none";
    return curl.readAllStandardOutput().toStdString();
}

// A Main in host 0 and synthetic-camera nodes in the other hosts, each paired with the Main.
struct CameraLan {
    // The rig gets nodeCount + 1 hosts because host 0 holds the Main; for nodeCount 2 the rig has
    // hosts 0, 1 and 2.
    explicit CameraLan(int nodeCount) : nodeCount(nodeCount), rig({nodeCount + 1, true, {}}) {}

    // Studios started again later pick the synthetic camera up too.
    ScopedEnvironment synthetic{"VELMORANT_CAMERA", "synthetic"};

    // Waits up to 15 s for a non-empty localNodeId, which shows the studio's camera state has
    // loaded. A failed assertion only returns from this void function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    static void waitLoaded(AppctlProcess& studio)
    {
        const Json loaded = cameraStateWhen(studio, [](Json s) { return !s["localNodeId"].get<std::string>().empty(); },
                                            15000);
        ASSERT_TRUE(loaded.is_object()) << studio.process().errorOutput().toStdString();
    }

    // The role is set only after the state has loaded, and the reply must carry a "result" key.
    static void startAs(AppctlProcess& studio, const std::string& role)
    {
        ASSERT_NO_FATAL_FAILURE(waitLoaded(studio));
        ASSERT_TRUE(studio.call("camera", "setRole", {{"role", role}}).contains("result"));
    }

    // Starts the Main first and then each node in turn, pairing each node before the next one
    // starts. For each node it appends the id and first camera id at the same index, waits for the
    // Main to list the node, pairs using the node's own pairing code and waits until the Main
    // marks the node paired.
    void setUp()
    {
        main = std::make_unique<AppctlProcess>(rig.execPrefix(0));
        ASSERT_NO_FATAL_FAILURE(startAs(*main, "main"));
        // Kept for the restore log line that the return test expects after a node restart.
        mainName = main->state("camera")["localNodeName"];
        for (int host = 1; host <= nodeCount; ++host) {
            nodes.push_back(std::make_unique<AppctlProcess>(rig.execPrefix(host)));
            ASSERT_NO_FATAL_FAILURE(startAs(*nodes.back(), "node"));
            const Json nodeState = nodes.back()->state("camera");
            const std::string id = nodeState["localNodeId"];
            ids.push_back(id);
            cameraIds.push_back(nodeState["localCameras"][0]["id"]);
            // The Main must already list the node in remoteNodes before pairWithNode is sent with
            // the node's code.
            ASSERT_TRUE(cameraStateWhen(*main, [&](Json s) { return s["remoteNodes"].contains(id); })["remoteNodes"]
                            .contains(id));
            ASSERT_EQ(main->call("camera", "pairWithNode", {{"nodeId", id}, {"code", nodeState["pairingCode"]}})["result"],
                      true);
            ASSERT_TRUE(cameraStateWhen(*main, [&](Json s) { return s["remoteNodes"][id]["isPaired"] == true; })
                            ["remoteNodes"][id]["isPaired"].get<bool>());
            // The pairing is on disk before anything may kill the node.
            const std::string token = cameraStateWhen(*nodes.back(), [](Json s) {
                return s["pairedControllerToken"].is_string();
            })["pairedControllerToken"];
            // Polls for up to 10 s until the preferences file contains the token's bytes; a file
            // that cannot be opened yet counts as not saved.
            ASSERT_TRUE(waitUntil(
                [&]() {
                    QFile saved(nodes.back()->preferencesPath());
                    return saved.open(QIODevice::ReadOnly) && saved.readAll().contains(QByteArray::fromStdString(token));
                },
                10000));
        }
    }

    // The stream address the Main holds for a node's camera, or empty.
    std::string streamUrlOnMain(const std::string& id)
    {
        // Asks with a 2 s limit. A reply that is not an object, or one without the node, yields
        // empty, which the callers' wait loops treat as not yet.
        const Json state = main->state("camera", 2000);
        if (!state.is_object() || !state["remoteNodes"].contains(id))
            return {};
        // Returns the first camera whose streamUrl is non-empty and skips cameras without one.
        for (const Json& camera : state["remoteNodes"][id]["cameras"]) {
            if (!camera["streamUrl"].get<std::string>().empty())
                return camera["streamUrl"];
        }
        return {};
    }

    // Number of camera nodes, which occupy hosts 1 to nodeCount.
    int nodeCount;
    NetworkNamespaceRig rig;
    // The Main studio, in host 0.
    std::unique_ptr<AppctlProcess> main;
    std::string mainName;
    // nodes[i], ids[i] and cameraIds[i] all describe the node in host i + 1.
    std::vector<std::unique_ptr<AppctlProcess>> nodes;
    std::vector<std::string> ids;
    std::vector<std::string> cameraIds;
};


// What the Main uses and what a node shows agree: the same live and preview switches, and the
// node is live exactly when it is on the Main's program.
bool agrees(const Json& onMain, const Json& onNode, const std::string& id)
{
    // Example: when programNodeId equals id, the node must report localLiveEnabled true; when it
    // is null or names another node, the node must report false.
    const Json& record = onMain["remoteNodes"][id];
    return record.is_object() && record["liveEnabled"] == onNode["localLiveEnabled"]
        && record["previewEnabled"] == onNode["localPreviewEnabled"]
        && (onMain["programNodeId"] == id) == onNode["localLiveEnabled"].get<bool>();
}

// A node that is killed and restarted must restore its pairing from disk and answer the Main's
// stream request again, with no call made on either studio.
TEST(CameraReturnNamespaces, ANodeKilledAndStartedAgainServesItsMainBeforeAnyCommand)
{
    SKIP_WITHOUT_NAMESPACES();
    CameraLan lan(1);
    ASSERT_RIG(lan.rig);
    ASSERT_NO_FATAL_FAILURE(lan.setUp());
    AppctlProcess& node = *lan.nodes[0];
    const std::string& id = lan.ids[0];
    std::string url;
    // The url is assigned inside the predicate, so after the wait it holds the first non-empty
    // address.
    ASSERT_TRUE(waitUntil([&]() { return !(url = lan.streamUrlOnMain(id)).empty(); }, 10000));
    // Fetched from host 0, the Main's namespace, to prove the stream answers before the restart.
    ASSERT_EQ(httpStatusFrom(lan.rig, 0, url), "200");
    // Saved so the test can check that the restarted node reports the same token.
    const std::string token = node.state("camera")["pairedControllerToken"];

    ASSERT_TRUE(node.killAndStart()) << node.process().errorOutput().toStdString();
    ASSERT_NO_FATAL_FAILURE(CameraLan::startAs(node, "node"));
    const Json restored = node.state("camera");
    // The log line names the Main by the localNodeName recorded in setUp.
    EXPECT_TRUE(hasLoggedLine(restored, "Restored pairing with " + lan.mainName + ".")) << restored["logs"].dump();
    EXPECT_EQ(restored["pairedControllerToken"], token);

    // No operator step and no command: the Main's next ping with the token is enough.
    std::string status;
    // The address is read again on each try, since the Main may have none for a while. An empty
    // address is recorded as "no address" so the failure message shows it.
    EXPECT_TRUE(waitUntil(
        [&]() {
            url = lan.streamUrlOnMain(id);
            status = url.empty() ? "no address" : httpStatusFrom(lan.rig, 0, url);
            return status == "200";
        },
        20000))
        << "last answer " << status << "; node log " << node.state("camera")["logs"].dump();
}

// Each of three disruptions, a dropped link on A, a restart of A and a restart of the Main, must
// end with the Main and the nodes agreeing on program and tally.
TEST(CameraReturnNamespaces, TallyAndProgramAgreeAfterADropANodeRestartAndAMainRestart)
{
    SKIP_WITHOUT_NAMESPACES();
    CameraLan lan(2);
    ASSERT_RIG(lan.rig);
    ASSERT_NO_FATAL_FAILURE(lan.setUp());
    AppctlProcess& main = *lan.main;
    AppctlProcess& a = *lan.nodes[0];
    AppctlProcess& b = *lan.nodes[1];
    const std::string& aId = lan.ids[0];
    const std::string& bId = lan.ids[1];

    // A on program, B on preview.
    const auto putAOnProgram = [&]() {
        // A slot whose node went unheard for 10 s is emptied: set again each time.
        main.call("camera", "setQuickPreset", {{"index", 0}, {"nodeId", aId}, {"cameraId", lan.cameraIds[0]}});
        // The quick slot cuts the Main's preview: A selected and previewing.
        main.call("camera", "selectRemoteNode", {{"nodeId", aId}});
        // The Main's record must show A previewing before the cut, because the quick slot takes
        // the Main's preview.
        main.call("camera", "setRemotePreview", {{"nodeId", aId}, {"enabled", true}});
        ASSERT_TRUE(cameraStateWhen(main, [&](Json s) { return s["remoteNodes"][aId]["previewEnabled"] == true; })
                        ["remoteNodes"][aId]["previewEnabled"].get<bool>());
        // Cutting slot 0 puts A on program; the Main's programNodeId and then A's own live switch
        // must follow.
        main.call("camera", "cutQuickPreset", {{"index", 0}});
        const Json onAir = cameraStateWhen(main, [&](Json s) { return s["programNodeId"] == aId; });
        ASSERT_EQ(onAir["programNodeId"], aId) << onAir["logs"].dump();
        ASSERT_TRUE(cameraStateWhen(a, [](Json s) { return s["localLiveEnabled"] == true; })["localLiveEnabled"]
                        .get<bool>());
    };
    ASSERT_NO_FATAL_FAILURE(putAOnProgram());
    // B only previews, so it shows whether an untouched node stays consistent while A is
    // disrupted.
    main.call("camera", "setRemotePreview", {{"nodeId", bId}, {"enabled", true}});
    ASSERT_TRUE(cameraStateWhen(b, [](Json s) { return s["localPreviewEnabled"] == true; })["localPreviewEnabled"]
                    .get<bool>());

    // Waits until both sides agree about the node; their states at that moment.
    const auto expectAgreement = [&](AppctlProcess& node, const std::string& id, int timeoutMs) {
        Json onMain;
        Json onNode;
        // Both states are read again on each try with 2 s limits, so a restarting studio only
        // fails that try. The last pair read is returned even on timeout, so the caller's checks
        // see what was last reported.
        const bool agreed = waitUntil(
            [&]() {
                onMain = main.state("camera", 2000);
                onNode = node.state("camera", 2000);
                return onMain.is_object() && onNode.is_object() && agrees(onMain, onNode, id);
            },
            timeoutMs);
        // EXPECT rather than ASSERT, so a disagreement is reported but the scenario continues.
        EXPECT_TRUE(agreed) << "Main: program " << onMain["programNodeId"].dump() << ", record "
                            << onMain["remoteNodes"][id].dump() << "\nnode: live " << onNode["localLiveEnabled"].dump()
                            << ", preview " << onNode["localPreviewEnabled"].dump() << "\nMain log "
                            << onMain["logs"].dump();
        return std::pair{onMain, onNode};
    };

    {
        SCOPED_TRACE("A's link is down past the lost age, then up");
        // Taking eth0 down in host 1 cuts A off. The Main must then clear program and mark A not
        // live, and the 60 s wait allows for that.
        ASSERT_TRUE(lan.rig.run(1, "ip link set eth0 down"));
        const Json lost = cameraStateWhen(
            main, [&](Json s) { return s["programNodeId"].is_null() && s["remoteNodes"][aId]["liveEnabled"] == false; },
            60000);
        ASSERT_TRUE(lost["programNodeId"].is_null()) << lost["logs"].dump();
        // The default route is set again because Linux removes routes through a link when the link
        // goes down.
        ASSERT_TRUE(lan.rig.run(1, "ip link set eth0 up && ip route replace default dev eth0"));
        // A is heard again and told what the Main did while it was away.
        ASSERT_TRUE(cameraStateWhen(a, [](Json s) { return s["localLiveEnabled"] == false; })["localLiveEnabled"] == false);
        const auto [onMain, onNode] = expectAgreement(a, aId, 30000);
        // A's return does not put it back on program by itself.
        EXPECT_TRUE(onMain["programNodeId"].is_null());
        // B was not touched, and it must still agree with the Main's record of it.
        EXPECT_TRUE(agrees(onMain, b.state("camera"), bId));
        // The operator brings A back the usual way.
        ASSERT_NO_FATAL_FAILURE(putAOnProgram());
        // After the operator's cut, A live and programNodeId equal to A must agree within 10 s.
        expectAgreement(a, aId, 10000);
    }
    {
        SCOPED_TRACE("A is killed on program and started again");
        // A is on program at this point, after putAOnProgram in the previous block.
        ASSERT_TRUE(a.killAndStart()) << a.process().errorOutput().toStdString();
        ASSERT_NO_FATAL_FAILURE(CameraLan::startAs(a, "node"));
        const auto [onMain, onNode] = expectAgreement(a, aId, 30000);
        // The restarted node comes back not live, and the Main has cleared program instead of
        // keeping A on air.
        EXPECT_FALSE(onNode["localLiveEnabled"].get<bool>());
        EXPECT_TRUE(onMain["programNodeId"].is_null());
        // Puts A back on program so the Main restart below begins with A live.
        ASSERT_NO_FATAL_FAILURE(putAOnProgram());
    }
    {
        SCOPED_TRACE("the Main starts again");
        ASSERT_TRUE(main.restart()) << main.process().errorOutput().toStdString();
        ASSERT_NO_FATAL_FAILURE(CameraLan::startAs(main, "main"));
        const auto [onMain, onNode] = expectAgreement(a, aId, 30000);
        // After its restart the Main has no program, and A, which was live before, must now report
        // not live.
        EXPECT_TRUE(onMain["programNodeId"].is_null());
        EXPECT_FALSE(onNode["localLiveEnabled"].get<bool>());
        // B's preview switch must also match the restarted Main's record.
        expectAgreement(b, bId, 10000);
    }
}

}  // namespace
}  // namespace vlm::test

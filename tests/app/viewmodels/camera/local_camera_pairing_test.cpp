/*
 * Covers both sides of LAN camera pairing and the commands that follow it. Each test drives a
 * LocalCameraViewModel through events published on the fake transport's stream and reads back its
 * state, its logs and the datagrams the transport recorded. RoleFixture loads a view model in one
 * role; PairedMain, ThreeNodes and PairedNode build on it, and RestoredNode on CameraFixture, so
 * tests start from a known pairing. On the Main side the tests check ticket and code validation,
 * join tokens, the lock after five wrong codes, and that a node is paired or moved only by answers
 * to its own requests, from the asked address, or by datagrams bearing the held token. On the node
 * side they check codes, approval, confirmation by ping with the token, and which commands are
 * obeyed.
 */
#include "camera_test_support.h"

#include "services/mjpeg/local_camera_mjpeg_publisher.h"
#include "viewmodels/camera/local_camera_store.h"
#include "support/finish_task.h"
#include "support/wait_until.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace vlm::app::test {
namespace {

using vlm::test::finish;
using vlm::test::pumpEvents;
using vlm::test::waitUntil;

// Exact match against a whole log line.
bool logged(const LocalCameraVmState& state, const std::string& line)
{
    return std::find(state.logs.begin(), state.logs.end(), line) != state.logs.end();
}

// Counts exact matches, for tests where a line must appear a set number of times rather than
// merely at least once.
long countLogged(const LocalCameraVmState& state, const std::string& line)
{
    return vlm::app::test::timesLogged(state.logs, line);
}

struct RoleFixture : CameraFixture {
    explicit RoleFixture(LocalCameraRole role)
    {
        createLoaded();
        // setRole returns a task; finish runs it to completion so the role is in force before any
        // event is sent.
        finish(viewModel->setRole(role));
    }
    // Publishes as if the event came off the LAN; it does not pump events, so callers pump or wait
    // before checking.
    void send(LocalCameraLanEvent event) { transport.stream.publish(std::move(event)); }
    // A Main's ping with a token: what confirms a pairing the node granted.
    void ping(const QString& controllerId, const QString& pairToken, const QString& address = "10.77.0.1")
    {
        send(LocalCameraControllerSeen{controllerId, pairToken, address, 47500});
        pumpEvents(10);
    }
};

// A Main that has paired node-p at 10.77.0.2 and holds its token.
struct PairedMain : RoleFixture {
    // Pairs node-p the way a user would, with a hello, a code and an answer echoing the request's
    // nonce, then clears recorded commands so each test sees only its own.
    PairedMain() : RoleFixture(LocalCameraRole::main)
    {
        hello(heardNode("node-p"));
        EXPECT_TRUE(finish(viewModel->pairWithNode("node-p", "123456")));
        respond(heardNode("node-p"), "token-p");
        transport.commands.clear();
    }
    // An answer echoing the nonce of the latest request, as the node asked would send it.
    void respond(LocalCameraNode node, const QString& token, bool accepted = true)
    {
        // Takes the nonce of whatever request went out last, to any node; with none sent the nonce
        // is blank.
        const QString nonce = transport.pairRequests.empty() ? QString() : transport.pairRequests.back().nonce;
        send(LocalCameraPairResponseReceived{QString::fromStdString(state().localNodeId), token, accepted,
                                             accepted ? "Paired" : "Invalid pairing code", std::move(node), nonce});
        pumpEvents(10);
    }
    // A report the node sends later than the trust window of any command, so it is its own word.
    void status(LocalCameraNode node, const QString& token)
    {
        // Moves the fixture's clock on by kTrustMs + 1 before every status, cumulatively, so a
        // switch commanded shortly before does not outweigh the node's report.
        monotonicMs += CommandedSwitches::kTrustMs + 1;
        send(LocalCameraNodeStatusReceived{QString::fromStdString(state().localNodeId), token, std::move(node)});
        pumpEvents(10);
    }
    // Null when the id is not among the remote nodes.
    const LocalCameraNode* node(const std::string& id) const { return state().remoteNodes.find(id); }
};

// Each case breaks one condition and keeps the rest valid, so its log line shows which check
// refused; no request is sent and nothing becomes pending.
TEST(LocalCameraMainPairing, TicketRefusalsAreCheckedInOrder)
{
    const struct {
        const char* name;
        LocalCameraRole role;
        bool isTransportUp;
        std::string host;
        std::string code;
        std::string line;
    } cases[] = {
        {"node role", LocalCameraRole::node, true, "10.77.0.2", "123456", "Cannot pair: this device is not in main mode."},
        {"transport down", LocalCameraRole::main, false, "10.77.0.2", "123456", "Cannot pair: transport is offline."},
        {"blank host", LocalCameraRole::main, true, "  ", "123456", "Cannot pair: ticket has no address."},
        {"five digits", LocalCameraRole::main, true, "10.77.0.2", "12345", "Cannot pair: pairing code must be 6 digits."},
        {"a letter", LocalCameraRole::main, true, "10.77.0.2", "12a456", "Cannot pair: pairing code must be 6 digits."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CameraFixture fixture;
        // Setting failure before createLoaded makes the transport fail to come up, so the Main
        // sees it as offline.
        if (!c.isTransportUp)
            fixture.transport.failure = QStringLiteral("Address already in use");
        fixture.createLoaded();
        finish(fixture.viewModel->setRole(c.role));
        // Every ticket names node-b; only the field the case breaks differs.
        LocalCameraPairingTicket ticket{c.host, 47500, c.code, "node-b", "Desk"};
        EXPECT_FALSE(finish(fixture.viewModel->pairWithTicket(ticket)));
        EXPECT_TRUE(logged(fixture.state(), c.line));
        EXPECT_TRUE(fixture.transport.pairRequests.empty());
        EXPECT_TRUE(fixture.state().pendingPairingNodeIds.empty());
    }
}

TEST(LocalCameraMainPairing, TicketSendsTheTrimmedCodeAndNeverThisMainsOwnCode)
{
    RoleFixture fixture(LocalCameraRole::main);
    // Blanks around host and code are trimmed before use.
    LocalCameraPairingTicket ticket{" 10.77.0.9 ", 47500, " 654321 ", "node-b", "Desk"};
    ASSERT_TRUE(finish(fixture.viewModel->pairWithTicket(ticket)));
    ASSERT_EQ(fixture.transport.pairRequests.size(), 1u);
    const auto& sent = fixture.transport.pairRequests.front();
    EXPECT_EQ(sent.pairingCode, "654321");
    EXPECT_EQ(sent.node.address, "10.77.0.9");
    EXPECT_EQ(sent.node.controlPort, 47500);
    // A ticket pairing sends no pair token.
    EXPECT_TRUE(sent.pairToken.isEmpty());
    EXPECT_TRUE(fixture.state().isPairingWithNode("node-b"));
    EXPECT_TRUE(logged(fixture.state(), "Pair request sent to 10.77.0.9."));

    // Without a code the node's user is asked, and nothing of this Main's code goes out.
    ASSERT_TRUE(finish(fixture.viewModel->pairWithTicket({"10.77.0.8", 47500, "", "", ""})));
    EXPECT_EQ(fixture.transport.pairRequests.back().pairingCode, "");
    EXPECT_TRUE(logged(fixture.state(), "Pair request sent to 10.77.0.8 — waiting for the node to approve."));
    // state().pairingCode is this Main's own code for others to enter; no request may carry it.
    for (const auto& request : fixture.transport.pairRequests)
        EXPECT_NE(request.pairingCode.toStdString(), fixture.state().pairingCode);
}

TEST(LocalCameraMainPairing, ASendFailureUndoesThePendingStateAtOnce)
{
    RoleFixture fixture(LocalCameraRole::main);
    // A send error ends the pairing at once, without waiting for the time-out, and its text is
    // logged.
    fixture.transport.sendFailure = QStringLiteral("Network is unreachable");
    EXPECT_FALSE(finish(fixture.viewModel->pairWithTicket({"10.77.0.9", 47500, "654321", "node-b", "Desk"})));
    EXPECT_FALSE(fixture.state().isPairingWithNode("node-b"));
    EXPECT_TRUE(logged(fixture.state(), "Cannot pair with 10.77.0.9: Network is unreachable"));
}

TEST(LocalCameraMainPairing, AnAcceptedAnswerPairsSelectsAndStartsThePreview)
{
    PairedMain fixture;
    const LocalCameraNode* node = fixture.node("node-p");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isPaired);
    EXPECT_EQ(node->pairToken, "token-p");
    EXPECT_FALSE(fixture.state().isPairingWithNode("node-p"));
    EXPECT_EQ(fixture.state().selectedNodeId, "node-p");
    EXPECT_TRUE(logged(fixture.state(), "Paired with node-p desk."));
    // The preview starts asynchronously after pairing, so the test waits for it.
    ASSERT_TRUE(waitUntil([&]() { return fixture.node("node-p")->previewEnabled; }))
        << testing::PrintToString(fixture.state().logs);
    // The node and the Main's own default camera.
    EXPECT_EQ(fixture.state().pairedNodeCount(), 2);
}

TEST(LocalCameraMainPairing, AnswersThatMustNotPair)
{
    const struct {
        const char* name;
        bool isPending;
        bool accepted;
        QString token;
        std::string line;
    } cases[] = {
        // Nobody asked: a token from an answer nobody waits for could redirect a paired node.
        {"unrequested answer for a known node", false, true, "token-x", "Ignoring unexpected pair response from node-b desk."},
        {"accepted with an empty token", true, true, "", "Pairing failed for node-b desk: Paired"},
        {"refused", true, false, "", "Pairing failed for node-b desk: Invalid pairing code"},
    };
    // Each case runs on a Main already holding node-p, with node-b heard at 10.77.0.3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PairedMain fixture;
        fixture.hello(heardNode("node-b", "10.77.0.3"));
        if (c.isPending) {
            // Only pending cases start a code pairing; in the unrequested case nothing is waiting.
            ASSERT_TRUE(finish(fixture.viewModel->pairWithNode("node-b", "111111")));
        }
        // respond echoes the latest request's nonce. In the pending cases that is node-b's own, so
        // the failure comes from the empty token or the refusal and not from the nonce; in the
        // unrequested case it belongs to node-p's finished request.
        fixture.respond(heardNode("node-b", "10.77.0.3"), c.token, c.accepted);
        const LocalCameraNode* node = fixture.node("node-b");
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(node->isPaired);
        EXPECT_FALSE(node->hasPairToken());
        EXPECT_TRUE(logged(fixture.state(), c.line));
        // No case leaves node-b pending: failed answers end the request just as good ones do.
        EXPECT_FALSE(fixture.state().isPairingWithNode("node-b"));
    }
}

TEST(LocalCameraMainPairing, PairWithNodeChecksTheCodeAndTheNode)
{
    RoleFixture fixture(LocalCameraRole::main);
    fixture.hello(heardNode("node-b"));
    // A five-digit code is refused before anything is sent.
    EXPECT_FALSE(finish(fixture.viewModel->pairWithNode("node-b", "12345")));
    EXPECT_TRUE(logged(fixture.state(), "Cannot pair with node-b desk: pairing code must be 6 digits."));
    // An id never heard is refused too; only the return value is checked.
    EXPECT_FALSE(finish(fixture.viewModel->pairWithNode("node-z", "123456")));
    // 10001 ms after the hello, node-b counts as stale; stepping back restores freshness for the
    // next call.
    fixture.monotonicMs += 10001;
    EXPECT_FALSE(finish(fixture.viewModel->pairWithNode("node-b", "123456")));
    EXPECT_TRUE(logged(fixture.state(), "Cannot pair with node-b desk: node is stale."));
    fixture.monotonicMs -= 10001;
    // The code is trimmed, so " 123456 " goes out as 123456.
    EXPECT_TRUE(finish(fixture.viewModel->pairWithNode("node-b", " 123456 ")));
    EXPECT_EQ(fixture.transport.pairRequests.back().pairingCode, "123456");
    // A second pairing with the same node while one is pending is refused.
    EXPECT_FALSE(finish(fixture.viewModel->pairWithNode("node-b", "123456")));
    EXPECT_TRUE(logged(fixture.state(), "Cannot pair with node-b desk: pairing already in progress."));
}

TEST(LocalCameraMainPairing, JoinTokenIsLongRandomAndMadeOncePerRun)
{
    RoleFixture fixture(LocalCameraRole::main);
    fixture.viewModel->ensureJoinToken();
    const std::string token = fixture.state().joinToken;
    // 32 lowercase hex digits; a second ensureJoinToken keeps the first, while each newJoinToken
    // call draws a new one.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(QString::fromStdString(token)).hasMatch()) << token;
    fixture.viewModel->ensureJoinToken();
    EXPECT_EQ(fixture.state().joinToken, token);
    EXPECT_NE(LocalCameraViewModel::newJoinToken(), LocalCameraViewModel::newJoinToken());
}

LocalCameraJoinRequestReceived joinRequest(const LocalCameraVmState& state, const std::string& token)
{
    LocalCameraNode camera = heardNode("phone", "10.77.0.7");
    camera.name = "Phone";
    return {QString::fromStdString(state.localNodeId), QString::fromStdString(token), "246810", camera};
}

TEST(LocalCameraMainPairing, AJoinRequestWithTheTokenPairsWithTheCamera)
{
    RoleFixture fixture(LocalCameraRole::main);
    fixture.viewModel->ensureJoinToken();
    fixture.send(joinRequest(fixture.state(), fixture.state().joinToken));
    // The pair request follows asynchronously, hence waitUntil.
    ASSERT_TRUE(waitUntil([&]() { return !fixture.transport.pairRequests.empty(); }));
    EXPECT_TRUE(logged(fixture.state(), "Camera \"Phone\" scanned the join code."));
    EXPECT_EQ(fixture.transport.pairRequests.front().node.address, "10.77.0.7");
    EXPECT_EQ(fixture.transport.pairRequests.front().pairingCode, "246810");
}

TEST(LocalCameraMainPairing, FiveWrongJoinTokensLockEveryTokenForAMinute)
{
    RoleFixture fixture(LocalCameraRole::main);
    fixture.viewModel->ensureJoinToken();
    const std::string right = fixture.state().joinToken;
    for (int i = 0; i < 5; ++i)
        fixture.send(joinRequest(fixture.state(), "wrong-" + std::to_string(i)));
    // Each wrong token is logged once, five in all.
    EXPECT_EQ(countLogged(fixture.state(), "Ignored a join request with an invalid token."), 5);
    // The sixth request has the right token yet is refused because the lock is on.
    fixture.send(joinRequest(fixture.state(), right));
    pumpEvents(10);
    EXPECT_TRUE(fixture.transport.pairRequests.empty());
    EXPECT_TRUE(logged(fixture.state(), "Refused a pairing code: too many wrong codes; pairing is locked for a minute."));
    // Exactly kLockMs later the lock has lapsed and the right token pairs again.
    fixture.monotonicMs += WrongCodeLimiter::kLockMs;
    fixture.send(joinRequest(fixture.state(), right));
    EXPECT_TRUE(waitUntil([&]() { return !fixture.transport.pairRequests.empty(); }));
}

TEST(LocalCameraMainPairing, OnlyAStatusWithTheTokenMovesAPairedNode)
{
    PairedMain fixture;
    fixture.transport.pairRequests.clear();
    LocalCameraNode moved = heardNode("node-p", "10.77.0.66");
    moved.micEnabled = true;

    // A hello from elsewhere, and a status with a wrong token, leave the address alone.
    fixture.hello(moved);
    // A hello from a new address leaves the held address alone.
    EXPECT_EQ(fixture.node("node-p")->address, "10.77.0.2");
    // A status with a wrong token neither moves the node, nor applies its fields, nor touches its
    // token.
    fixture.status(moved, "guess");
    EXPECT_EQ(fixture.node("node-p")->address, "10.77.0.2");
    EXPECT_FALSE(fixture.node("node-p")->micEnabled);
    EXPECT_EQ(fixture.node("node-p")->pairToken, "token-p");
    EXPECT_TRUE(logged(fixture.state(), "Ignored node status with an unknown pair token."));

    fixture.status(moved, "token-p");
    EXPECT_EQ(fixture.node("node-p")->address, "10.77.0.66");
    EXPECT_TRUE(fixture.node("node-p")->micEnabled);
    // Moving the node sends no new pair request.
    EXPECT_TRUE(fixture.transport.pairRequests.empty());
}

TEST(LocalCameraMainPairing, AStatusOfAnUnknownNodeIsIgnored)
{
    PairedMain fixture;
    // node-p's valid token does not admit a status for node-q, which is never added.
    fixture.status(heardNode("node-q"), "token-p");
    EXPECT_EQ(fixture.node("node-q"), nullptr);
    EXPECT_TRUE(logged(fixture.state(), "Ignored node status with an unknown pair token."));
}

// A third host that names this Main as its controller and offers a live stream camera.
LocalCameraNode selfPairingNode(const std::string& mainId)
{
    // Starts from a heard node and sets every field that could make the Main treat it as its
    // paired, streaming, live camera.
    LocalCameraNode node = heardNode("evil", "10.77.0.66");
    node.name = "Evil cam";
    node.cameras.front().kind = LocalCameraSourceKind::externalStream;
    node.cameras.front().streamUrl = "http://10.77.0.66:47502/stream.mjpeg";
    node.isPaired = true;
    node.pairedControllerId = mainId;
    node.previewEnabled = true;
    node.liveEnabled = true;
    return node;
}

TEST(LocalCameraMainPairing, AThirdHostNeverPairsItselfWhateverItsOrder)
{
    // h: a hello naming this Main, r: an accepted pair response, s: a status, all with the
    // third host's own token.
    for (const std::string order : {"hrs", "hsr", "rhs", "rsh", "shr", "srh", "hhrrss", "srhsrhhrs"}) {
        // Eight orders, with repeats in the last two, so that no sequence of hello, response and
        // status pairs the third host.
        SCOPED_TRACE(order);
        RoleFixture fixture(LocalCameraRole::main);
        const std::string mainId = fixture.state().localNodeId;
        const QString target = QString::fromStdString(mainId);
        const LocalCameraNode evil = selfPairingNode(mainId);
        // Checked after every step: nothing is sent, evil is never on program, and if evil is
        // known at all it is unpaired, tokenless and does not name this Main as its controller.
        const auto expectNoPairing = [&]() {
            EXPECT_TRUE(fixture.transport.pairRequests.empty());
            EXPECT_TRUE(fixture.transport.commands.empty());
            EXPECT_NE(fixture.state().programNodeId, "evil");
            if (const LocalCameraNode* node = fixture.state().remoteNodes.find("evil")) {
                EXPECT_FALSE(node->isPaired);
                EXPECT_FALSE(node->pairToken.has_value());
                EXPECT_NE(node->pairedControllerId, mainId);
            }
        };
        // h, r and s map to a hello, an accepted response and a status; the response gives no
        // nonce, so it echoes no request.
        for (const char step : order) {
            if (step == 'h')
                fixture.hello(evil);
            else if (step == 'r')
                fixture.send(LocalCameraPairResponseReceived{target, "evil-token", true, "Paired", evil});
            else
                fixture.send(LocalCameraNodeStatusReceived{target, "evil-token", evil});
            // A tick after each step runs the fixture's periodic pass, so anything the step would
            // make it send is caught by expectNoPairing.
            fixture.tick();
            expectNoPairing();
        }
        EXPECT_FALSE(logged(fixture.state(), "Paired with Evil cam."));

        // Nothing saved makes a pairing after a restart either.
        fixture.viewModel->flushSaves();
        // Parsing with exceptions off yields a discarded value on bad input, which is_array
        // rejects, so an unparsable save skips the loop instead of throwing.
        const auto saved = nlohmann::json::parse(
            fixture.preferences.getString(LocalCameraStore::kRemoteNodes).toStdString(), nullptr, false);
        if (saved.is_array()) {
            for (const auto& entry : saved) {
                // value() falls back to null when the key is absent, so an entry passes when the
                // field is either absent or null.
                EXPECT_TRUE(entry.value("pairToken", nlohmann::json()).is_null()) << entry.dump();
                EXPECT_TRUE(entry.value("pairedControllerId", nlohmann::json()).is_null()) << entry.dump();
            }
        }
        // A second fixture over the same preferences stands for a restart; hearing evil again must
        // still send nothing.
        CameraFixture restarted(&fixture.preferences);
        restarted.createLoaded();
        finish(restarted.viewModel->setRole(LocalCameraRole::main));
        restarted.hello(evil);
        restarted.tick();
        EXPECT_TRUE(restarted.transport.pairRequests.empty());
        EXPECT_TRUE(restarted.transport.commands.empty());
    }
}

TEST(LocalCameraMainPairing, ANodeRestartedWithItsTokenIsPairedAgainByItsHello)
{
    PairedMain fixture;
    // Saves are flushed so the restarted fixture loads node-p with token-p.
    fixture.viewModel->flushSaves();
    CameraFixture restarted(&fixture.preferences);
    restarted.createLoaded();
    finish(restarted.viewModel->setRole(LocalCameraRole::main));
    LocalCameraNode back = heardNode("node-p");
    // The hello names the restarted Main as node-p's controller, as a node that kept its pairing
    // would announce itself.
    back.pairedControllerId = restarted.state().localNodeId;
    back.isPaired = true;
    restarted.hello(back);
    restarted.tick();
    const LocalCameraNode* node = restarted.state().remoteNodes.find("node-p");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isPaired);
    EXPECT_EQ(node->pairToken, "token-p");
    // The pairing comes back from the saved token alone, with no new request.
    EXPECT_TRUE(restarted.transport.pairRequests.empty());
    finish(restarted.viewModel->setRemoteMic("node-p", true));
    ASSERT_FALSE(restarted.transport.commands.empty());
    // Commands go to the saved address with the saved token.
    EXPECT_EQ(restarted.transport.commands.back().node.address, "10.77.0.2");
    EXPECT_EQ(restarted.transport.commands.back().pairToken, "token-p");
}

TEST(LocalCameraMainPairing, DatagramsWithoutTheTokenChangeNothingAboutAPairedNode)
{
    // s: a status with a wrong token, r: a forged accepted response, h: a hello from the third
    // host, o: a hello in the node's name from the node's own address (a forged source).
    const struct {
        const char* name;
        std::string steps;
        int repetitions;
    } cases[] = {
        {"a wrong-token status", "s", 1},
        {"a forged response", "r", 1},
        {"a hello from the third host", "h", 1},
        {"a hello from the node's own address", "o", 1},
        {"a wrong-token status and then forged responses", "srrr", 1},
        {"all of them sustained", "srho", 150},
    };
    // Each case starts from PairedMain with node-p put on program, so a forged datagram that
    // changed live or program would show.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PairedMain fixture;
        const QString target = QString::fromStdString(fixture.state().localNodeId);
        finish(fixture.viewModel->setRemoteLive("node-p", true));
        ASSERT_EQ(fixture.state().programNodeId, "node-p");
        const LocalCameraNode before = *fixture.node("node-p");
        fixture.transport.commands.clear();
        fixture.transport.pairRequests.clear();

        LocalCameraNode forged = heardNode("node-p", "10.77.0.66");
        forged.name = "Hijacked";
        forged.micEnabled = true;
        forged.isPaired = true;
        forged.pairedControllerId = fixture.state().localNodeId;
        LocalCameraNode forgedSource = forged;
        forgedSource.address = before.address;
        const auto expectUntouched = [&]() {
            const LocalCameraNode* node = fixture.node("node-p");
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->address, "10.77.0.2");
            EXPECT_EQ(node->pairToken, "token-p");
            EXPECT_EQ(node->name, before.name);
            EXPECT_TRUE(node->isPaired);
            EXPECT_EQ(node->liveEnabled, before.liveEnabled);
            EXPECT_EQ(node->previewEnabled, before.previewEnabled);
            EXPECT_EQ(node->micEnabled, before.micEnabled);
            EXPECT_EQ(fixture.state().programNodeId, "node-p");
        };
        // The sustained case sends 150 rounds of four datagrams, 600 in all, and checks after each
        // one.
        for (int round = 0; round < c.repetitions; ++round) {
            for (const char step : c.steps) {
                if (step == 's')
                    fixture.send(LocalCameraNodeStatusReceived{target, "evil-token", forged});
                else if (step == 'r')
                    fixture.send(LocalCameraPairResponseReceived{target, "evil-token", true, "Paired", forged});
                else if (step == 'h')
                    fixture.hello(forged);
                else
                    fixture.hello(forgedSource);
                pumpEvents(1);
                // expectUntouched uses ASSERT_NE, whose failure only returns from the lambda;
                // ASSERT_NO_FATAL_FAILURE turns that into a stop for the whole test.
                ASSERT_NO_FATAL_FAILURE(expectUntouched());
            }
        }
        // A tick after the flood catches anything the forged datagrams left for the periodic pass.
        fixture.tick();
        ASSERT_NO_FATAL_FAILURE(expectUntouched());
        EXPECT_TRUE(fixture.transport.pairRequests.empty());
        EXPECT_FALSE(logged(fixture.state(), "Paired with Hijacked."));

        // The Main's commands still go to the real node with the token it holds.
        finish(fixture.viewModel->setRemoteMic("node-p", true));
        ASSERT_FALSE(fixture.transport.commands.empty());
        for (const auto& command : fixture.transport.commands) {
            EXPECT_EQ(command.node.address, "10.77.0.2");
            EXPECT_EQ(command.pairToken, "token-p");
        }
    }
}

TEST(LocalCameraMainPairing, AnAnswerCountsOnlyFromTheAddressAsked)
{
    const struct {
        const char* name;
        std::function<QCoro::Task<bool>(LocalCameraViewModel&)> start;
    } cases[] = {
        {"a discovered node's Connect", [](LocalCameraViewModel& model) { return model.pairWithDiscoveredNode("node-b"); }},
        {"a node's code", [](LocalCameraViewModel& model) { return model.pairWithNode("node-b", "123456"); }},
        {"a ticket", [](LocalCameraViewModel& model) {
             return model.pairWithTicket({"10.77.0.3", 47500, "123456", "node-b", "Booth"});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoleFixture fixture(LocalCameraRole::main);
        const QString target = QString::fromStdString(fixture.state().localNodeId);
        fixture.hello(heardNode("node-b", "10.77.0.3"));
        ASSERT_TRUE(finish(c.start(*fixture.viewModel)));
        // A third host answers first in the asked node's name.
        LocalCameraNode forged = heardNode("node-b", "10.77.0.66");
        forged.name = "Hijacked";
        fixture.send(LocalCameraPairResponseReceived{target, "evil-token", true, "Paired", forged});
        pumpEvents(10);
        const LocalCameraNode* node = fixture.state().remoteNodes.find("node-b");
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(node->hasPairToken());
        EXPECT_EQ(node->address, "10.77.0.3");
        // The forged answer leaves the request pending, so the genuine one can still complete it.
        EXPECT_TRUE(fixture.state().isPairingWithNode("node-b"));
        EXPECT_FALSE(logged(fixture.state(), "Paired with Hijacked."));

        // The real node answers from the asked address with the request's nonce and is paired.
        fixture.send(LocalCameraPairResponseReceived{target, "token-b", true, "Paired", heardNode("node-b", "10.77.0.3"),
                                                     fixture.transport.pairRequests.back().nonce});
        pumpEvents(10);
        node = fixture.state().remoteNodes.find("node-b");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->pairToken, "token-b");
        EXPECT_EQ(node->address, "10.77.0.3");
        EXPECT_TRUE(node->isPaired);
    }
}

// A node paired to Main "main-a" with token "token-a", its Main at 10.77.0.1:47500.
struct PairedNode : RoleFixture {
    // Enters node role with a local camera named Front and has main-a request with this node's own
    // code. It keeps the token from the answer, confirms it with main-a's ping, then clears the
    // answers so tests see only their own.
    PairedNode() : RoleFixture(LocalCameraRole::node)
    {
        viewModel->addOrUpdateLocalCamera({.name = "Front", .deviceId = "front"});
        // state().pairingCode is the node's current code, so this request is always right.
        request("main-a", state().pairingCode);
        token = transport.pairResponses.back().pairToken;
        // On the node side, the ping with the token is what confirms the pairing.
        ping("main-a", token);
        transport.pairResponses.clear();
    }
    void request(const QString& controllerId, const std::string& code, const QString& pairToken = {},
                 const QString& address = "10.77.0.1")
    {
        // Builds a pair request to this node from controllerId, named "<id> desk", from the given
        // address on port 47500; a non-empty pairToken claims an existing pairing.
        send(LocalCameraPairRequestReceived{QString::fromStdString(state().localNodeId), controllerId,
                                            controllerId + " desk", QString::fromStdString(code), address, 47500,
                                            pairToken});
        pumpEvents(10);
    }
    void command(LocalCameraRemoteCommand command, std::optional<bool> enabled = std::nullopt,
                 const QString& controllerId = "main-a", std::optional<QString> pairToken = std::nullopt)
    {
        send(LocalCameraCommandReceived{QString::fromStdString(state().localNodeId), controllerId,
                                        pairToken.value_or(token), command, "10.77.0.1", 47500, std::nullopt, enabled});
        pumpEvents(10);
    }
    // The token the node issued to main-a in the constructor.
    QString token;
};

TEST(LocalCameraNodePairing, TheRightCodePairsWithANewTokenAndStartsThePreview)
{
    PairedNode fixture;
    // The issued token is a version-4 UUID.
    EXPECT_TRUE(isUuidV4(fixture.token.toStdString()));
    EXPECT_EQ(fixture.state().pairedControllerId, "main-a");
    EXPECT_EQ(fixture.state().pairedControllerToken, fixture.token.toStdString());
    EXPECT_TRUE(fixture.state().localPreviewEnabled);
    EXPECT_TRUE(logged(fixture.state(), "Paired with main-a desk; camera preview started."));
    // The node reports to its Main with the token.
    ASSERT_FALSE(fixture.transport.statuses.empty());
    EXPECT_EQ(fixture.transport.statuses.back().address, "10.77.0.1");
    EXPECT_EQ(fixture.transport.statuses.back().pairToken, fixture.token);
}

TEST(LocalCameraNodePairing, TheCameraServerAnswersThePairedMainUntilItUnpairs)
{
    PairedNode fixture;
    // server is a reference, so the later check sees the change unpair made.
    const MjpegHttpServer& server = fixture.viewModel->publisher().server();
    ASSERT_TRUE(server.pairedControllerAddress().has_value());
    EXPECT_EQ(*server.pairedControllerAddress(), QHostAddress(QStringLiteral("10.77.0.1")));
    fixture.command(LocalCameraRemoteCommand::unpair);
    EXPECT_FALSE(server.pairedControllerAddress().has_value());
}

TEST(LocalCameraNodePairing, APairedNodeSaysHelloToItsMainWhereItLastSpokeFrom)
{
    PairedNode fixture;
    fixture.transport.hellos.clear();
    // A tick greets the Main at the address and port it last spoke from.
    fixture.tick();
    ASSERT_FALSE(fixture.transport.hellos.empty());
    for (const QString& destination : fixture.transport.hellos)
        EXPECT_EQ(destination.toStdString(), "10.77.0.1:47500");

    // A command from another port moves where the Main is greeted.
    fixture.send(LocalCameraCommandReceived{QString::fromStdString(fixture.state().localNodeId), "main-a",
                                            fixture.token, LocalCameraRemoteCommand::setMic, "10.77.0.1", 47600,
                                            std::nullopt, true});
    // The command came from port 47600, so hellos now go there.
    fixture.transport.hellos.clear();
    fixture.tick();
    ASSERT_FALSE(fixture.transport.hellos.empty());
    for (const QString& destination : fixture.transport.hellos)
        EXPECT_EQ(destination.toStdString(), "10.77.0.1:47600");

    // After unpair, nobody is greeted.
    fixture.command(LocalCameraRemoteCommand::unpair, std::nullopt, "main-a", fixture.token);
    fixture.transport.hellos.clear();
    fixture.tick();
    EXPECT_TRUE(fixture.transport.hellos.empty());
}

TEST(LocalCameraNodePairing, RequestsWithoutTheRightCode)
{
    const struct {
        const char* name;
        QString controllerId;
        std::string code;
        bool withToken;
        bool accepted;
    } cases[] = {
        {"wrong code", "main-b", "000001", false, false},
        // The controller id is public: claiming it gets no token.
        {"the Main's id without its token", "main-a", "000001", false, false},
        {"the Main's id with its token and any code", "main-a", "000001", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PairedNode fixture;
        // If the node's code happens to be 000001, the case uses 000002 so the code stays wrong.
        const std::string code = c.code == fixture.state().pairingCode ? "000002" : c.code;
        fixture.request(c.controllerId, code, c.withToken ? fixture.token : QString(), "10.77.0.66");
        ASSERT_EQ(fixture.transport.pairResponses.size(), 1u);
        const auto& answer = fixture.transport.pairResponses.front();
        // Only the request with main-a's token passes, whatever its code, and it gets the same
        // token back rather than a new one.
        EXPECT_EQ(answer.accepted, c.accepted);
        EXPECT_EQ(answer.pairToken, c.accepted ? fixture.token : QString());
        EXPECT_EQ(answer.message, c.accepted ? "Paired" : "Invalid pairing code");
        EXPECT_EQ(fixture.state().pairedControllerToken, fixture.token.toStdString());
    }
}

TEST(LocalCameraNodePairing, FiveWrongCodesLockEveryCodeForAMinute)
{
    PairedNode fixture;
    // Codes are never below 100000, so these are all wrong.
    for (int i = 0; i < 5; ++i)
        fixture.request("main-b", "00000" + std::to_string(i));
    // Clearing the answers leaves only the one for the right code to inspect.
    fixture.transport.pairResponses.clear();
    fixture.request("main-b", fixture.state().pairingCode);
    ASSERT_EQ(fixture.transport.pairResponses.size(), 1u);
    EXPECT_FALSE(fixture.transport.pairResponses.front().accepted);
    // The locked refusal carries the same message as a wrong code; only the log says the lock is
    // on.
    EXPECT_EQ(fixture.transport.pairResponses.front().message, "Invalid pairing code");
    // main-a's pairing survives the five wrong attempts.
    EXPECT_EQ(fixture.state().pairedControllerId, "main-a");
    EXPECT_TRUE(logged(fixture.state(), "Refused a pairing code: too many wrong codes; pairing is locked for a minute."));

    // After kLockMs the right code is accepted, and main-b's confirming ping moves the node's
    // pairing from main-a to main-b.
    fixture.monotonicMs += WrongCodeLimiter::kLockMs;
    fixture.request("main-b", fixture.state().pairingCode);
    EXPECT_TRUE(fixture.transport.pairResponses.back().accepted);
    fixture.ping("main-b", fixture.transport.pairResponses.back().pairToken);
    EXPECT_EQ(fixture.state().pairedControllerId, "main-b");
}

TEST(LocalCameraNodePairing, ApprovalAnswersTheFirstAddressOnly)
{
    RoleFixture fixture(LocalCameraRole::node);
    // Requests without a code wait for the node's user to approve.
    const auto ask = [&](const QString& address) {
        fixture.send(LocalCameraPairRequestReceived{QString::fromStdString(fixture.state().localNodeId), "main-b",
                                                    "Main B", "", address, 47500, ""});
    };
    ask("10.77.0.5");
    // A second request from another address neither replaces the shown one nor logs again.
    ask("10.77.0.66");
    ASSERT_TRUE(fixture.state().incomingPairRequest.has_value());
    EXPECT_EQ(fixture.state().incomingPairRequest->controllerId, "main-b");
    EXPECT_EQ(countLogged(fixture.state(), "Pair request from Main B (10.77.0.5) — waiting for approval."), 1);
    EXPECT_TRUE(fixture.transport.pairResponses.empty());

    fixture.viewModel->acceptIncomingPairRequest();
    ASSERT_TRUE(waitUntil([&]() { return !fixture.transport.pairResponses.empty(); }));
    const auto& answer = fixture.transport.pairResponses.front();
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.address, "10.77.0.5");
    EXPECT_TRUE(isUuidV4(answer.pairToken.toStdString()));
    EXPECT_FALSE(fixture.state().incomingPairRequest.has_value());
    fixture.ping("main-b", answer.pairToken, "10.77.0.5");
    EXPECT_EQ(fixture.state().pairedControllerId, "main-b");
}

TEST(LocalCameraNodePairing, AShownRequestIsNotSwappedForAnotherControllers)
{
    const struct {
        const char* name;
        QString controllerId, controllerName, address;
    } cases[] = {
        {"another controller with the same name from elsewhere", "main-x", "Main B", "10.77.0.66"},
        {"another controller from the same address", "main-x", "Intruder", "10.77.0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoleFixture fixture(LocalCameraRole::node);
        const QString nodeId = QString::fromStdString(fixture.state().localNodeId);
        fixture.send(LocalCameraPairRequestReceived{nodeId, "main-b", "Main B", "", "10.77.0.5", 47500, ""});
        // The second request comes on port 47501 from another controller that borrows either the
        // first one's name or its address.
        fixture.send(LocalCameraPairRequestReceived{nodeId, c.controllerId, c.controllerName, "", c.address, 47501, ""});
        pumpEvents(10);
        ASSERT_TRUE(fixture.state().incomingPairRequest.has_value());
        // The whole IncomingPairRequest is compared, so its id, name and address must all remain
        // main-b's.
        EXPECT_EQ(*fixture.state().incomingPairRequest, (IncomingPairRequest{"main-b", "Main B", "10.77.0.5"}));
        EXPECT_TRUE(logged(fixture.state(), "Pair request from Main B (10.77.0.5) — waiting for approval."));
        EXPECT_TRUE(fixture.transport.pairResponses.empty());

        fixture.viewModel->acceptIncomingPairRequest();
        ASSERT_TRUE(waitUntil([&]() { return !fixture.transport.pairResponses.empty(); }));
        ASSERT_EQ(fixture.transport.pairResponses.size(), 1u);
        const auto& answer = fixture.transport.pairResponses.front();
        EXPECT_EQ(answer.address, "10.77.0.5");
        // The answer goes to the first request's port 47500, not 47501.
        EXPECT_EQ(answer.port, 47500);
        EXPECT_EQ(answer.targetControllerId, "main-b");
        fixture.ping("main-b", answer.pairToken, "10.77.0.5");
        EXPECT_EQ(fixture.state().pairedControllerId, "main-b");
        EXPECT_EQ(fixture.state().pairedControllerName, "Main B");
    }
}

TEST(LocalCameraNodePairing, DecliningAnswersOnlyAWaitingRequest)
{
    RoleFixture fixture(LocalCameraRole::node);
    // With no request waiting, declining sends nothing.
    fixture.viewModel->declineIncomingPairRequest();
    pumpEvents(10);
    EXPECT_TRUE(fixture.transport.pairResponses.empty());
    fixture.send(LocalCameraPairRequestReceived{QString::fromStdString(fixture.state().localNodeId), "main-b", "Main B",
                                                "", "10.77.0.5", 47500, ""});
    // With main-b waiting, declining sends a refusal with "Declined" and leaves the node unpaired.
    fixture.viewModel->declineIncomingPairRequest();
    ASSERT_TRUE(waitUntil([&]() { return !fixture.transport.pairResponses.empty(); }));
    EXPECT_FALSE(fixture.transport.pairResponses.front().accepted);
    EXPECT_EQ(fixture.transport.pairResponses.front().message, "Declined");
    EXPECT_TRUE(logged(fixture.state(), "Declined pair request from Main B."));
    EXPECT_FALSE(fixture.state().pairedControllerId.has_value());
}

// A node started again with its saved pairing to "main-a" (token "token-a"): it has not heard
// from its Main yet, so it does not know where the Main is.
struct SavedPreferences {
    // Outlives the view model, which writes to it until it goes.
    MemoryPreferences saved;
};

// SavedPreferences is listed first among the bases, so saved exists before CameraFixture's
// constructor receives its address and is destroyed only after CameraFixture.
struct RestoredNode : SavedPreferences, CameraFixture {
    RestoredNode() : CameraFixture(&saved)
    {
        // The saved role and pairing are written after the fixture is built but before
        // createLoaded, so loading reads them.
        saved.setString(LocalCameraStore::kRole, "node");
        saved.setString(LocalCameraStore::kPairedControllerId, "main-a");
        saved.setString(LocalCameraStore::kPairedControllerName, "Main Desk");
        saved.setString(LocalCameraStore::kPairedControllerToken, "token-a");
        createLoaded();
        finish(viewModel->setRole(LocalCameraRole::node));
    }
    // Same as RoleFixture's ping, which RestoredNode lacks because it derives from CameraFixture
    // directly.
    void ping(const QString& controllerId, const QString& pairToken, const QString& address = "10.77.0.1")
    {
        transport.stream.publish(LocalCameraControllerSeen{controllerId, pairToken, address, 47500});
        pumpEvents(10);
    }
};

TEST(LocalCameraNodePairing, ARestoredNodeLearnsItsMainOnlyFromAPingWithTheToken)
{
    const struct {
        const char* name;
        QString controllerId;
        QString pairToken;
    } refused[] = {
        {"a ping without a token", "main-a", ""},
        {"the Main's id with a wrong token", "main-a", "guess"},
        {"another controller with the token", "main-c", "token-a"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        RestoredNode fixture;
        ASSERT_EQ(fixture.state().pairedControllerToken, "token-a");
        fixture.ping(c.controllerId, c.pairToken, "10.77.0.9");
        fixture.tick();
        EXPECT_FALSE(fixture.viewModel->publisher().server().pairedControllerAddress().has_value());
        EXPECT_TRUE(fixture.transport.statuses.empty());
        EXPECT_TRUE(fixture.transport.hellos.empty());
    }

    RestoredNode fixture;
    fixture.ping("main-a", "token-a");
    const MjpegHttpServer& server = fixture.viewModel->publisher().server();
    ASSERT_TRUE(server.pairedControllerAddress().has_value());
    EXPECT_EQ(*server.pairedControllerAddress(), QHostAddress(QStringLiteral("10.77.0.1")));
    // It reports to its Main at once, so the Main sees its state without waiting for a change.
    ASSERT_FALSE(fixture.transport.statuses.empty());
    EXPECT_EQ(fixture.transport.statuses.back().address, "10.77.0.1");
    EXPECT_EQ(fixture.transport.statuses.back().port, 47500);
    EXPECT_EQ(fixture.transport.statuses.back().pairToken, "token-a");

    // A ping without the token from elsewhere does not move it.
    fixture.ping("main-a", "", "10.77.0.9");
    // The server still answers 10.77.0.1.
    EXPECT_EQ(*server.pairedControllerAddress(), QHostAddress(QStringLiteral("10.77.0.1")));
}

TEST(LocalCameraMainPairing, TheTickPingsOnlyAPairedNodeWithItsToken)
{
    PairedMain fixture;
    fixture.hello(heardNode("node-q", "10.77.0.3"));
    fixture.transport.pings.clear();
    fixture.tick();
    // A tick pings every heard node; the held node-p gets token-p and the unpaired node-q a blank
    // token.
    ASSERT_TRUE(fixture.transport.pingTokens.count("10.77.0.2:47500"));
    ASSERT_TRUE(fixture.transport.pingTokens.count("10.77.0.3:47500"));
    EXPECT_EQ(fixture.transport.pingTokens["10.77.0.2:47500"], "token-p");
    EXPECT_EQ(fixture.transport.pingTokens["10.77.0.3:47500"], "");

    // After unpairing node-p, its ping carries no token.
    finish(fixture.viewModel->unpairRemoteNode("node-p"));
    fixture.tick();
    EXPECT_EQ(fixture.transport.pingTokens["10.77.0.2:47500"], "");
}

TEST(LocalCameraNodeCommands, CommandsFromAnyoneButThePairedMainAreIgnored)
{
    const struct {
        const char* name;
        QString controllerId;
        bool usesRealToken;
        QString token;
    } cases[] = {
        {"another controller with the token", "main-c", true, ""},
        {"the Main's id with a wrong token", "main-a", false, "guess"},
        {"the Main's id with no token", "main-a", false, ""},
    };
    // Each case sends setLive on and unpair under the case's id and token; both are ignored, so
    // the line is logged twice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PairedNode fixture;
        const QString token = c.usesRealToken ? fixture.token : c.token;
        fixture.command(LocalCameraRemoteCommand::setLive, true, c.controllerId, token);
        fixture.command(LocalCameraRemoteCommand::unpair, std::nullopt, c.controllerId, token);
        EXPECT_FALSE(fixture.state().localLiveEnabled);
        EXPECT_EQ(fixture.state().pairedControllerId, "main-a");
        EXPECT_EQ(countLogged(fixture.state(), "Ignored command from an unpaired controller."), 2);
    }
}

TEST(LocalCameraNodeCommands, CommandsChangeTheNodeAndItReportsBack)
{
    PairedNode fixture;
    fixture.transport.statuses.clear();
    // Each command changes the node's state and is followed by a status report to the Main.
    fixture.command(LocalCameraRemoteCommand::setLive, true);
    EXPECT_TRUE(fixture.state().localLiveEnabled);
    ASSERT_FALSE(fixture.transport.statuses.empty());
    EXPECT_TRUE(fixture.transport.statuses.back().node.liveEnabled);

    fixture.command(LocalCameraRemoteCommand::setLive, false);
    EXPECT_FALSE(fixture.state().localLiveEnabled);
    // Live off leaves the preview on.
    EXPECT_TRUE(fixture.state().localPreviewEnabled);

    fixture.command(LocalCameraRemoteCommand::setMic, true);
    // A repeated mic-on reaches the mic only once.
    fixture.command(LocalCameraRemoteCommand::setMic, true);
    EXPECT_EQ(fixture.micCalls, std::vector<bool>{true});

    // With enabled left unset, setPreview turns the preview off.
    fixture.command(LocalCameraRemoteCommand::setPreview);
    EXPECT_FALSE(fixture.state().localPreviewEnabled);

    fixture.command(LocalCameraRemoteCommand::setCameraOff);
    EXPECT_TRUE(fixture.state().nodeCameraOff);
    EXPECT_TRUE(logged(fixture.state(), "Camera turned off by main-a desk."));

    fixture.command(LocalCameraRemoteCommand::unpair);
    EXPECT_FALSE(fixture.state().pairedControllerId.has_value());
    // Unpairing also switches the mic off, appending false.
    EXPECT_EQ(fixture.micCalls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(logged(fixture.state(), "Main controller disconnected."));
}

TEST(LocalCameraNodeCommands, SwitchOnsAreRefusedWhileTheCameraIsOff)
{
    const struct {
        LocalCameraRemoteCommand command;
        bool enabled;
        std::string line;
    } cases[] = {
        {LocalCameraRemoteCommand::setPreview, true, "Ignored preview-on command: camera is switched off here."},
        {LocalCameraRemoteCommand::setLive, true, "Ignored live-on command: camera is switched off here."},
        {LocalCameraRemoteCommand::setCameraOff, false, "Ignored camera-on command: only this device can re-enable."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        PairedNode fixture;
        // The camera is switched off locally first; switch-on commands are refused and the camera
        // stays off.
        fixture.viewModel->setNodeCameraOff(true);
        fixture.transport.statuses.clear();
        fixture.command(c.command, c.enabled);
        EXPECT_TRUE(logged(fixture.state(), c.line));
        EXPECT_TRUE(fixture.state().nodeCameraOff);
        EXPECT_FALSE(fixture.state().localPreviewEnabled || fixture.state().localLiveEnabled);
        // The Main is corrected at once.
        ASSERT_FALSE(fixture.transport.statuses.empty());
        EXPECT_FALSE(fixture.transport.statuses.back().node.liveEnabled);
    }
}

// A Main with paired nodes P (live), R (previewing) and Q.
struct ThreeNodes : PairedMain {
    ThreeNodes()
    {
        for (const char* id : {"node-q", "node-r"}) {
            hello(heardNode(id, std::string("10.77.0.") + (id[5] == 'q' ? "3" : "4")));
            EXPECT_TRUE(finish(viewModel->pairWithNode(id, "123456")));
            respond(heardNode(id, std::string("10.77.0.") + (id[5] == 'q' ? "3" : "4")), QString("token-") + id[5]);
        }
        // Statuses then give node-p live and preview, node-r preview only, and node-q neither;
        // each status advances the fixture's clock.
        LocalCameraNode p = heardNode("node-p");
        p.liveEnabled = true;
        p.previewEnabled = true;
        status(p, "token-p");
        LocalCameraNode r = heardNode("node-r", "10.77.0.4");
        r.previewEnabled = true;
        status(r, "token-r");
        LocalCameraNode q = heardNode("node-q", "10.77.0.3");
        status(q, "token-q");
        pumpEvents(20);
        // Commands are cleared so tests see only their own.
        transport.commands.clear();
    }
};

TEST(LocalCameraRemoteControl, GoingLiveStopsTheOthersFirst)
{
    ThreeNodes fixture;
    // Before node-q goes live the others are stopped, first node-p's live and then its preview,
    // then node-r's preview, and only then is node-q's live switched on.
    finish(fixture.viewModel->setRemoteLive("node-q", true));
    std::vector<std::string> order;
    for (const auto& sent : fixture.transport.commands)
        order.push_back(sent.node.id + (sent.command == LocalCameraRemoteCommand::setLive ? " live " : " preview ")
                        + (sent.enabled.value_or(false) ? "on" : "off"));
    EXPECT_EQ(order, (std::vector<std::string>{"node-p live off", "node-p preview off", "node-r preview off",
                                               "node-q live on"}));
    EXPECT_TRUE(fixture.node("node-q")->liveEnabled);
    EXPECT_FALSE(fixture.node("node-p")->liveEnabled);
    EXPECT_FALSE(fixture.node("node-r")->previewEnabled);
    EXPECT_EQ(fixture.state().programNodeId, "node-q");
    EXPECT_EQ(fixture.state().programCameraId, "node-q-cam");
    for (const auto& sent : fixture.transport.commands)
        EXPECT_EQ(sent.pairToken.toStdString(), "token-" + std::string(1, sent.node.id[5]));
}

TEST(LocalCameraRemoteControl, AFailedStopChangesNothing)
{
    ThreeNodes fixture;
    // Every command to node-p fails, so the very first stop fails.
    fixture.transport.failingCommandNodeId = "node-p";
    const LocalCameraVmState before = fixture.state();
    finish(fixture.viewModel->setRemoteLive("node-q", true));
    // The whole remoteNodes and the program stay as they were.
    EXPECT_EQ(fixture.state().remoteNodes, before.remoteNodes);
    EXPECT_EQ(fixture.state().programNodeId, before.programNodeId);
    EXPECT_TRUE(logged(fixture.state(), "Cannot stop live on node-p desk: Network is unreachable"));
}

TEST(LocalCameraRemoteControl, CommandsNeedAFreshPairedNode)
{
    const struct {
        std::int64_t ageMs;
        bool isSent;
    } cases[] = {{10000, true}, {10001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ageMs);
        PairedMain fixture;
        fixture.monotonicMs += c.ageMs;
        finish(fixture.viewModel->setRemoteMic("node-p", true));
        EXPECT_EQ(fixture.transport.commands.size(), c.isSent ? 1u : 0u);
        EXPECT_EQ(logged(fixture.state(), "Cannot start mic for node-p desk: node is stale."), !c.isSent);
    }
}

TEST(LocalCameraRemoteControl, PreviewOnIsRefusedForASwitchedOffNode)
{
    PairedMain fixture;
    LocalCameraNode off = heardNode("node-p");
    off.cameraOff = true;
    fixture.status(off, "token-p");
    // After a status reporting its camera off, preview-on is refused without sending anything.
    finish(fixture.viewModel->setRemotePreview("node-p", true));
    EXPECT_TRUE(fixture.transport.commands.empty());
    EXPECT_TRUE(logged(fixture.state(), "Cannot start preview for node-p desk: its camera is switched off on the device."));
}

TEST(LocalCameraRemoteControl, UnpairingAStaleNodeForgetsItWithoutSending)
{
    PairedMain fixture;
    // 20000 ms makes node-p stale, so unpairing forgets the node locally without sending.
    fixture.monotonicMs += 20000;
    finish(fixture.viewModel->unpairRemoteNode("node-p"));
    EXPECT_TRUE(fixture.transport.commands.empty());
    const LocalCameraNode* node = fixture.node("node-p");
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->isPaired);
    EXPECT_FALSE(node->hasPairToken());
    EXPECT_TRUE(logged(fixture.state(), "Unpaired node-p desk."));
}

TEST(LocalCameraRemoteControl, TheLocalMainNodeIsNeverSentACommand)
{
    PairedMain fixture;
    // A local camera gives this Main a node of its own, reported by localMainNode.
    fixture.viewModel->addOrUpdateLocalCamera({.name = "Desk cam", .deviceId = "front"});
    const std::string own = fixture.state().localNodeId;
    ASSERT_TRUE(fixture.state().localMainNode().has_value());
    // Live and mic on the Main's own id act locally, and no command goes out to that id.
    finish(fixture.viewModel->setRemoteLive(own, true));
    finish(fixture.viewModel->setRemoteMic(own, true));
    EXPECT_TRUE(fixture.state().localLiveEnabled);
    EXPECT_EQ(fixture.state().programNodeId, own);
    for (const auto& sent : fixture.transport.commands)
        EXPECT_NE(sent.node.id, own);
    // The Main's own node is listed first among visible nodes and counts as paired alongside
    // node-p.
    EXPECT_EQ(fixture.state().visibleNodes().front().id, own);
    EXPECT_EQ(fixture.state().pairedNodeCount(), 2);
}

}  // namespace
}  // namespace vlm::app::test

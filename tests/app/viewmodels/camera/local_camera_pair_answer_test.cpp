/*
 * Tests how a Main-role LocalCameraViewModel decides whether an incoming pair answer completes one
 * of its own pairings. AnsweringMain loads a fixture in main role whose pairing repetitions and
 * time-outs run on a ManualTimerScheduler, so each test moves time with advanceTo. Its answer()
 * publishes a LocalCameraPairResponseReceived on the fake transport's stream, as if a node had
 * replied. The tests require a fresh 32-digit hex nonce per pairing that all its repetitions
 * reuse, and completion only by an answer that echoes the live nonce in the name of the node that
 * was asked. They also require that a node this Main already holds gets no new token, and that no
 * request goes to broadcast, network, multicast or out-of-range targets.
 */
#include "camera_test_support.h"
#include "manual_timer_scheduler.h"

#include "viewmodels/camera/local_camera_store.h"
#include "support/finish_task.h"
#include "support/wait_until.h"

#include <algorithm>
#include <functional>

namespace vlm::app::test {
namespace {

using vlm::test::finish;
using vlm::test::pumpEvents;

// Matches a whole log line exactly; a line that only contains the text does not count.
bool answerLogged(const LocalCameraVmState& state, const std::string& line)
{
    return std::find(state.logs.begin(), state.logs.end(), line) != state.logs.end();
}

bool isHexNonce(const QString& nonce)
{
    // Static, so the pattern is compiled once; the anchors demand exactly 32 lowercase hex digits,
    // so an uppercase or 31-digit nonce fails.
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}$"));
    return pattern.match(nonce).hasMatch();
}

// A Main on the test's clock that hears node-b at 10.77.0.3 and, optionally, holds node-p at
// 10.77.0.2 with token "token-p".
struct AnsweringMain {
    // With holdsNodeP the Main first pairs node-p the regular way: it hears it, sends a code and
    // answers with that request's nonce, so it holds token-p before node-b is ever heard.
    explicit AnsweringMain(bool holdsNodeP = false)
    {
        // Assigned before createLoaded so the view model it loads schedules its pairing timers on
        // the test's clock rather than real time.
        fixture.pairingTimers = &timers;
        fixture.createLoaded();
        finish(fixture.viewModel->setRole(LocalCameraRole::main));
        if (holdsNodeP) {
            fixture.hello(heardNode("node-p"));
            EXPECT_TRUE(finish(fixture.viewModel->pairWithNode("node-p", "123456")));
            answer(heardNode("node-p"), "token-p", lastNonce());
            EXPECT_EQ(node("node-p")->pairToken, "token-p");
        }
        fixture.hello(heardNode("node-b", "10.77.0.3"));
        // Clearing the recorded requests, pings and ping tokens leaves each test only what it
        // sends itself, so counts start at zero and lastNonce names the test's own request.
        fixture.transport.pairRequests.clear();
        fixture.transport.pings.clear();
        fixture.transport.pingTokens.clear();
    }
    const LocalCameraVmState& state() const { return fixture.state(); }
    const LocalCameraNode* node(const std::string& id) const { return state().remoteNodes.find(id); }
    // Precondition: at least one pair request has been recorded, since back() on an empty list is
    // undefined.
    QString lastNonce() const { return fixture.transport.pairRequests.back().nonce; }
    void answer(LocalCameraNode node, const QString& token, const QString& nonce, bool accepted = true)
    {
        // Every answer is addressed to this Main's own id and its message follows accepted; the
        // node passed in, with its address, stands for who answers and from where.
        fixture.transport.stream.publish(LocalCameraPairResponseReceived{
            QString::fromStdString(state().localNodeId), token, accepted, accepted ? "Paired" : "Declined",
            std::move(node), nonce});
    }

    // Declared first: the view model's timers are stopped before the clock goes.
    ManualTimerScheduler timers;
    CameraFixture fixture;
};

using AnswerStart = std::function<QCoro::Task<bool>(LocalCameraViewModel&)>;

TEST(LocalCameraPairAnswer, EveryPairingSendsAFreshNonceThatItsRepetitionsKeep)
{
    AnsweringMain main;
    ASSERT_TRUE(finish(main.fixture.viewModel->pairWithNode("node-b", "123456")));
    const QString first = main.lastNonce();
    EXPECT_TRUE(isHexNonce(first)) << first.toStdString();
    // Requests go out at 0, 2000 and 4000 ms, so advancing to 4000 leaves three, all carrying the
    // first nonce.
    main.timers.advanceTo(4000);
    ASSERT_EQ(main.fixture.transport.pairRequests.size(), 3u);
    for (const auto& request : main.fixture.transport.pairRequests)
        EXPECT_EQ(request.nonce, first);

    // A ticket to another host is a pairing of its own, so it draws a new nonce while node-b's
    // request is still pending.
    ASSERT_TRUE(finish(main.fixture.viewModel->pairWithTicket({"10.77.0.9", 47500, "654321", "", ""})));
    const QString second = main.lastNonce();
    EXPECT_TRUE(isHexNonce(second));
    EXPECT_NE(second, first);

    // Once timed out, pairing again is a new request with a new nonce.
    main.timers.advanceTo(31000);
    // Node-b's request went out at 0, so at 31000 ms it is past the 30000 ms time-out and no
    // longer pending.
    ASSERT_FALSE(main.state().isPairingWithNode("node-b"));
    ASSERT_TRUE(finish(main.fixture.viewModel->pairWithNode("node-b", "123456")));
    EXPECT_NE(main.lastNonce(), first);
    EXPECT_NE(main.lastNonce(), second);
}

// Runs every start against every forgery, nine scenarios, each on a fresh AnsweringMain so no
// nonce or pairing carries over between them.
TEST(LocalCameraPairAnswer, OnlyTheAnswerEchoingTheRequestsNonceCompletesIt)
{
    const struct {
        const char* name;
        AnswerStart start;
    } starts[] = {
        {"by the node's code", [](auto& vm) { return vm.pairWithNode("node-b", "123456"); }},
        {"by Connect", [](auto& vm) { return vm.pairWithDiscoveredNode("node-b"); }},
        {"by a connect code without node id", [](auto& vm) { return vm.pairWithTicket({"10.77.0.3", 47500, "654321", "", ""}); }},
    };
    // Forged accepted answers from the real node's address, in its name, with a token of the forger's.
    const struct {
        const char* name;
        std::function<QString(const QString& stale)> nonce;
    } forgeries[] = {
        {"no nonce", [](const QString&) { return QString(); }},
        {"a guessed nonce", [](const QString&) { return QStringLiteral("00000000000000000000000000000000"); }},
        {"the nonce of a request that timed out", [](const QString& stale) { return stale; }},
    };
    for (const auto& start : starts) {
        for (const auto& forgery : forgeries) {
            SCOPED_TRACE(std::string(start.name) + ", " + forgery.name);
            AnsweringMain main;
            // An earlier pairing of node-b that ran out: its nonce is over.
            ASSERT_TRUE(finish(start.start(*main.fixture.viewModel)));
            const QString stale = main.lastNonce();
            // One millisecond past kPairingTimeoutMs ends the first request, so its nonce becomes
            // the stale one the third forgery replays.
            main.timers.advanceTo(LocalCameraViewModel::kPairingTimeoutMs + 1);
            // Publishes count forged answers and then pumps events, so all of them are handled
            // before the next assertion runs.
            const auto forge = [&](int count) {
                for (int index = 0; index < count; ++index)
                    main.answer(heardNode("node-b", "10.77.0.3"), "evil-token", forgery.nonce(stale));
                pumpEvents(5);
            };
            // A flood begun before the user pairs, and going on while the request waits.
            forge(200);
            ASSERT_TRUE(finish(start.start(*main.fixture.viewModel)));
            const QString nonce = main.lastNonce();
            // The second pairing must draw a new nonce; otherwise the replayed stale nonce would
            // be the live one and the third forgery would test nothing.
            ASSERT_NE(nonce, stale);
            forge(200);
            ASSERT_NE(main.node("node-b"), nullptr);
            EXPECT_FALSE(main.node("node-b")->hasPairToken());
            EXPECT_FALSE(main.node("node-b")->isPaired);
            // Two hundred forged answers before the request and two hundred after leave node-b
            // without token or pairing, and the refusal shows in the log.
            EXPECT_TRUE(answerLogged(main.state(), "Ignoring unexpected pair response from node-b desk."));

            // The genuine answer carries the live nonce from the asked address and completes the
            // pairing despite the earlier flood.
            main.answer(heardNode("node-b", "10.77.0.3"), "token-b", nonce);
            pumpEvents(10);
            EXPECT_TRUE(main.node("node-b")->isPaired);
            EXPECT_EQ(main.node("node-b")->pairToken, "token-b");
            // The node is told at once that this Main holds the token.
            EXPECT_EQ(main.fixture.transport.pingTokens["10.77.0.3:47500"], "token-b");

            // The answer ends the request: its nonce completes nothing more.
            main.answer(heardNode("node-b", "10.77.0.3"), "evil-token", nonce);
            // After completion, further floods with stale, guessed or missing nonces all leave
            // token-b in place.
            forge(50);
            EXPECT_EQ(main.node("node-b")->pairToken, "token-b");
        }
    }
}

// The forger answers the request it was sent, so it holds its nonce: what it answers for decides.
TEST(LocalCameraPairAnswer, ConnectPairsOnlyTheNodeItWasStartedFor)
{
    const struct {
        const char* name;
        std::string answeredId;
        bool accepted;
    } answers[] = {
        {"accepted in the paired node's name", "node-p", true},
        {"refused in the paired node's name", "node-p", false},
        {"accepted in an unknown node's name", "node-z", true},
    };
    for (const auto& c : answers) {
        SCOPED_TRACE(c.name);
        AnsweringMain main(true);
        LocalCameraNode spare = heardNode("spare", "10.77.0.66");
        spare.name = "Spare camera";
        main.fixture.hello(spare);
        // Snapshots node-p, the program node and the saved node list, flushing pending saves
        // first, so any change the forged answer caused, in memory or persisted, shows up as a
        // difference.
        const LocalCameraNode before = *main.node("node-p");
        const auto programBefore = main.state().programNodeId;
        main.fixture.viewModel->flushSaves();
        const QString savedBefore = main.fixture.preferences.getString(LocalCameraStore::kRemoteNodes);

        ASSERT_TRUE(finish(main.fixture.viewModel->pairWithDiscoveredNode("spare")));
        LocalCameraNode forged = heardNode(c.answeredId, "10.77.0.66");
        forged.name = "Hijacked";
        forged.cameras.front().streamUrl = "rtsp://10.77.0.66/evil";
        main.answer(forged, "evil-token", main.lastNonce(), c.accepted);
        pumpEvents(10);
        // Advancing to 1000 ms runs anything due by then while staying short of the spare
        // request's first repetition at 2000 ms.
        main.timers.advanceTo(1000);

        const LocalCameraNode* after = main.node("node-p");
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->pairToken, before.pairToken);
        EXPECT_EQ(after->address, before.address);
        EXPECT_EQ(after->name, before.name);
        EXPECT_EQ(after->cameras, before.cameras);
        EXPECT_EQ(after->isPaired, before.isPaired);
        EXPECT_EQ(main.state().programNodeId, programBefore);
        EXPECT_EQ(main.node("node-z"), nullptr);
        main.fixture.viewModel->flushSaves();
        EXPECT_EQ(main.fixture.preferences.getString(LocalCameraStore::kRemoteNodes), savedBefore);
        // The log line names the answered id, node-p or node-z, so one expectation covers all
        // three cases.
        EXPECT_TRUE(answerLogged(main.state(), "Ignoring pair response from Hijacked: it answers for another node ("
                                             + c.answeredId + ")."))
            << testing::PrintToString(main.state().logs);
        EXPECT_FALSE(answerLogged(main.state(), "Paired with Hijacked."));
        // The camera the user chose may still answer for itself.
        EXPECT_TRUE(main.state().isPairingWithNode("spare"));
    }
}

TEST(LocalCameraPairAnswer, NoAnswerReTokensANodeThisMainHolds)
{
    const struct {
        const char* name;
        AnswerStart start;
        QString token;
        bool accepted;
        bool isRefused;
    } cases[] = {
        {"a connect code answered in the held node's name",
         [](auto& vm) { return vm.pairWithTicket({"10.77.0.66", 47500, "654321", "", ""}); }, "evil-token", true, true},
        {"a ticket naming the held node from another address",
         [](auto& vm) { return vm.pairWithTicket({"10.77.0.66", 47500, "654321", "node-p", "Desk"}); }, "evil-token",
         true, true},
        {"a refusal in the held node's name",
         [](auto& vm) { return vm.pairWithTicket({"10.77.0.66", 47500, "654321", "", ""}); }, "", false, true},
        // The node itself, still paired to this Main, keeps the token it gave.
        {"the held node answering with its own token",
         [](auto& vm) { return vm.pairWithTicket({"10.77.0.2", 47500, "654321", "node-p", "Desk"}); }, "token-p", true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringMain main(true);
        const LocalCameraNode before = *main.node("node-p");
        ASSERT_TRUE(finish(c.start(*main.fixture.viewModel)));
        LocalCameraNode answered = heardNode("node-p", c.isRefused ? "10.77.0.66" : "10.77.0.2");
        main.answer(answered, c.token, main.lastNonce(), c.accepted);
        pumpEvents(10);

        const LocalCameraNode* after = main.node("node-p");
        ASSERT_NE(after, nullptr);
        // Whatever the answer, node-p keeps token-p, its address and its pairing.
        EXPECT_EQ(after->pairToken, "token-p");
        EXPECT_EQ(after->address, before.address);
        EXPECT_TRUE(after->isPaired);
        // The refusal is logged exactly in the three refused cases; node-p answering with its own
        // token from its own address is taken without that line.
        EXPECT_EQ(answerLogged(main.state(), "Refused pair response from node-p desk: this Main already holds a pairing with "
                                       "node-p."),
                  c.isRefused);
        // In every case the answer ends the request, so nothing is left pending for node-p.
        EXPECT_FALSE(main.state().isPairingWithNode("node-p"));
    }
}

TEST(LocalCameraPairAnswer, ATicketThatReachesMoreThanOneDeviceIsRefused)
{
    const struct {
        const char* name;
        LocalCameraPairingTicket ticket;
        bool isSent;
    } cases[] = {
        {"a host of the LAN", {"10.77.0.9", 47500, "654321", "", ""}, true},
        {"the LAN's broadcast address", {"10.77.0.255", 47500, "654321", "", ""}, false},
        {"the LAN's network address", {"10.77.0.0", 47500, "654321", "", ""}, false},
        {"the limited broadcast", {"255.255.255.255", 47500, "654321", "", ""}, false},
        {"a multicast group", {"224.0.0.1", 47500, "", "node-b", ""}, false},
        {"another service's port", {"10.77.0.9", 53, "654321", "", ""}, false},
        {"a port beyond the range", {"10.77.0.9", 112036, "654321", "", ""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringMain main;
        // finish returns whether the request was sent; the return value, the recorded requests and
        // the refusal log must all agree case by case.
        EXPECT_EQ(finish(main.fixture.viewModel->pairWithTicket(c.ticket)), c.isSent);
        EXPECT_EQ(main.fixture.transport.pairRequests.empty(), !c.isSent);
        EXPECT_EQ(answerLogged(main.state(), "Cannot pair: " + c.ticket.host + " is not one device's LAN address."), !c.isSent);
        // No ticket leaves node-b pending, whether it was sent or not.
        EXPECT_FALSE(main.state().isPairingWithNode("node-b"));
    }
}

// A hello names the port a node listens on; a third host naming another service's port gets no
// pair request sent there, whichever way the user pairs.
TEST(LocalCameraPairAnswer, ANodeAnnouncingAnotherPortIsNotAsked)
{
    const struct {
        const char* name;
        AnswerStart start;
        std::string line;
    } cases[] = {
        {"by the node's code", [](auto& vm) { return vm.pairWithNode("odd", "123456"); },
         "Cannot pair with odd desk: 10.77.0.66 is not one device's LAN address."},
        {"by Connect", [](auto& vm) { return vm.pairWithDiscoveredNode("odd"); },
         "Cannot pair: 10.77.0.66 is not one device's LAN address."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringMain main;
        LocalCameraNode odd = heardNode("odd", "10.77.0.66");
        // Port 53 in the hello is where a pair request would go, so both ways of pairing must
        // refuse before sending.
        odd.controlPort = 53;
        main.fixture.hello(odd);
        ASSERT_NE(main.node("odd"), nullptr);
        // The two starts log differently: pairing by code names the node, Connect names only the
        // address.
        EXPECT_FALSE(finish(c.start(*main.fixture.viewModel)));
        EXPECT_TRUE(main.fixture.transport.pairRequests.empty());
        EXPECT_TRUE(answerLogged(main.state(), c.line)) << testing::PrintToString(main.state().logs);
        EXPECT_FALSE(main.state().isPairingWithNode("odd"));
    }
}

}  // namespace
}  // namespace vlm::app::test

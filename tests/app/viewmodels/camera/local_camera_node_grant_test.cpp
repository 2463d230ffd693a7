/*
 * Tests how a view model in the node role grants pairing to a controller it calls a Main.
 * GrantingNode loads a fixture on a manual timer scheduler, sets the node role and adds a camera;
 * request injects a pair request into the fake transport's stream, and advance moves the fixture's
 * clock and the manual timers by the same amount. An accepted request, by code or by approval, is
 * answered with a UUID token and the request's nonce, but the pairing holds only if the same
 * controller id proves that token within kControllerConfirmMs. Other tests check that a repeated
 * request gets the same token and that declined or recent requests are not shown again for a
 * while.
 */
#include "camera_test_support.h"
#include "manual_timer_scheduler.h"

#include "services/mjpeg/local_camera_mjpeg_publisher.h"
#include "viewmodels/camera/local_camera_store.h"
#include "support/finish_task.h"
#include "support/wait_until.h"

#include <QHostAddress>

#include <algorithm>
#include <functional>

namespace vlm::app::test {
namespace {

using vlm::test::finish;
using vlm::test::pumpEvents;

// Matches a whole log line exactly, not a part of one.
bool grantLogged(const LocalCameraVmState& state, const std::string& line)
{
    return std::find(state.logs.begin(), state.logs.end(), line) != state.logs.end();
}

// An unpaired node with a camera, its timers and clock moved by the test together.
struct GrantingNode {
    // The manual scheduler is handed to the fixture before createLoaded, and the five-millisecond
    // pump lets the role change and camera work run.
    GrantingNode()
    {
        fixture.pairingTimers = &timers;
        fixture.createLoaded();
        finish(fixture.viewModel->setRole(LocalCameraRole::node));
        fixture.viewModel->addOrUpdateLocalCamera({.name = "Front", .deviceId = "front"});
        pumpEvents(5);
    }
    const LocalCameraVmState& state() const { return fixture.state(); }
    // Publishes into the fake transport's stream and pumps, so the view model has handled the
    // event before the caller checks state.
    void send(LocalCameraLanEvent event)
    {
        fixture.transport.stream.publish(std::move(event));
        pumpEvents(5);
    }
    // Addresses the request to this node's own id, names the controller "<id> desk" and uses port
    // 47500; an empty code asks for approval on screen.
    void request(const QString& controllerId, const std::string& code, const QString& address, const QString& nonce)
    {
        send(LocalCameraPairRequestReceived{QString::fromStdString(state().localNodeId), controllerId,
                                            controllerId + " desk", QString::fromStdString(code), address, 47500, {},
                                            nonce});
    }
    // Both clocks move by the same amount, so timer deadlines and clock readings stay in step.
    void advance(std::int64_t ms)
    {
        fixture.monotonicMs += ms;
        timers.advanceTo(timers.nowMs() + ms);
        pumpEvents(5);
    }
    // Waits for the fake transport to record a pair response instead of pumping a fixed time.
    void accept()
    {
        fixture.viewModel->acceptIncomingPairRequest();
        ASSERT_TRUE(vlm::test::waitUntil([this]() { return !fixture.transport.pairResponses.empty(); }));
    }
    void decline()
    {
        fixture.viewModel->declineIncomingPairRequest();
        pumpEvents(5);
    }
    // Gives the controller id of the request on screen, or nothing when none is shown.
    std::optional<std::string> shownController() const
    {
        return state().incomingPairRequest ? std::optional(state().incomingPairRequest->controllerId) : std::nullopt;
    }

    // Declared first: the view model's timers are stopped before the clock goes.
    ManualTimerScheduler timers;
    // Built after timers, so it is destroyed first and its view model stops using the scheduler
    // before the scheduler goes.
    CameraFixture fixture;
};

using Grant = std::function<void(GrantingNode&)>;

// Two grant paths times five proofs gives ten runs, each on a fresh node.
TEST(LocalCameraNodeGrant, AGrantedPairingHoldsOnlyOnceItsMainConfirmsIt)
{
    const struct {
        const char* name;
        Grant grant;
    } grants[] = {
        {"by code", [](GrantingNode& node) { node.request("main-b", node.state().pairingCode, "10.77.0.5", "n-1"); }},
        {"by approval",
         [](GrantingNode& node) {
             node.request("main-b", "", "10.77.0.5", "n-1");
             node.accept();
         }},
    };
    using Proof = std::function<void(GrantingNode&, const QString& token)>;
    const struct {
        const char* name;
        Proof proof;
        // Whether this proof should leave the node paired once the confirm window ends.
        bool confirms;
    } proofs[] = {
        {"a ping with the token",
         [](GrantingNode& node, const QString& token) { node.send(LocalCameraControllerSeen{"main-b", token, "10.77.0.5", 47500}); },
         true},
        {"a command with the token",
         [](GrantingNode& node, const QString& token) {
             node.send(LocalCameraCommandReceived{QString::fromStdString(node.state().localNodeId), "main-b", token,
                                                  LocalCameraRemoteCommand::setPreview, "10.77.0.5", 47500,
                                                  std::nullopt, true});
         },
         true},
        {"a ping with another token",
         [](GrantingNode& node, const QString&) { node.send(LocalCameraControllerSeen{"main-b", "guess", "10.77.0.5", 47500}); },
         false},
        {"the token under another controller id",
         [](GrantingNode& node, const QString& token) { node.send(LocalCameraControllerSeen{"main-x", token, "10.77.0.5", 47500}); },
         false},
        {"nothing", [](GrantingNode&, const QString&) {}, false},
    };
    for (const auto& grant : grants) {
        for (const auto& proof : proofs) {
            SCOPED_TRACE(std::string(grant.name) + ", " + proof.name);
            GrantingNode node;
            grant.grant(node);
            // Each grant path sends exactly one answer before any proof arrives.
            ASSERT_EQ(node.fixture.transport.pairResponses.size(), 1u);
            const auto answer = node.fixture.transport.pairResponses.front();
            EXPECT_TRUE(answer.accepted);
            EXPECT_EQ(answer.nonce, "n-1");
            EXPECT_TRUE(isUuidV4(answer.pairToken.toStdString()));
            // Answered, but not yet paired: the screen keeps its pairing card.
            EXPECT_FALSE(node.state().pairedControllerId.has_value());
            EXPECT_FALSE(node.state().incomingPairRequest.has_value());

            // The proof arrives 1000 ms after the answer, then the clock moves a full
            // kControllerConfirmMs, past the deadline of any unconfirmed grant.
            node.advance(1000);
            proof.proof(node, answer.pairToken);
            node.advance(LocalCameraViewModel::kControllerConfirmMs);
            node.fixture.viewModel->flushSaves();
            const QString saved = node.fixture.preferences.getString(LocalCameraStore::kPairedControllerToken);
            if (proof.confirms) {
                EXPECT_EQ(node.state().pairedControllerId, "main-b");
                EXPECT_EQ(node.state().pairedControllerToken, answer.pairToken.toStdString());
                EXPECT_EQ(saved, answer.pairToken);
                EXPECT_FALSE(node.state().pairingTimedOut);
                // A confirmed pairing also gives the publisher's server the controller's address.
                EXPECT_EQ(*node.fixture.viewModel->publisher().server().pairedControllerAddress(),
                          QHostAddress(QStringLiteral("10.77.0.5")));
            } else {
                EXPECT_FALSE(node.state().pairedControllerId.has_value());
                EXPECT_FALSE(node.state().pairedControllerToken.has_value());
                EXPECT_TRUE(saved.isEmpty());
                EXPECT_TRUE(node.state().pairingTimedOut);
                EXPECT_TRUE(grantLogged(node.state(),
                                   "Pair request from main-b desk timed out: its Main did not confirm the pairing."));
                // Too late: the Main gave up, and so did the node.
                node.send(LocalCameraControllerSeen{"main-b", answer.pairToken, "10.77.0.5", 47500});
                EXPECT_FALSE(node.state().pairedControllerId.has_value());
            }
        }
    }
}

TEST(LocalCameraNodeGrant, ARepeatedRequestGetsTheSameTokenAndIsNotShownAgain)
{
    const struct {
        const char* name;
        std::string code;
    } cases[] = {{"by code", "code"}, {"by approval", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GrantingNode node;
        // The case's code string only marks the route: non-empty means send the node's real
        // pairing code.
        const std::string code = c.code.empty() ? "" : node.state().pairingCode;
        node.request("main-b", code, "10.77.0.5", "n-1");
        if (code.empty())
            node.accept();
        const QString token = node.fixture.transport.pairResponses.front().pairToken;
        // The Main repeats its request every 2 s until an answer reaches it.
        node.advance(2000);
        node.request("main-b", code, "10.77.0.5", "n-1");
        ASSERT_EQ(node.fixture.transport.pairResponses.size(), 2u);
        EXPECT_EQ(node.fixture.transport.pairResponses.back().pairToken, token);
        EXPECT_EQ(node.fixture.transport.pairResponses.back().nonce, "n-1");
        // The repeat is answered without being shown again.
        EXPECT_FALSE(node.state().incomingPairRequest.has_value());
        node.send(LocalCameraControllerSeen{"main-b", token, "10.77.0.5", 47500});
        EXPECT_EQ(node.state().pairedControllerToken, token.toStdString());
    }
}

TEST(LocalCameraNodeGrant, ADeclinedControllerAndAddressAreNotShownForAMinute)
{
    const struct {
        const char* name;
        std::int64_t afterMs;
        QString controllerId, address;
        bool isShown;
    } cases[] = {
        {"the same controller again", 2000, "main-x", "10.77.0.66", false},
        {"the same controller from another address", 6000, "main-x", "10.77.0.67", false},
        {"another controller id from the same address", 6000, "main-y", "10.77.0.66", false},
        {"the same address just before the minute", 59999, "main-y", "10.77.0.66", false},
        {"the same address after the minute", 60000, "main-y", "10.77.0.66", true},
        {"the real Main's next repetition", 2000, "main-b", "10.77.0.5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GrantingNode node;
        node.request("main-x", "", "10.77.0.66", "n-x");
        ASSERT_EQ(node.shownController(), "main-x");
        node.decline();
        ASSERT_FALSE(node.fixture.transport.pairResponses.empty());
        EXPECT_EQ(node.fixture.transport.pairResponses.back().nonce, "n-x");
        node.advance(c.afterMs);
        node.request(c.controllerId, "", c.address, "n-2");
        EXPECT_EQ(node.shownController().has_value(), c.isShown);
        if (c.isShown) {
            EXPECT_EQ(node.shownController(), c.controllerId.toStdString());
        }
    }
}

TEST(LocalCameraNodeGrant, OneAddressIsShownAtMostOnceInFiveSeconds)
{
    GrantingNode node;
    node.request("main-b", "", "10.77.0.5", "n-1");
    node.accept();
    const std::int64_t shownAtMs = node.timers.nowMs();
    const struct {
        std::int64_t atMs;
        bool isShown;
    } steps[] = {{1000, false}, {4999, false}, {5000, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.atMs);
        // Moves by the difference to the current time, so each step lands exactly at shownAtMs
        // plus atMs, giving 4999 hidden and 5000 shown.
        node.advance(shownAtMs + step.atMs - node.timers.nowMs());
        node.request("main-y", "", "10.77.0.5", "n-y");
        EXPECT_EQ(node.shownController().has_value(), step.isShown);
    }
}

}  // namespace
}  // namespace vlm::app::test

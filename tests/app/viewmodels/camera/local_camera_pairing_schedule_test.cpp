/*
 * Pins down the timing of a Main's outgoing pair requests on a manual clock. A request goes out at
 * once and is repeated every 2000 ms, and the pairing times out at exactly 30000 ms, after which
 * nothing is sent and no timer stays active. ScheduledMain wires a ManualTimerScheduler into the
 * fixture before loading, sets the main role and hears node-b, so each test drives the schedule
 * with advanceTo and counts the requests recorded by the fake transport. Further tests check that
 * pairing again restarts the schedule, that an answer echoing the nonce cancels it, and that a
 * hello announcing the new pairing brings no second request.
 */
#include "camera_test_support.h"
#include "manual_timer_scheduler.h"

#include "support/finish_task.h"

#include <algorithm>
#include <functional>

namespace vlm::app::test {
namespace {

using vlm::test::finish;

// A Main that hears node-b at 10.77.0.2, its pairing retries and time-outs on the test's clock.
struct ScheduledMain {
    ScheduledMain()
    {
        // Wired before createLoaded so the loaded view model schedules its pairing timers on the
        // test's clock.
        fixture.pairingTimers = &timers;
        fixture.createLoaded();
        finish(fixture.viewModel->setRole(LocalCameraRole::main));
        fixture.hello(heardNode("node-b"));
    }
    const LocalCameraVmState& state() const { return fixture.state(); }
    // Counts every request recorded, the first send and each repetition alike.
    std::size_t sent() const { return fixture.transport.pairRequests.size(); }

    // Declared first: the view model's timers are stopped before the clock goes.
    ManualTimerScheduler timers;
    CameraFixture fixture;
};

using PairingStart = std::function<QCoro::Task<bool>(LocalCameraViewModel&)>;

TEST(LocalCameraPairingSchedule, AnUnansweredRequestIsRepeatedEveryTwoSecondsUntilItTimesOutAtThirty)
{
    const struct {
        const char* name;
        PairingStart start;
        std::string address;
        // The lines each start logs at time-out: a ticket without node id logs only its address,
        // pairing by code logs only the node, and a ticket naming the node or a Connect logs both.
        std::vector<std::string> timeOutLines;
    } cases[] = {
        {"a discovered node's code", [](auto& vm) { return vm.pairWithNode("node-b", "123456"); }, "10.77.0.2",
         {"Pairing with node timed out: node-b"}},
        {"a ticket without node id",
         [](auto& vm) { return vm.pairWithTicket({"10.77.0.9", 47500, "654321", "", ""}); }, "10.77.0.9",
         {"Pairing timed out for 10.77.0.9."}},
        {"a ticket naming the node",
         [](auto& vm) { return vm.pairWithTicket({"10.77.0.2", 47500, "654321", "node-b", "Desk"}); }, "10.77.0.2",
         {"Pairing timed out for 10.77.0.2.", "Pairing with node timed out: node-b"}},
        {"the node user's approval", [](auto& vm) { return vm.pairWithDiscoveredNode("node-b"); }, "10.77.0.2",
         {"Pairing timed out for 10.77.0.2.", "Pairing with node timed out: node-b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduledMain main;
        ASSERT_TRUE(finish(c.start(*main.fixture.viewModel)));
        ASSERT_EQ(main.sent(), 1u);
        // Sent at 0, 2, 4 ... 28 s: each repetition exactly on its two-second mark.
        for (std::size_t mark = 1; mark < 15; ++mark) {
            const std::int64_t atMs = std::int64_t(mark) * 2000;
            main.timers.advanceTo(atMs - 1);
            ASSERT_EQ(main.sent(), mark) << "just before " << atMs << " ms";
            main.timers.advanceTo(atMs);
            ASSERT_EQ(main.sent(), mark + 1) << "at " << atMs << " ms";
        }
        // The time-out fires at exactly 30000 ms, not a millisecond earlier, and logs each line
        // once.
        main.timers.advanceTo(29999);
        for (const std::string& line : c.timeOutLines)
            EXPECT_EQ(timesLogged(main.state().logs, line), 0) << line;
        main.timers.advanceTo(30000);
        for (const std::string& line : c.timeOutLines)
            EXPECT_EQ(timesLogged(main.state().logs, line), 1) << line;
        EXPECT_FALSE(main.state().isPairingWithNode("node-b"));

        // The time-out ends the repetitions: nothing more goes out, no timer is left.
        main.timers.advanceTo(120000);
        // One first send plus fourteen repetitions make 15; the 30000 ms mark brings the time-out
        // instead of a sixteenth request.
        EXPECT_EQ(main.sent(), 15u);
        EXPECT_EQ(main.timers.activeCount(), 0);
        const auto& first = main.fixture.transport.pairRequests.front();
        // Every repetition goes to the same address with the same code as the first request.
        for (const auto& request : main.fixture.transport.pairRequests) {
            EXPECT_EQ(request.node.address, c.address);
            EXPECT_EQ(request.pairingCode, first.pairingCode);
        }
    }
}

// Re-pairing at 10000 ms, after six sends (0 to 10000), sends at once and restarts both clocks.
// The next repetition comes at 12000 and the time-out at 40000, by which time the restarted
// schedule has sent 15 requests, 21 in all.
TEST(LocalCameraPairingSchedule, PairingAgainWithAPendingTicketRestartsItsSchedule)
{
    ScheduledMain main;
    const LocalCameraPairingTicket ticket{"10.77.0.9", 47500, "654321", "", ""};
    ASSERT_TRUE(finish(main.fixture.viewModel->pairWithTicket(ticket)));
    main.timers.advanceTo(10000);
    ASSERT_EQ(main.sent(), 6u);
    ASSERT_TRUE(finish(main.fixture.viewModel->pairWithTicket(ticket)));
    ASSERT_EQ(main.sent(), 7u);

    main.timers.advanceTo(11999);
    EXPECT_EQ(main.sent(), 7u);
    main.timers.advanceTo(12000);
    EXPECT_EQ(main.sent(), 8u);
    main.timers.advanceTo(39999);
    EXPECT_EQ(timesLogged(main.state().logs, "Pairing timed out for 10.77.0.9."), 0);
    main.timers.advanceTo(40000);
    EXPECT_EQ(timesLogged(main.state().logs, "Pairing timed out for 10.77.0.9."), 1);
    EXPECT_EQ(main.sent(), 21u);
}

TEST(LocalCameraPairingSchedule, AnAnswerStopsTheRepetitionsAndTheTimeOut)
{
    ScheduledMain main;
    // A ticket naming node-b sends three requests by 4000 ms; an answer echoing the last nonce
    // then pairs node-b.
    ASSERT_TRUE(finish(main.fixture.viewModel->pairWithTicket({"10.77.0.2", 47500, "654321", "node-b", "Desk"})));
    main.timers.advanceTo(4000);
    ASSERT_EQ(main.sent(), 3u);
    main.fixture.transport.stream.publish(LocalCameraPairResponseReceived{
        QString::fromStdString(main.state().localNodeId), "token-b", true, "Paired", heardNode("node-b"),
        main.fixture.transport.pairRequests.back().nonce});
    vlm::test::pumpEvents(10);
    ASSERT_TRUE(main.state().remoteNodes.find("node-b")->isPaired);

    // Even at 60000 ms no request follows, no timer remains and neither time-out line is logged.
    main.timers.advanceTo(60000);
    EXPECT_EQ(main.sent(), 3u);
    EXPECT_EQ(main.timers.activeCount(), 0);
    EXPECT_EQ(timesLogged(main.state().logs, "Pairing timed out for 10.77.0.2."), 0);
    EXPECT_EQ(timesLogged(main.state().logs, "Pairing with node timed out: node-b"), 0);
}

// The node accepts a ticket's code at once and announces its new Main before its answer
// arrives: the one request of the ticket is all the pairing sends.
TEST(LocalCameraPairingSchedule, AHelloOfTheTicketsNodeBeforeItsAnswerSendsNoSecondRequest)
{
    const struct {
        const char* name;
        LocalCameraPairingTicket ticket;
    } cases[] = {
        {"a connect code (no node id)", {"10.77.0.2", 47500, "654321", "", ""}},
        {"a pairing URI", {"10.77.0.2", 47500, "654321", "node-b", "Desk"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduledMain main;
        ASSERT_TRUE(finish(main.fixture.viewModel->pairWithTicket(c.ticket)));
        LocalCameraNode accepted = heardNode("node-b");
        accepted.isPaired = true;
        // The hello names this Main's id and name as the node's controller, as the node would
        // announce after accepting the ticket's code.
        accepted.pairedControllerId = main.state().localNodeId;
        accepted.pairedControllerName = main.state().localNodeName;
        main.fixture.hello(accepted);
        vlm::test::pumpEvents(10);
        main.fixture.transport.stream.publish(LocalCameraPairResponseReceived{
            QString::fromStdString(main.state().localNodeId), "token-b", true, "Paired", accepted,
            main.fixture.transport.pairRequests.back().nonce});
        vlm::test::pumpEvents(10);
        // A second hello after the answer, then a minute of clock time, still adds no request.
        main.fixture.hello(accepted);
        main.timers.advanceTo(60000);
        vlm::test::pumpEvents(10);

        ASSERT_EQ(main.sent(), 1u);
        EXPECT_EQ(main.fixture.transport.pairRequests.front().pairingCode, "654321");
        const LocalCameraNode* paired = main.state().remoteNodes.find("node-b");
        ASSERT_NE(paired, nullptr);
        EXPECT_TRUE(paired->isPaired);
        EXPECT_EQ(paired->pairToken, "token-b");
    }
}

}  // namespace
}  // namespace vlm::app::test

/*
 * Tests the message channels over a MessengerPair, whose host and app sides are the two ends. It
 * covers method calls and their replies, a caller with no handler or no answer, replies kept past
 * the handler, awaiting in a coroutine, delivery from another thread, and event streams with
 * cancel. Apart from the any-thread handler, messages arrive only through the event loop, so each
 * test waits or pumps events before checking what arrived. Received gathers what one event
 * listener gets.
 */
#include "channels/any_thread_messenger.h"
#include "channels/event_channel.h"
#include "channels/messenger_pair.h"
#include "channels/method_channel.h"
#include "support/wait_until.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vlm::engine {
namespace {

using test::pumpEvents;
using test::waitUntil;

TEST(MethodChannel, ReplyCarriesTheHandlersValueAndArrivesLater)
{
    MessengerPair messengers;
    MethodChannel served(messengers.host(), "test/methods");
    MethodChannel caller(messengers.app(), "test/methods");
    // The handler answers with the method name and the "value" argument, or null when that
    // argument is missing.
    served.setMethodCallHandler([](const MethodCall& call, MethodResult& result) {
        const auto* args = call.arguments.get<EncodableMap>();
        const auto* value = args ? args->find("value") : nullptr;
        result.success(EncodableList{call.method, value ? *value : EncodableValue()});
    });

    std::optional<MethodReply> reply;
    caller.invokeMethod("echo", EncodableMap{{"value", 7}}, [&](MethodReply r) { reply = std::move(r); });
    // Delivery goes through the event loop, never straight into the other side.
    EXPECT_FALSE(reply);
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<MethodSuccess>(*reply));
    // Sending "echo" with value 7 comes back as the list ["echo", 7].
    EXPECT_EQ(std::get<MethodSuccess>(*reply).value, EncodableValue(EncodableList{"echo", 7}));
}

TEST(MethodChannel, UnservedChannelAndUnansweredCallAreReported)
{
    MessengerPair messengers;
    MethodChannel caller(messengers.app(), "nobody/home");
    std::optional<MethodReply> reply;
    caller.invokeMethod("anything", {}, [&](MethodReply r) { reply = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
    EXPECT_TRUE(std::holds_alternative<MethodNotImplemented>(*reply));

    MethodChannel served(messengers.host(), "forgetful");
    // This handler neither answers nor keeps its result, so the caller gets a NO_REPLY error
    // instead of waiting forever.
    served.setMethodCallHandler([](const MethodCall&, MethodResult&) {});
    MethodChannel forgetfulCaller(messengers.app(), "forgetful");
    reply.reset();
    forgetfulCaller.invokeMethod("x", {}, [&](MethodReply r) { reply = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<MethodError>(*reply));
    EXPECT_EQ(std::get<MethodError>(*reply).code, "NO_REPLY");
}

TEST(MethodChannel, OnlyTheFirstAnswerCounts)
{
    MessengerPair messengers;
    MethodChannel served(messengers.host(), "twice");
    served.setMethodCallHandler([](const MethodCall&, MethodResult& result) {
        // Only this first success reaches the caller; the second success and the notImplemented
        // are ignored.
        result.success(1);
        result.success(2);
        result.notImplemented();
    });
    MethodChannel caller(messengers.app(), "twice");
    std::vector<MethodReply> replies;
    caller.invokeMethod("x", {}, [&](MethodReply r) { replies.push_back(std::move(r)); });
    // Fifty milliseconds gives any extra reply time to arrive before the count is checked.
    pumpEvents(50);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(std::get<MethodSuccess>(replies[0]).value, EncodableValue(1));
}

TEST(MethodChannel, AResultMovedOutOfTheHandlerAnswersOnceWhenItIsReady)
{
    MessengerPair messengers;
    MethodChannel served(messengers.host(), "later");
    std::vector<std::shared_ptr<MethodResult>> kept;
    served.setMethodCallHandler([&kept](const MethodCall&, MethodResult& result) {
        // Moving the result into shared storage keeps the answer owed after the handler returns,
        // so no NO_REPLY is sent at that point.
        kept.push_back(std::make_shared<MethodResult>(std::move(result)));
        // The moved-from result owes nothing: neither this answer nor a missing one reaches
        // the caller.
        result.success("too early");
    });
    MethodChannel caller(messengers.app(), "later");
    std::vector<MethodReply> replies;
    caller.invokeMethod("x", {}, [&](MethodReply r) { replies.push_back(std::move(r)); });
    ASSERT_TRUE(waitUntil([&] { return kept.size() == 1; }));
    pumpEvents(50);
    EXPECT_TRUE(replies.empty());
    kept.front()->success("ready");
    // Dropping a result that has already answered adds no second reply.
    kept.clear();
    pumpEvents(50);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(std::get<MethodSuccess>(replies[0]).value, EncodableValue("ready"));
}

QCoro::Task<MethodReply> awaitCall(MethodChannel& channel)
{
    // The locals live in the coroutine frame, so they stay valid while the call is suspended.
    const std::string method = "ping";
    const EncodableValue arguments = EncodableMap{{"n", 1}};
    auto reply = co_await channel.call(method, arguments);
    co_return reply;
}

TEST(MethodChannel, CallCanBeAwaitedInACoroutine)
{
    MessengerPair messengers;
    MethodChannel served(messengers.host(), "await");
    served.setMethodCallHandler([](const MethodCall&, MethodResult& result) { result.success("pong"); });
    MethodChannel caller(messengers.app(), "await");

    std::optional<MethodReply> reply;
    // The lambda sees the reply only after the awaited call resumes through the event loop.
    auto task = awaitCall(caller).then([&](MethodReply r) { reply = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(std::get<MethodSuccess>(*reply).value, EncodableValue("pong"));
}

// The listener's callbacks capture this, so a Received must outlive the channel it listens on.
struct Received {
    std::vector<EncodableValue> events;
    std::vector<std::string> errors;
    bool done = false;

    EventListener listener()
    {
        return {[this](const EncodableValue& e) { events.push_back(e); },
                [this](const MethodError& e) { errors.push_back(e.code); },
                [this] { done = true; }};
    }
};

// The two handlers answer differently (7 from the ordinary one, 8 from the any-thread one), so the
// reply bytes show which handler ran.
TEST(BinaryMessenger, AnAnyThreadHandlerTakesTheMessageOnTheSendersThreadElseTheLoopDeliversIt)
{
    struct Case {
        bool hasAnyThreadHandler;
    };
    for (const Case check : {Case{true}, Case{false}}) {
        SCOPED_TRACE(check.hasAnyThreadHandler);
        MessengerPair messengers;
        std::thread::id handledOn;
        std::thread::id repliedOn;
        Bytes handled;
        messengers.host().setMessageHandler("test/frames", [&](const Bytes& message, BinaryReply reply) {
            handledOn = std::this_thread::get_id();
            handled = message;
            reply({7});
        });
        if (check.hasAnyThreadHandler)
            anyThreadSide(messengers.host())->setAnyThreadMessageHandler("test/frames", [&](Bytes message, BinaryReply reply) {
                handledOn = std::this_thread::get_id();
                handled = std::move(message);
                reply({8});
            });
        std::promise<Bytes> replied;
        std::thread sender([&] {
            anyThreadSide(messengers.app())->sendFromAnyThread("test/frames", {1, 2, 3}, [&](const Bytes& reply) {
                repliedOn = std::this_thread::get_id();
                replied.set_value(reply);
            });
        });
        const std::thread::id senderId = sender.get_id();
        // Joining before checking makes the any-thread case exact: its reply must already be set
        // when the sender thread ends.
        sender.join();
        std::future<Bytes> reply = replied.get_future();
        if (check.hasAnyThreadHandler) {
            // Handled and answered before the loop turned once.
            ASSERT_EQ(reply.wait_for(std::chrono::seconds(0)), std::future_status::ready);
            EXPECT_EQ(reply.get(), Bytes{8});
            EXPECT_EQ(handledOn, senderId);
            EXPECT_EQ(repliedOn, senderId);
        } else {
            // Without an any-thread handler nothing has happened yet. The ordinary handler and the
            // reply callback both run later on this thread, during the wait.
            EXPECT_NE(reply.wait_for(std::chrono::seconds(0)), std::future_status::ready);
            ASSERT_TRUE(waitUntil([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
            EXPECT_EQ(reply.get(), Bytes{7});
            EXPECT_EQ(handledOn, std::this_thread::get_id());
            EXPECT_EQ(repliedOn, std::this_thread::get_id());
        }
        EXPECT_EQ(handled, (Bytes{1, 2, 3}));
    }
}

TEST(EventChannel, ListenerReceivesEventsErrorsAndEndInOrder)
{
    MessengerPair messengers;
    EventChannel served(messengers.host(), "test/events");
    std::unique_ptr<EventSink> sink;
    // Listen keeps the sink and cancel drops it; the events are then pushed by hand through the
    // kept sink.
    served.setStreamHandler({[&](const EncodableValue&, std::unique_ptr<EventSink> s) { sink = std::move(s); },
                             [&](const EncodableValue&) { sink.reset(); }});

    Received received;
    EventChannel client(messengers.app(), "test/events");
    client.listen(received.listener());
    ASSERT_TRUE(waitUntil([&] { return sink != nullptr; }));

    sink->success(EncodableMap{{"type", "a"}});
    // An error between events does not end the stream, so "b" still arrives after it.
    sink->error({"BAD", "bad thing", {}});
    sink->success(EncodableMap{{"type", "b"}});
    sink->endOfStream();
    ASSERT_TRUE(waitUntil([&] { return received.done; }));
    ASSERT_EQ(received.events.size(), 2u);
    EXPECT_EQ(*received.events[1].get<EncodableMap>()->find("type"), EncodableValue("b"));
    EXPECT_EQ(received.errors, std::vector<std::string>{"BAD"});
}

TEST(EventChannel, CancelStopsDeliveryAndReleasesTheSink)
{
    MessengerPair messengers;
    EventChannel served(messengers.host(), "test/events");
    std::unique_ptr<EventSink> sink;
    bool cancelled = false;
    served.setStreamHandler({[&](const EncodableValue&, std::unique_ptr<EventSink> s) { sink = std::move(s); },
                             [&](const EncodableValue&) { cancelled = true; }});
    Received received;
    EventChannel client(messengers.app(), "test/events");
    client.listen(received.listener());
    ASSERT_TRUE(waitUntil([&] { return sink != nullptr; }));
    client.cancel();
    // The event is sent straight after cancel, before the cancel has crossed to the host side, yet
    // it must still not be delivered.
    sink->success(1);
    ASSERT_TRUE(waitUntil([&] { return cancelled; }));
    // The pause gives a stray event time to arrive before the check.
    pumpEvents(30);
    EXPECT_TRUE(received.events.empty());
}

}  // namespace
}  // namespace vlm::engine

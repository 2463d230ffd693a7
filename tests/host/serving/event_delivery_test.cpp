/*
 * Tests how a channel host's queued events reach an app-side listener through a messenger pair.
 * SampleHost joins a HostEventQueue to a ChannelPairHost. queue() may be called from any thread,
 * and the drain request it posts is handled in event(), which sends every queued value as an event
 * map. Trace and the plain listeners collect what arrives on the app side. waitUntil and
 * pumpEvents run the event loop so that replies, drains and deliveries happen. The tests cover
 * reply-before-event order, coalesced drains, order across threads, events dropped without a
 * listener and unknown methods.
 */
#include "protocol/argument_readers.h"
#include "serving/channel_pair_host.h"
#include "serving/host_event_queue.h"
#include "channels/messenger_pair.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QObject>

#include <string>
#include <thread>
#include <vector>

namespace vlm {
namespace {

using engine::EncodableMap;
using engine::EncodableValue;
using test::pumpEvents;
using test::waitUntil;

// A channel host in miniature, made of the same pieces as the real ones: its handler
// queues events the way a worker would.
class SampleHost : public QObject {
public:
    explicit SampleHost(engine::BinaryMessenger& messenger)
        : _queue(this, DrainRequest::Recorder),
          _channels(messenger, "sample/methods", "sample/events",
                    [this](const engine::MethodCall& call, engine::MethodResult& result) {
                        // The handler reads "count" with a default of 1, so an "emit" call without
                        // it queues the single value 0.
                        const auto& args = argumentMap(call.arguments);
                        if (call.method == "emit") {
                            for (int i = 0; i < argInt(args, "count", 1); ++i)
                                queue(i);
                            // The reply is sent after the values are queued, yet the test expects
                            // it first: queued values only go out when a later drain runs.
                            result.success(true);
                        } else {
                            result.notImplemented();
                        }
                    })
    {
    }

    void queue(int value) { _queue.queue(value); }

    bool event(QEvent* event) override
    {
        // Other events go to QObject. The drain request takes every value queued so far and sends
        // each one, in queue order, as a map holding type "n" and the value.
        if (event->type() != eventType(DrainRequest::Recorder))
            return QObject::event(event);
        // Counted so tests can check how many drains one burst of queue() calls brought.
        ++drains;
        for (int value : _queue.take())
            _channels.sendEvent(EncodableMap{{"type", "n"}, {"value", value}});
        return true;
    }

    int drains = 0;

private:
    HostEventQueue<int> _queue;
    ChannelPairHost _channels;
};

struct Trace {
    std::vector<std::string> items;

    engine::EventListener listener()
    {
        // Only the first callback is given; each event is recorded as "event " followed by its
        // "value" entry.
        return {[this](const EncodableValue& event) {
                    items.push_back("event " + std::to_string(*event.get<EncodableMap>()->find("value")->get<int>()));
                },
                {},
                {}};
    }
};

TEST(EventDelivery, EventsQueuedByAHandlerArriveAfterItsReply)
{
    engine::MessengerPair messengers;
    SampleHost host(messengers.host());
    Trace trace;
    engine::EventChannel events(messengers.app(), "sample/events");
    events.listen(trace.listener());
    // Lets the listen request reach the host before anything is sent, since events drained without
    // a listener are dropped (see EventsDrainedWithoutAListenerAreDropped).
    pumpEvents(20);

    engine::MethodChannel methods(messengers.app(), "sample/methods");
    // With count 2 the handler queues 0 and 1, so three items are expected: the reply, then both
    // events.
    methods.invokeMethod("emit", EncodableMap{{"count", 2}}, [&](engine::MethodReply) { trace.items.push_back("reply"); });
    ASSERT_TRUE(waitUntil([&] { return trace.items.size() == 3; }));
    EXPECT_EQ(trace.items, (std::vector<std::string>{"reply", "event 0", "event 1"}));
}

TEST(EventDelivery, OneHostsEventsKeepTheirOrderAcrossThreadsWithOneDrain)
{
    engine::MessengerPair messengers;
    SampleHost host(messengers.host());
    Trace trace;
    engine::EventChannel events(messengers.app(), "sample/events");
    events.listen(trace.listener());
    pumpEvents(20);

    // Queued from two threads before the UI thread runs: one drain delivers both, in
    // append order.
    std::thread first([&] { host.queue(1); });
    // Each thread is joined before the next starts, and no events are processed in between, so
    // both values sit in the queue when the single drain runs.
    first.join();
    std::thread second([&] { host.queue(2); });
    second.join();
    ASSERT_TRUE(waitUntil([&] { return trace.items.size() == 2; }));
    EXPECT_EQ(trace.items, (std::vector<std::string>{"event 1", "event 2"}));
    EXPECT_EQ(host.drains, 1);
}

TEST(EventDelivery, ManyEventsFromAWorkerArriveInOrder)
{
    engine::MessengerPair messengers;
    SampleHost host(messengers.host());
    std::vector<int> values;
    engine::EventChannel events(messengers.app(), "sample/events");
    events.listen({[&](const EncodableValue& e) { values.push_back(*e.get<EncodableMap>()->find("value")->get<int>()); },
                   {},
                   {}});
    pumpEvents(20);

    std::thread worker([&] {
        // While the worker pushes, waitUntil runs on this thread, so drains can take the queue
        // part-way and the stream may be split across several of them; the 10000 timeout leaves
        // room for 5000 deliveries.
        for (int i = 0; i < 5000; ++i)
            host.queue(i);
    });
    ASSERT_TRUE(waitUntil([&] { return values.size() == 5000; }, 10000));
    worker.join();
    // Every value 0 to 4999 must sit at its own index: one worker's order survives however many
    // drains split the stream.
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(values[i], i);
}

TEST(EventDelivery, EventsDrainedWithoutAListenerAreDropped)
{
    engine::MessengerPair messengers;
    SampleHost host(messengers.host());
    host.queue(1);
    host.queue(2);
    // This drain takes both values and sends them while no one listens.
    ASSERT_TRUE(waitUntil([&] { return host.drains == 1; }));

    Trace trace;
    engine::EventChannel events(messengers.app(), "sample/events");
    events.listen(trace.listener());
    // Nothing drained earlier is replayed to the late listener.
    pumpEvents(50);
    EXPECT_TRUE(trace.items.empty());

    host.queue(3);
    ASSERT_TRUE(waitUntil([&] { return trace.items.size() == 1; }));
    EXPECT_EQ(trace.items[0], "event 3");
}

TEST(EventDelivery, UnknownMethodIsNotImplemented)
{
    engine::MessengerPair messengers;
    SampleHost host(messengers.host());
    engine::MethodChannel methods(messengers.app(), "sample/methods");
    std::optional<engine::MethodReply> reply;
    // "Emit" differs from "emit" only in case, and the handler's comparison is exact, so the call
    // falls to notImplemented.
    methods.invokeMethod("Emit", {}, [&](engine::MethodReply r) { reply = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
    EXPECT_TRUE(std::holds_alternative<engine::MethodNotImplemented>(*reply));
}

}  // namespace
}  // namespace vlm

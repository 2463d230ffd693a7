/*
 * Checks two parts of the hand-over clock. The first is the pure tally `countHandOverInterval`,
 * which sorts each gap between program pictures as within one period, on the beat of a whole
 * number of periods, or neither. The second is `HandOverClock`, which wraps the host side of a
 * `MessengerPair` and counts `appendProgramVideoFrame` calls on the broadcast channel, whether
 * they come from another thread or through the loop, while passing every call on to the handler
 * registered for its path. The tests also cover `restart` clearing the figures and a messenger
 * without an any-thread side being refused.
 */
#include "hand_over_clock.h"

#include "channels/messenger_pair.h"
#include "codec/method_codec.h"
#include "protocol/broadcast_protocol.h"
#include "protocol/channel_names.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <thread>

namespace vlm::hostctl {
namespace {

using engine::Bytes;

TEST(HandOverFiguresTest, EachIntervalCountsAsOnTimeOnTheBeatOrNeither)
{
    constexpr double period = 41.0;
    // 2 % of 41 ms is 0.82 ms either side of each whole number of periods.
    const struct {
        double intervalMs;
        bool isWithinPeriod;
        bool isOnTheBeat;
    } cases[] = {
        {41.0, true, true},   {41.8, true, true},   {40.2, true, true},   {41.9, false, false},
        {40.1, false, false}, {82.5, false, true},  {83.9, false, false}, {123.0, false, true},
        {20.5, false, false}, {0.0, false, false},  {61.5, false, false},
    };
    HandOverFigures figures;
    std::int64_t within = 0;
    std::int64_t onTheBeat = 0;
    // The figures accumulate across calls, so the expected totals are summed alongside and checked
    // after every row; a miscount shows at the row that caused it.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.intervalMs);
        countHandOverInterval(figures, row.intervalMs, period);
        within += row.isWithinPeriod ? 1 : 0;
        onTheBeat += row.isOnTheBeat ? 1 : 0;
        EXPECT_EQ(figures.withinPeriod, within);
        EXPECT_EQ(figures.onTheBeat, onTheBeat);
    }
    // The largest gap is the maximum over every row, here the three-period interval.
    EXPECT_DOUBLE_EQ(figures.largestGapMs, 123.0);
}

// Encodes a call named `method` with an empty argument map; the handlers below read only its
// method name.
Bytes callOf(const char* method)
{
    return engine::encodeMethodCall({method, engine::EncodableMap{}});
}

TEST(HandOverClockTest, CountsOnlyProgramPicturesEitherWayAndPassesEveryCallOn)
{
    engine::MessengerPair messengers;
    // The clock sits on the host side with a 41 ms period; the test talks through the app side.
    HandOverClock clock(messengers.host(), std::chrono::milliseconds(41));
    std::vector<std::string> inLoop;
    std::vector<std::string> direct;
    const auto methodOf = [](const Bytes& message) { return engine::decodeMethodCall(message)->method; };
    // The loop handler receives what the app side sends with `send`; the any-thread handler below
    // receives what it sends with `sendFromAnyThread`, as the expectations show.
    clock.setMessageHandler(protocol::kBroadcastMethods, [&](const Bytes& message, engine::BinaryReply reply) {
        inLoop.push_back(methodOf(message));
        reply({});
    });
    clock.setAnyThreadMessageHandler(protocol::kBroadcastMethods, [&](Bytes message, engine::BinaryReply reply) {
        direct.push_back(methodOf(message));
        reply({});
    });
    engine::BinaryMessenger& app = messengers.app();
    engine::AnyThreadMessenger& appAnyThread = *engine::anyThreadSide(app);

    // The thread is joined before the loop sends, so all three any-thread calls come before the
    // loop's calls.
    std::thread sender([&] {
        appAnyThread.sendFromAnyThread(protocol::kBroadcastMethods, callOf(protocol::broadcast::kAppendProgramVideoFrame));
        appAnyThread.sendFromAnyThread(protocol::kBroadcastMethods, callOf(protocol::broadcast::kAppendProgramVideoFrame));
        appAnyThread.sendFromAnyThread(protocol::kBroadcastMethods, callOf(protocol::broadcast::kStopProgramVideo));
    });
    sender.join();
    app.send(protocol::kBroadcastMethods, callOf(protocol::broadcast::kAppendProgramVideoFrame), {});
    // Another channel's call of the same name is no program picture.
    app.send(protocol::kRecordingMethods, callOf(protocol::broadcast::kAppendProgramVideoFrame), {});
    // Delivered in order: once this one is handled, so are the calls before it.
    app.send(protocol::kBroadcastMethods, callOf(protocol::broadcast::kCurrentState), {});
    // Waits until both broadcast-channel loop calls are handled; the recording-channel call
    // reaches neither handler.
    ASSERT_TRUE(test::waitUntil([&] { return inLoop.size() == 2; }));

    EXPECT_EQ(direct, (std::vector<std::string>{"appendProgramVideoFrame", "appendProgramVideoFrame", "stopProgramVideo"}));
    EXPECT_EQ(inLoop, (std::vector<std::string>{"appendProgramVideoFrame", "currentState"}));
    HandOverFigures figures = clock.figures();
    // Three pictures: two any-thread and one through the loop. The stop and state calls, and the
    // picture sent on the recording channel, are not counted. Three pictures leave two intervals
    // between them.
    EXPECT_EQ(figures.handOvers, 3);
    EXPECT_EQ(figures.direct, 2);
    EXPECT_EQ(figures.throughLoop, 1);
    EXPECT_EQ(figures.intervals(), 2);

    // `restart` zeroes the counts and the largest gap.
    clock.restart();
    figures = clock.figures();
    EXPECT_EQ(figures.handOvers, 0);
    EXPECT_EQ(figures.largestGapMs, 0.0);
    appAnyThread.sendFromAnyThread(protocol::kBroadcastMethods, callOf(protocol::broadcast::kAppendProgramVideoFrame));
    // The first picture after a restart starts no interval.
    EXPECT_EQ(clock.figures().handOvers, 1);
    EXPECT_EQ(clock.figures().intervals(), 0);
}

TEST(HandOverClockTest, RefusesAMessengerWithoutAnAnyThreadSide)
{
    // Gives a loop `send` and handler but no any-thread side, so the constructor throws
    // `std::invalid_argument`.
    class LoopOnly : public engine::BinaryMessenger {
    public:
        void send(const std::string&, Bytes, engine::BinaryReply) override {}
        void setMessageHandler(const std::string&, engine::BinaryMessageHandler) override {}
    } loopOnly;
    EXPECT_THROW(HandOverClock(loopOnly, std::chrono::milliseconds(41)), std::invalid_argument);
}

}  // namespace
}  // namespace vlm::hostctl

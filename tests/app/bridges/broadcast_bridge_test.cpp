/*
 * Tests the broadcast bridge against a fake host. Start merges channel fields with the stream
 * settings, trimming text and keeping key order. Every other operation maps to one call with exact
 * arguments, and a program-video flag follows the start and stop requests. Events are decoded into
 * typed broadcast events with an optional channel id, and video frames built and handed over from
 * another thread are checked. Oversized or empty pictures are refused without a call. Finally, the
 * bridge built with false is checked: it contacts no host and never listens.
 */
#include "bridge_test_support.h"
#include "support/fake_host.h"

#include "platform/broadcast_bridge.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <span>
#include <thread>
#include <variant>

namespace vlm::app {
namespace {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;
using test::FakeHost;
using test::finish;

using BroadcastStreamItem = test::StreamItem<BroadcastEvent>;

// The stream settings' JSON form, keys in their stored order.
nlohmann::ordered_json streamConfigJson()
{
    // ordered_json keeps insertion order, which lets the test check that the bridge preserves the
    // key order.
    nlohmann::ordered_json config;
    config["serverUrl"] = " rtmp://live.example/app\n";
    config["port"] = 1935;
    config["streamKey"] = "abcd-1234 ";
    config["password"] = "";
    config["audioCodec"] = "AAC";
    config["bitrate"] = 128;
    config["sampleRate"] = 48000;
    config["isStereo"] = true;
    config["streamName"] = "Morning";
    config["streamDescription"] = "";
    config["streamGenre"] = "Talk";
    return config;
}

std::vector<std::string> keysOf(const EncodableValue& value)
{
    // Lists a map's keys in stored order, writing a placeholder for non-text keys; any other value
    // gives an empty list.
    std::vector<std::string> keys;
    if (const auto* map = value.get<EncodableMap>()) {
        for (const auto& [key, item] : *map)
            keys.push_back(key.get<std::string>() ? *key.get<std::string>() : "<not text>");
    }
    return keys;
}

class BroadcastBridgeTest : public ::testing::Test {
protected:
    FakeHost host;
    BroadcastBridge bridge{&host.appMessenger(), true};
};

TEST_F(BroadcastBridgeTest, StartCarriesTheChannelThenTheStreamSettingsInOrder)
{
    // With autoReconnect false, the call carries maxReconnectAttempts 0. The channel fields come
    // first, then the settings in JSON order, with numbers as int32.
    ASSERT_TRUE(finish(bridge.start("ch-1", "Main", streamConfigJson(), false)).succeeded());
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].method, "start");
    const EncodableValue expected = EncodableMap{{"channelId", "ch-1"},
                                                 {"channelName", "Main"},
                                                 {"autoReconnect", false},
                                                 {"maxReconnectAttempts", std::int32_t{0}},
                                                 {"serverUrl", "rtmp://live.example/app"},
                                                 {"port", std::int32_t{1935}},
                                                 {"streamKey", "abcd-1234"},
                                                 {"password", ""},
                                                 {"audioCodec", "AAC"},
                                                 {"bitrate", std::int32_t{128}},
                                                 {"sampleRate", std::int32_t{48000}},
                                                 {"isStereo", true},
                                                 {"streamName", "Morning"},
                                                 {"streamDescription", ""},
                                                 {"streamGenre", "Talk"}};
    // Equality of the maps is order-sensitive; the key list shows where they differ.
    EXPECT_EQ(keysOf(host.calls()[0].arguments), keysOf(expected));
    // The key check above only locates an ordering difference; this comparison also checks the
    // values.
    EXPECT_EQ(host.calls()[0].arguments, expected);
}

// Sources are sent as upper-case names. startProgramVideo without fps and bitrate sends 24 and
// 2500.
TEST_F(BroadcastBridgeTest, SendsEveryOtherOperationWithItsExactArguments)
{
    struct Case {
        std::function<QCoro::Task<CallOutcome>()> operation;
        std::string method;
        EncodableValue arguments;
    };
    const std::vector<Case> cases = {
        {[&] { return bridge.stop("ch-1"); }, "stop", EncodableMap{{"channelId", "ch-1"}}},
        {[&] { return bridge.setSource(SelectedAudioSource::mic); }, "setSource", EncodableMap{{"source", "MIC"}}},
        {[&] { return bridge.setSource(SelectedAudioSource::playlist); }, "setSource",
         EncodableMap{{"source", "PLAYLIST"}}},
        {[&] { return bridge.setSource(SelectedAudioSource::mixed); }, "setSource", EncodableMap{{"source", "MIXED"}}},
        {[&] { return bridge.setMicMuted(true); }, "setMicMuted", EncodableMap{{"muted", true}}},
        {[&] { return bridge.setMicVolume(0.5); }, "setMicVolume", EncodableMap{{"volume", 0.5}}},
        {[&] { return bridge.setPlaylistVolume(0.8); }, "setPlaylistVolume", EncodableMap{{"volume", 0.8}}},
        {[&] { return bridge.setMicBoost(3.0); }, "setMicBoost", EncodableMap{{"boost", 3.0}}},
        {[&] { return bridge.setSidechain(true, 0.65); }, "setSidechain",
         EncodableMap{{"enabled", true}, {"amount", 0.65}}},
        {[&] { return bridge.startProgramVideo(720, 1280); }, "startProgramVideo",
         EncodableMap{{"width", std::int32_t{720}},
                      {"height", std::int32_t{1280}},
                      {"fps", std::int32_t{24}},
                      {"bitrateKbps", std::int32_t{2500}}}},
        {[&] { return bridge.startProgramVideo(720, 720, 30, 4000); }, "startProgramVideo",
         EncodableMap{{"width", std::int32_t{720}},
                      {"height", std::int32_t{720}},
                      {"fps", std::int32_t{30}},
                      {"bitrateKbps", std::int32_t{4000}}}},
        {[&] { return bridge.appendProgramVideoFrame({1, 2, 3, 4}, 1, 1); }, "appendProgramVideoFrame",
         EncodableMap{{"rgba", std::vector<std::uint8_t>{1, 2, 3, 4}}, {"width", std::int32_t{1}}, {"height", std::int32_t{1}}}},
        {[&] { return bridge.stopProgramVideo(); }, "stopProgramVideo", {}},
        {[&] { return bridge.startScreenCapture(1280, 720); }, "startScreenCapture",
         EncodableMap{{"width", std::int32_t{1280}}, {"height", std::int32_t{720}}}},
        {[&] { return bridge.stopScreenCapture(); }, "stopScreenCapture", {}},
    };
    for (const auto& item : cases) {
        host.clearCalls();
        EXPECT_TRUE(finish(item.operation()).succeeded()) << item.method;
        ASSERT_EQ(host.calls().size(), 1u) << item.method;
        EXPECT_EQ(host.calls()[0].method, item.method);
        EXPECT_EQ(host.calls()[0].arguments, item.arguments) << item.method;
    }
}

// The flag is set as soon as the start request is made, before the call completes. Stop clears it
// even when the host replies not implemented.
TEST_F(BroadcastBridgeTest, ProgramVideoFlagFollowsTheRequests)
{
    EXPECT_FALSE(bridge.programVideoActive());
    auto started = bridge.startProgramVideo(1280, 720);
    EXPECT_TRUE(bridge.programVideoActive());
    finish(started);
    host.queueReply("stopProgramVideo", engine::MethodNotImplemented{});
    EXPECT_FALSE(finish(bridge.stopProgramVideo()).succeeded());
    EXPECT_FALSE(bridge.programVideoActive());
}

// State names match only in upper case, so "live" and a missing state both give idle. channelId is
// optional, but a non-text one makes the event malformed. In stats, 12.9 bytes truncates to 12,
// absent fields default to 0, and a text number is an error. Errors default to the message
// "unknown" with no code, and logs default to timestamp 0, empty text and INFO.
TEST_F(BroadcastBridgeTest, DecodesEveryEventKindAndKeepsGoingAfterBadPayloads)
{
    struct Case {
        const char* name;
        EncodableValue payload;
        BroadcastStreamItem expected;
    };
    const std::vector<Case> cases = {
        {"live", EncodableMap{{"type", "state"}, {"state", "LIVE"}, {"channelId", "a"}},
         BroadcastEvent(BroadcastStateChanged{ConnectionState::live}, "a")},
        {"connected", EncodableMap{{"type", "state"}, {"state", "CONNECTED"}, {"channelId", "a"}},
         BroadcastEvent(BroadcastStateChanged{ConnectionState::connected}, "a")},
        {"reconnecting", EncodableMap{{"type", "state"}, {"state", "RECONNECTING"}},
         BroadcastEvent(BroadcastStateChanged{ConnectionState::reconnecting})},
        {"lower-case live is idle", EncodableMap{{"type", "state"}, {"state", "live"}, {"channelId", "b"}},
         BroadcastEvent(BroadcastStateChanged{ConnectionState::idle}, "b")},
        {"no state is idle", EncodableMap{{"type", "state"}}, BroadcastEvent(BroadcastStateChanged{ConnectionState::idle})},
        {"stats truncated and defaulted",
         EncodableMap{{"type", "stats"}, {"bytesSent", 12.9}, {"bitrateKbps", std::int32_t{96}},
                      {"uptimeMs", std::int64_t{75000}}, {"channelId", "a"}},
         BroadcastEvent(BroadcastStats{96, 75000, 0, 12}, "a")},
        {"stats with a text number", EncodableMap{{"type", "stats"}, {"bytesSent", "12"}}, std::string("BAD_EVENT")},
        {"error defaults", EncodableMap{{"type", "error"}}, BroadcastEvent(BroadcastError{"unknown", std::nullopt})},
        {"error full", EncodableMap{{"type", "error"}, {"message", "no encoder"}, {"code", "no-ffmpeg"}, {"channelId", "c"}},
         BroadcastEvent(BroadcastError{"no encoder", "no-ffmpeg"}, "c")},
        {"error message as number", EncodableMap{{"type", "error"}, {"message", std::int32_t{3}}},
         std::string("BAD_EVENT")},
        {"log defaults", EncodableMap{{"type", "log"}}, BroadcastEvent(BroadcastLogEvent{0, "", "INFO"})},
        {"log full",
         EncodableMap{{"type", "log"}, {"timestampMs", std::int64_t{1700000000123}}, {"message", "hello"},
                      {"severity", "WARNING"}, {"channelId", "a"}},
         BroadcastEvent(BroadcastLogEvent{1700000000123, "hello", "WARNING"}, "a")},
        {"unknown", EncodableMap{{"type", "bitrate"}, {"channelId", "a"}}, BroadcastEvent(UnknownBroadcastEvent{}, "a")},
        {"channelId as number", EncodableMap{{"type", "state"}, {"channelId", std::int32_t{1}}}, std::string("BAD_EVENT")},
        {"list payload", EncodableList{}, std::string("BAD_EVENT")},
        {"good after bad", EncodableMap{{"type", "state"}, {"state", "DISCONNECTED"}, {"channelId", "a"}},
         BroadcastEvent(BroadcastStateChanged{ConnectionState::disconnected}, "a")},
    };
    test::StreamRecorder<BroadcastEvent> recorder(bridge.events());
    for (const auto& item : cases)
        host.sendEvent(BroadcastBridge::kEventChannel, item.payload);
    // An error sent by the host arrives as an error item carrying its own code, after all the
    // cases.
    host.sendError(BroadcastBridge::kEventChannel, "HOST_ERROR", "from the host");
    ASSERT_TRUE(test::waitUntil([&]() { return recorder.items.size() == cases.size() + 1; }));
    for (std::size_t index = 0; index < cases.size(); ++index)
        EXPECT_EQ(recorder.items[index], cases[index].expected) << cases[index].name;
    EXPECT_EQ(recorder.items.back(), BroadcastStreamItem(std::string("HOST_ERROR")));
}

// A writer fills the frame's RGBA span while it is built on another thread, and the frame is then
// handed over. The callback receives true when the host takes the frame; a BUSY error gives false
// and also publishes one failure. This path sends width, height, then rgba, unlike
// appendProgramVideoFrame, which puts rgba first.
TEST_F(BroadcastBridgeTest, AFrameHandedOverFromAnotherThreadArrivesWithItsArgumentsAndTellsTheOutcome)
{
    struct Case {
        std::optional<engine::MethodReply> reply;
        bool taken;
    };
    const std::vector<Case> cases{
        {std::nullopt, true},
        {engine::MethodReply(engine::MethodError{"BUSY", "no room", {}}), false},
    };
    for (const Case& check : cases) {
        host.clearCalls();
        if (check.reply)
            host.queueReply("appendProgramVideoFrame", *check.reply);
        std::vector<ChannelFailure> failures;
        auto subscription = bridge.callFailures().subscribe([&](const ChannelFailure& failure) { failures.push_back(failure); });
        std::atomic<int> outcome = -1;
        // The thread is joined right away; the outcome is still set later through the event loop.
        std::thread pacer([&] {
            bridge.handOverProgramVideoFrame(
                bridge.programVideoFrameCall(1, 1,
                                             [](std::span<std::uint8_t> rgba) {
                                                 std::ranges::copy(std::array<std::uint8_t, 4>{1, 2, 3, 4}, rgba.begin());
                                             }),
                [&](bool taken) { outcome = taken ? 1 : 0; });
        });
        pacer.join();
        // In the failing case, the failure report may come after the outcome, so both are awaited.
        ASSERT_TRUE(test::waitUntil([&] { return outcome != -1 && (check.taken || !failures.empty()); }));
        EXPECT_EQ(outcome, check.taken ? 1 : 0);
        ASSERT_EQ(host.calls().size(), 1u);
        EXPECT_EQ(host.calls()[0].method, "appendProgramVideoFrame");
        EXPECT_EQ(host.calls()[0].arguments,
                  EncodableValue(EncodableMap{
                      {"width", 1}, {"height", 1}, {"rgba", std::vector<std::uint8_t>{1, 2, 3, 4}}}));
        EXPECT_EQ(failures.size(), check.taken ? 0u : 1u);
    }
}

// A zero height, a negative height and a width of 16385 each give an empty call buffer, and the
// writer is never invoked.
TEST_F(BroadcastBridgeTest, APictureSizeNoCallCanCarryIsNeitherWrittenNorSent)
{
    for (const QSize size : {QSize(0, 720), QSize(1280, -2), QSize(16385, 16)}) {
        SCOPED_TRACE(size.width());
        host.clearCalls();
        std::vector<std::uint8_t> call = bridge.programVideoFrameCall(
            size.width(), size.height(), [](std::span<std::uint8_t>) { ADD_FAILURE() << "a picture was written"; });
        EXPECT_TRUE(call.empty());
        int outcome = -1;
        bridge.handOverProgramVideoFrame(std::move(call), [&](bool taken) { outcome = taken ? 1 : 0; });
        // This is checked before pumping, so the refusal reaches the callback during the hand-over
        // itself.
        EXPECT_EQ(outcome, 0);
        test::pumpEvents(20);
        EXPECT_TRUE(host.calls().empty());
    }
}

// In fallback mode, start is ready at once and program video is unsupported. Starting video
// succeeds but never sets the flag. An empty hand-over reports taken, where the host mode reports
// false. Host events are ignored because the bridge never listens.
TEST(BroadcastBridgeFallback, SendsNothingAndNeverMarksProgramVideoActive)
{
    FakeHost host;
    BroadcastBridge bridge(&host.appMessenger(), false);
    std::vector<BroadcastEvent> events;
    auto subscription = bridge.events().subscribe([&](const BroadcastEvent& event) { events.push_back(event); });

    EXPECT_FALSE(bridge.isProgramVideoSupported());
    auto started = bridge.start("a", "Main", streamConfigJson(), true);
    EXPECT_TRUE(started.isReady());
    EXPECT_TRUE(finish(bridge.startProgramVideo(1280, 720)).succeeded());
    EXPECT_FALSE(bridge.programVideoActive());
    finish(bridge.stopProgramVideo());
    finish(bridge.appendProgramVideoFrame({0, 0, 0, 0}, 1, 1));
    bool taken = false;
    EXPECT_TRUE(bridge.programVideoFrameCall(1, 1, [](std::span<std::uint8_t>) {}).empty());
    bridge.handOverProgramVideoFrame({}, [&](bool isTaken) { taken = isTaken; });
    EXPECT_TRUE(taken);
    host.sendEvent(BroadcastBridge::kEventChannel, EncodableMap{{"type", "state"}, {"state", "LIVE"}});
    test::pumpEvents(30);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(host.listenCount(BroadcastBridge::kEventChannel), 0);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace vlm::app

/*
 * Tests the audio bridge against a fake host. Payloads sent on the event channel are decoded into
 * typed audio events, or into BAD_EVENT error items when malformed. Each operation becomes exactly
 * one method-channel call with fixed arguments, and replies are read with defaults. Failed calls
 * are published on callFailures even when nobody awaits them, and decibel levels map onto the
 * meter scale. Every test builds a fresh FakeHost and a bridge on its app messenger, passing true,
 * the mode in which calls reach the host; the fallback tests use false instead.
 */
#include "bridge_test_support.h"
#include "support/fake_host.h"

#include "platform/audio_bridge.h"

#include <QTemporaryDir>

#include <fstream>
#include <variant>

namespace vlm::app {
namespace {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;
using test::FakeHost;
using test::finish;

using AudioStreamItem = test::StreamItem<AudioEvent>;
using AudioStreamRecorder = test::StreamRecorder<AudioEvent>;

// The host is declared before the bridge, so it is built first and destroyed last. The bridge
// keeps a pointer to the host's messenger for its whole life.
class AudioBridgeTest : public ::testing::Test {
protected:
    FakeHost host;
    AudioBridge bridge{&host.appMessenger(), true};
};

// All payloads go out in one run, so a malformed payload must yield a BAD_EVENT item without
// ending the stream; the last case proves decoding resumes. Worked cases: a vu without right
// copies left, so 0.7 gives {0.7, 0.7}. Integer levels widen to double. padState truncates numbers
// and keeps a sorted set: {1.0, 3, 3.9} gives {1, 3}, and {5, 2} gives {2, 5}. A missing type
// decodes as unknown, but a non-text type is an error.
TEST_F(AudioBridgeTest, DecodesEveryEventKindAndKeepsGoingAfterBadPayloads)
{
    struct Case {
        const char* name;
        EncodableValue payload;
        AudioStreamItem expected;
    };
    const std::vector<Case> cases = {
        {"vu with both levels", EncodableMap{{"type", "vu"}, {"left", 0.25}, {"right", 0.5}},
         AudioEvent(VuLevelEvent{0.25, 0.5})},
        {"vu without right copies left", EncodableMap{{"type", "vu"}, {"left", 0.7}}, AudioEvent(VuLevelEvent{0.7, 0.7})},
        {"vu with integer levels", EncodableMap{{"type", "vu"}, {"left", std::int32_t{1}}, {"right", std::int64_t{0}}},
         AudioEvent(VuLevelEvent{1.0, 0.0})},
        {"vu without left", EncodableMap{{"type", "vu"}, {"right", 0.5}}, std::string("BAD_EVENT")},
        {"micVu without level", EncodableMap{{"type", "micVu"}}, AudioEvent(MicVuEvent{0.0})},
        {"micVu level as text", EncodableMap{{"type", "micVu"}, {"level", "loud"}}, std::string("BAD_EVENT")},
        {"inputDevice defaults", EncodableMap{{"type", "inputDevice"}},
         AudioEvent(InputDeviceEvent{"Mic input", false})},
        {"inputDevice given", EncodableMap{{"type", "inputDevice"}, {"label", "USB Mic"}, {"external", true}},
         AudioEvent(InputDeviceEvent{"USB Mic", true})},
        {"position defaults", EncodableMap{{"type", "position"}, {"position", 1.5}},
         AudioEvent(PositionEvent{"main", 1.5, 0.0})},
        {"position full", EncodableMap{{"type", "position"}, {"deck", "A"}, {"position", 2.0}, {"duration", 180.0}},
         AudioEvent(PositionEvent{"A", 2.0, 180.0})},
        {"position missing", EncodableMap{{"type", "position"}, {"duration", 3.0}}, std::string("BAD_EVENT")},
        {"playbackState", EncodableMap{{"type", "playbackState"}, {"isPlaying", true}},
         AudioEvent(PlaybackStateEvent{"main", true})},
        {"playbackState flag as number", EncodableMap{{"type", "playbackState"}, {"isPlaying", std::int32_t{1}}},
         std::string("BAD_EVENT")},
        {"padState mixed numbers", EncodableMap{{"type", "padState"}, {"playing", EncodableList{1.0, std::int32_t{3}, 3.9}}},
         AudioEvent(PadStateEvent{{1, 3}})},
        {"padState typed list", EncodableMap{{"type", "padState"}, {"playing", std::vector<std::int32_t>{5, 2}}},
         AudioEvent(PadStateEvent{{2, 5}})},
        {"padState without playing", EncodableMap{{"type", "padState"}}, AudioEvent(PadStateEvent{})},
        {"padState with a text item", EncodableMap{{"type", "padState"}, {"playing", EncodableList{1.0, "x"}}},
         std::string("BAD_EVENT")},
        {"remoteCommand", EncodableMap{{"type", "remoteCommand"}, {"command", "next"}},
         AudioEvent(RemoteCommandEvent{"next"})},
        {"remoteCommand empty", EncodableMap{{"type", "remoteCommand"}}, AudioEvent(RemoteCommandEvent{""})},
        {"trackComplete", EncodableMap{{"type", "trackComplete"}}, AudioEvent(TrackCompleteEvent{})},
        {"unknown type", EncodableMap{{"type", "sparkle"}}, AudioEvent(UnknownAudioEvent{})},
        {"no type", EncodableMap{{"left", 0.1}}, AudioEvent(UnknownAudioEvent{})},
        {"type not text", EncodableMap{{"type", std::int32_t{4}}}, std::string("BAD_EVENT")},
        {"list payload", EncodableList{EncodableValue("vu")}, std::string("BAD_EVENT")},
        {"good vu after a bad payload", EncodableMap{{"type", "vu"}, {"left", 0.5}}, AudioEvent(VuLevelEvent{0.5, 0.5})},
    };

    // The recorder subscribes before anything is sent, so no early event is lost.
    AudioStreamRecorder recorder(bridge.events());
    for (const auto& item : cases)
        host.sendEvent(AudioBridge::kEventChannel, item.payload);
    // Events are delivered asynchronously, so the test waits for the full count and prints the
    // count on timeout.
    ASSERT_TRUE(test::waitUntil([&]() { return recorder.items.size() == cases.size(); }))
        << "got " << recorder.items.size() << " items";
    // Items are compared by index, which relies on delivery keeping the send order.
    for (std::size_t index = 0; index < cases.size(); ++index)
        EXPECT_EQ(recorder.items[index], cases[index].expected) << cases[index].name;
    // Only error items add messages, and the list payload is the last malformed case, so its
    // message is the final one.
    EXPECT_EQ(recorder.messages.back(), "Expected map payload, got List");
}

// The bridge listens on the host channel once, when the first subscriber arrives, and a second
// subscriber adds no listen. Dropping every subscriber does not cancel it: a later subscriber
// still gets events and the count stays at one.
TEST_F(AudioBridgeTest, ListensOnceFromTheFirstSubscriberAndKeepsListening)
{
    EXPECT_EQ(host.listenCount(AudioBridge::kEventChannel), 0);
    {
        AudioStreamRecorder first(bridge.events());
        AudioStreamRecorder second(bridge.events());
        ASSERT_TRUE(test::waitUntil([&]() { return host.listenCount(AudioBridge::kEventChannel) == 1; }));
    }
    AudioStreamRecorder late(bridge.events());
    host.sendEvent(AudioBridge::kEventChannel, EncodableMap{{"type", "trackComplete"}});
    ASSERT_TRUE(test::waitUntil([&]() { return late.items.size() == 1; }));
    // Pumping gives any deferred re-listen a chance to reach the host before the count is checked.
    test::pumpEvents(20);
    EXPECT_EQ(host.listenCount(AudioBridge::kEventChannel), 1);
}

// Every operation must produce exactly one call on the method channel. Operations without
// arguments send a null value, and indexes go as int32 while levels and positions go as double.
TEST_F(AudioBridgeTest, SendsEachOperationWithItsExactArguments)
{
    struct Case {
        std::function<QCoro::Task<CallOutcome>()> operation;
        std::string method;
        EncodableValue arguments;
    };
    const std::vector<Case> cases = {
        {[&] { return bridge.play(); }, "play", {}},
        {[&] { return bridge.pause(); }, "pause", {}},
        {[&] { return bridge.stop(); }, "stop", {}},
        {[&] { return bridge.seek(12.5); }, "seek", EncodableMap{{"position", 12.5}}},
        {[&] { return bridge.deckLoad("B", "/music/a.mp3"); }, "deckLoad",
         EncodableMap{{"deck", "B"}, {"filePath", "/music/a.mp3"}}},
        {[&] { return bridge.deckPlay("A"); }, "deckPlay", EncodableMap{{"deck", "A"}}},
        {[&] { return bridge.deckPause("B"); }, "deckPause", EncodableMap{{"deck", "B"}}},
        {[&] { return bridge.deckSeek("A", 3.0); }, "deckSeek", EncodableMap{{"deck", "A"}, {"position", 3.0}}},
        {[&] { return bridge.deckSetSpeed("B", 1.08); }, "deckSetSpeed", EncodableMap{{"deck", "B"}, {"speed", 1.08}}},
        {[&] { return bridge.deckSetPitch("A", -2.0); }, "deckSetPitch", EncodableMap{{"deck", "A"}, {"pitch", -2.0}}},
        {[&] { return bridge.deckSetFilter("A", 0.3); }, "deckSetFilter", EncodableMap{{"deck", "A"}, {"value", 0.3}}},
        {[&] { return bridge.deckCrossfade(0.75); }, "deckCrossfade", EncodableMap{{"position", 0.75}}},
        {[&] { return bridge.padLoad(3, "/pads/horn.wav"); }, "padLoad",
         EncodableMap{{"index", std::int32_t{3}}, {"filePath", "/pads/horn.wav"}}},
        {[&] { return bridge.padTrigger(15); }, "padTrigger", EncodableMap{{"index", std::int32_t{15}}}},
        {[&] { return bridge.padStop(0); }, "padStop", EncodableMap{{"index", std::int32_t{0}}}},
        {[&] { return bridge.padSetVolume(2, 0.4); }, "padSetVolume",
         EncodableMap{{"index", std::int32_t{2}}, {"volume", 0.4}}},
        {[&] { return bridge.padSetLooping(2, true); }, "padSetLooping",
         EncodableMap{{"index", std::int32_t{2}}, {"looping", true}}},
        {[&] { return bridge.setEqBass(-0.5); }, "setEqBass", EncodableMap{{"value", -0.5}}},
        {[&] { return bridge.setEqMid(0.1); }, "setEqMid", EncodableMap{{"value", 0.1}}},
        {[&] { return bridge.setEqTreble(0.9); }, "setEqTreble", EncodableMap{{"value", 0.9}}},
        {[&] { return bridge.setReverbMix(0.2); }, "setReverbMix", EncodableMap{{"value", 0.2}}},
        {[&] { return bridge.setDelayTime(350.0); }, "setDelayTime", EncodableMap{{"value", 350.0}}},
        {[&] { return bridge.setDelayFeedback(0.6); }, "setDelayFeedback", EncodableMap{{"value", 0.6}}},
        {[&] { return bridge.setDelayMix(0.3); }, "setDelayMix", EncodableMap{{"value", 0.3}}},
    };
    for (const auto& item : cases) {
        // Calls are cleared per case, so index 0 is always this operation's call.
        host.clearCalls();
        const CallOutcome outcome = finish(item.operation());
        EXPECT_TRUE(outcome.succeeded()) << item.method;
        ASSERT_EQ(host.calls().size(), 1u) << item.method;
        EXPECT_EQ(host.calls()[0].channel, AudioBridge::kMethodChannel);
        EXPECT_EQ(host.calls()[0].method, item.method);
        EXPECT_EQ(host.calls()[0].arguments, item.arguments) << item.method;
    }
}

// The queued replies are consumed in order. Only a bool true reads as success: null gives false,
// and the text "yes" also gives false.
TEST_F(AudioBridgeTest, LoadTrackSendsTitleAndArtistAndReadsNullOrOtherKindsAsFalse)
{
    host.queueSuccess("loadTrack", true);
    host.queueSuccess("loadTrack", EncodableValue());
    host.queueSuccess("loadTrack", "yes");
    EXPECT_TRUE(finish(bridge.loadTrack("/m/song.flac", "Song", "Band")));
    EXPECT_FALSE(finish(bridge.loadTrack("/m/song.flac", "Song", "Band")));
    EXPECT_FALSE(finish(bridge.loadTrack("/m/song.flac", "Song", "Band")));
    ASSERT_EQ(host.calls().size(), 3u);
    // Only the first call's arguments are checked; the key order is filePath, title, artist.
    EXPECT_EQ(host.calls()[0].arguments,
              EncodableValue(EncodableMap{{"filePath", "/m/song.flac"}, {"title", "Song"}, {"artist", "Band"}}));
}

// Worked cases: an int32 duration 200 widens to 200.0, a missing position becomes 0.0, and a null
// reply becomes a stopped deck {0.0, 0.0}. The deck name is sent as the only argument.
TEST_F(AudioBridgeTest, DeckGetStateReadsTheMapAndFallsBackToAStoppedDeck)
{
    host.queueSuccess("deckGetState", EncodableMap{{"position", 4.5}, {"duration", std::int32_t{200}}});
    host.queueSuccess("deckGetState", EncodableMap{{"duration", 9.0}});
    host.queueSuccess("deckGetState", EncodableValue());
    EXPECT_EQ(finish(bridge.deckGetState("B")), (DeckPlayback{4.5, 200.0}));
    EXPECT_EQ(finish(bridge.deckGetState("B")), (DeckPlayback{0.0, 9.0}));
    EXPECT_EQ(finish(bridge.deckGetState("B")), (DeckPlayback{0.0, 0.0}));
    EXPECT_EQ(host.calls()[0].arguments, EncodableValue(EncodableMap{{"deck", "B"}}));
}

// A not-implemented reply is reported with code NOT_IMPLEMENTED, and a method error keeps its own
// code, here BOOM.
TEST_F(AudioBridgeTest, AFailedCallIsReportedAndReturnedWithoutThrowing)
{
    std::vector<ChannelFailure> failures;
    auto watch = bridge.callFailures().subscribe([&](const ChannelFailure& failure) { failures.push_back(failure); });
    host.queueReply("play", engine::MethodNotImplemented{});
    host.queueReply("loadTrack", engine::MethodError{"BOOM", "decoder crashed", {}});

    // Nobody awaits this one: the failure must still be seen.
    { auto dropped = bridge.play(); }
    // The awaited call turns its failure into false instead of an exception.
    EXPECT_FALSE(finish(bridge.loadTrack("/x.wav", "", "")));
    // The dropped call's report can arrive after the calls return, so the test waits for both
    // reports; their order follows the order the calls were made.
    ASSERT_TRUE(test::waitUntil([&]() { return failures.size() == 2; }));
    EXPECT_EQ(failures[0].method, "play");
    EXPECT_EQ(failures[0].code, "NOT_IMPLEMENTED");
    EXPECT_EQ(failures[1].method, "loadTrack");
    EXPECT_EQ(failures[1].code, "BOOM");
}

// With a null messenger, no call reaches a host. Each call returns a failed outcome, or false for
// bool calls, and publishes a failure with code NO_HOST.
TEST(AudioBridgeWithoutHost, EveryCallFailsVisiblyInsteadOfCrashing)
{
    AudioBridge bridge(nullptr, true);
    std::vector<ChannelFailure> failures;
    auto watch = bridge.callFailures().subscribe([&](const ChannelFailure& failure) { failures.push_back(failure); });
    const CallOutcome outcome = finish(bridge.play());
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_FALSE(finish(bridge.startMicPreview()));
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].code, "NO_HOST");
}

// Levels of -60 dBFS and below map to 0, and 0 dBFS and above map to 1, linearly in between: -30
// gives 0.5. NaN and both infinities give 0, so even +infinity does not reach full scale.
TEST(AudioBridgeLevels, DbfsMapsOntoTheMeterScale)
{
    const std::vector<std::pair<double, double>> cases = {
        {-60.0, 0.0}, {-90.0, 0.0}, {-30.0, 0.5}, {0.0, 1.0}, {6.0, 1.0},
        {std::nan(""), 0.0}, {-INFINITY, 0.0}, {INFINITY, 0.0}};
    for (const auto& [dbfs, unit] : cases)
        EXPECT_DOUBLE_EQ(AudioBridge::dbfsToUnit(dbfs), unit) << dbfs;
}

}  // namespace
}  // namespace vlm::app

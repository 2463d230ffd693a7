/*
 * Tests that drive a BroadcastChannelHost only through the application's end of a messenger pair.
 * Method calls go out on the broadcast method channel and are answered asynchronously, and every
 * map event the host emits on the broadcast event channel is appended to HostRig::received.
 * HostRig builds the host with a fake audio engine and a DrainTarget that turns the host's drain
 * requests back into host->drainEvents(). It also points PATH at a temporary folder, so each test
 * decides whether an encoder exists by creating a ScriptedEncoder there. Tests assert on the order
 * of state, error, stats and log events, on the encoder's recorded arguments, and on the fake
 * engine's tap and microphone counts.
 */
#include "broadcast/broadcast_channel_host.h"
#include "protocol/channel_names.h"
#include "serving/drain_request.h"
#include "channels/any_thread_messenger.h"
#include "channels/event_channel.h"
#include "channels/messenger_pair.h"
#include "channels/method_channel.h"
#include "fake_audio_engine.h"
#include "large_allocations.h"
#include "platform/broadcast_bridge.h"
#include "views/program/production_tap.h"
#include "views/program/program_render_capture.h"
#include "support/loopback_port.h"
#include "scripted_encoder.h"
#include "support/scoped_environment.h"
#include "support/seconds_since.h"
#include "support/wait_until.h"

#include <QColor>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <limits>
#include <optional>
#include <pthread.h>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace vlm {
namespace {

using engine::EncodableMap;
using engine::EncodableValue;
using test::LoopbackPort;

// Returns the text stored under key, or an empty string when the key is missing or holds a
// non-text value, so a comparison with "" cannot tell those two cases apart.
std::string textOf(const EncodableMap& map, const char* key)
{
    const EncodableValue* value = map.find(key);
    const std::string* text = value ? value->get<std::string>() : nullptr;
    return text ? *text : std::string();
}

// Receives the host's drain requests, as the owner of the channel hosts does.
class DrainTarget : public QObject {
public:
    std::function<void()> drain;
    bool event(QEvent* event) override
    {
        // Only drain requests of the broadcast type are consumed, and only once drain has been
        // set. Every other event falls through to QObject's default handling.
        if (event->type() == eventType(DrainRequest::Broadcast) && drain) {
            drain();
            return true;
        }
        return QObject::event(event);
    }
};

// The broadcast host behind the channel layer, with the application's end of both channels,
// a fake engine, and PATH pointing at a folder of the test's own.
class HostRig {
public:
    HostRig()
    {
        // With SIGPIPE ignored, a write to a pipe or socket whose reader has exited returns an
        // error instead of ending the test process. Scripted encoders here do exit early.
        std::signal(SIGPIPE, SIG_IGN);
        // This runs in the constructor body, after every member is built, so the PATH override in
        // _path is already in place when the host is created.
        host = std::make_unique<BroadcastChannelHost>(messengers.host(), &drainTarget, engine);
        // Set only after host exists, because the lambda dereferences host.
        drainTarget.drain = [this] { host->drainEvents(); };
        // Only the first of the three handlers is supplied. Events that are not maps are dropped
        // and never reach received.
        events.listen({[this](const EncodableValue& event) {
                           if (const auto* map = event.get<EncodableMap>())
                               received.push_back(*map);
                       },
                       {},
                       {}});
    }
    // Without this reset, members would be destroyed in reverse order, and host would outlive
    // methods, events, received and the PATH override. Resetting first destroys the host while all
    // of them are still alive.
    ~HostRig() { host.reset(); }

    // Returns the raw reply, or an empty optional if none came within 10000 ms. A timeout is also
    // recorded as a test failure tagged with the method name.
    std::optional<engine::MethodReply> answer(const std::string& method, const EncodableMap& args = {})
    {
        std::optional<engine::MethodReply> reply;
        // reply is captured by reference, so the callback must run before this function returns;
        // the wait below ensures that unless it times out.
        methods.invokeMethod(method, args, [&reply](engine::MethodReply answer) { reply = std::move(answer); });
        EXPECT_TRUE(test::waitUntil([&] { return reply.has_value(); }, 10000)) << method;
        return reply;
    }

    // Unwraps a success reply into its value. An error or not-implemented reply adds a failure and
    // yields a null value, and so does a missing reply, whose failure answer() has already
    // recorded.
    EncodableValue call(const std::string& method, const EncodableMap& args = {})
    {
        const std::optional<engine::MethodReply> reply = answer(method, args);
        if (reply) {
            if (const auto* success = std::get_if<engine::MethodSuccess>(&*reply))
                return success->value;
            ADD_FAILURE() << method << " was not answered with success";
        }
        return {};
    }

    // The "<not a text>" marker makes a non-text reply show up plainly in the failing assertion's
    // output.
    std::string currentState()
    {
        const EncodableValue value = call("currentState");
        const auto* text = value.get<std::string>();
        return text ? *text : "<not a text>";
    }

    // Keeps arrival order and repeats. Tests compare the result with exact vectors, so an extra or
    // duplicated state event for the channel fails them.
    std::vector<std::string> statesOf(const std::string& channelId) const
    {
        std::vector<std::string> states;
        for (const EncodableMap& event : received) {
            if (textOf(event, "type") == "state" && textOf(event, "channelId") == channelId)
                states.push_back(textOf(event, "state"));
        }
        return states;
    }

    // True once the state has appeared at any point in the channel's history, not only as its
    // latest state.
    bool waitForState(const std::string& channelId, const std::string& state, int timeoutMs = 5000)
    {
        return test::waitUntil(
            [&] {
                const std::vector<std::string> states = statesOf(channelId);
                return std::find(states.begin(), states.end(), state) != states.end();
            },
            timeoutMs);
    }

    std::vector<EncodableMap> eventsOfType(const std::string& type) const
    {
        std::vector<EncodableMap> matching;
        for (const EncodableMap& event : received) {
            if (textOf(event, "type") == type)
                matching.push_back(event);
        }
        return matching;
    }

    EncodableMap startArgs(const std::string& channelId, int port) const
    {
        return {{"channelId", channelId},
                {"serverUrl", "rtmp://127.0.0.1:" + std::to_string(port) + "/live"},
                {"streamKey", "key-" + channelId}};
    }

    // Declared first, so it exists before _path reads its path and is destroyed last.
    QTemporaryDir encoderFolder;
    engine::MessengerPair messengers;
    DrainTarget drainTarget;
    test::FakeAudioEngine engine;
    std::unique_ptr<BroadcastChannelHost> host;
    engine::MethodChannel methods{messengers.app(), protocol::kBroadcastMethods};
    engine::EventChannel events{messengers.app(), protocol::kBroadcastEvents};
    std::vector<EncodableMap> received;

private:
    // PATH holds only the test's folder, so the encoder lookup on PATH sees nothing until a test
    // places a ScriptedEncoder there.
    test::ScopedEnvironment _path{"PATH", QFile::encodeName(encoderFolder.path())};
};

// The first start finds no encoder. The second start happens after one is installed and must find
// it, so the lookup is repeated for each start.
TEST(BroadcastChannelHost, MissingEncoderIsReportedAndAnInstalledOneIsFoundOnTheNextStart)
{
    HostRig rig;
    const LoopbackPort server(LoopbackPort::Behaviour::accepts);
    rig.call("start", rig.startArgs("a", server.port()));
    ASSERT_TRUE(rig.waitForState("a", "ERROR"));
    // Waits a little more so that the exact count of two events also catches any late extra event.
    test::pumpEvents(300);
    // Exactly one error event followed by one ERROR state, and no audio tap taken for the failed
    // start.
    ASSERT_EQ(rig.received.size(), 2u);
    EXPECT_EQ(textOf(rig.received[0], "type"), "error");
    EXPECT_EQ(textOf(rig.received[0], "code"), "no-ffmpeg");
    EXPECT_EQ(textOf(rig.received[0], "message"), "ffmpeg not found next to the app or on PATH");
    EXPECT_EQ(textOf(rig.received[0], "channelId"), "a");
    EXPECT_EQ(rig.statesOf("a"), std::vector<std::string>{"ERROR"});
    EXPECT_EQ(rig.engine.tapCount(), 0);

    const test::ScriptedEncoder encoder(rig.encoderFolder.path(), test::drainInputForever);
    rig.call("start", rig.startArgs("a", server.port()));
    ASSERT_TRUE(rig.waitForState("a", "CONNECTING"));
    ASSERT_TRUE(test::waitUntil([&] { return encoder.starts().size() == 1; }));
}

// Each parameter is a server URL the host must refuse before launching anything.
class RefusedServerUrl : public testing::TestWithParam<std::string> {};

TEST_P(RefusedServerUrl, GivesAConnectErrorAndStartsNoEncoder)
{
    HostRig rig;
    const test::ScriptedEncoder encoder(rig.encoderFolder.path(), test::drainInputForever);
    const QString target = rig.encoderFolder.filePath(QStringLiteral("owned.flv"));
    // "TARGET" is replaced by the path of owned.flv in the test folder; 6 is the length of
    // "TARGET". For example, "file:TARGET" becomes "file:<folder>/owned.flv".
    std::string serverUrl = GetParam();
    if (const std::size_t placeholder = serverUrl.find("TARGET"); placeholder != std::string::npos)
        serverUrl.replace(placeholder, 6, target.toStdString());

    rig.call("start", {{"channelId", "a"}, {"serverUrl", serverUrl}, {"streamKey", "k"}});
    ASSERT_TRUE(rig.waitForState("a", "ERROR"));
    test::pumpEvents(300);
    const std::vector<EncodableMap> errors = rig.eventsOfType("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(textOf(errors[0], "code"), "connect");
    EXPECT_NE(textOf(errors[0], "message").find("rtmp://"), std::string::npos);
    EXPECT_EQ(rig.statesOf("a"), std::vector<std::string>{"ERROR"});
    EXPECT_TRUE(encoder.starts().empty());
    // Neither the target nor the target joined with the stream key "k" may have been created, so a
    // refused URL writes nothing.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/k")));
    // The channel's last state is ERROR, but the summary still reads IDLE, so a failed session
    // does not count as active.
    EXPECT_EQ(rig.currentState(), "IDLE");
}

// name becomes the test name, args override the valid start arguments, and inMessage must occur in
// the error's message.
struct RefusedEncoderSetting {
    const char* name;
    EncodableMap args;
    const char* inMessage;
};

class RefusedEncoderSettings : public testing::TestWithParam<RefusedEncoderSetting> {};

TEST_P(RefusedEncoderSettings, GiveOneConnectErrorAndStartNoEncoder)
{
    HostRig rig;
    const LoopbackPort server(LoopbackPort::Behaviour::accepts);
    const test::ScriptedEncoder encoder(rig.encoderFolder.path(), test::drainInputForever);
    EncodableMap args = rig.startArgs("a", server.port());
    // set replaces or adds a key, so each case differs from a valid start in exactly one setting.
    for (const auto& [key, value] : GetParam().args)
        args.set(key, value);

    rig.call("start", args);
    ASSERT_TRUE(rig.waitForState("a", "ERROR"));
    test::pumpEvents(300);
    const std::vector<EncodableMap> errors = rig.eventsOfType("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(textOf(errors[0], "code"), "connect");
    EXPECT_NE(textOf(errors[0], "message").find(GetParam().inMessage), std::string::npos)
        << textOf(errors[0], "message");
    EXPECT_EQ(rig.statesOf("a"), std::vector<std::string>{"ERROR"});
    EXPECT_TRUE(encoder.starts().empty());
    EXPECT_EQ(rig.engine.tapCount(), 0);
    EXPECT_EQ(rig.currentState(), "IDLE");
}

// Bitrate cases are -5, 0 and the lowest int32. Port cases are -1 and 65536, one past the largest
// TCP port, 65535. The lambda names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedEncoderSettings,
    testing::Values(RefusedEncoderSetting{"NegativeBitrate", {{"bitrate", -5}}, "bitrate"},
                    RefusedEncoderSetting{"ZeroBitrate", {{"bitrate", 0}}, "bitrate"},
                    RefusedEncoderSetting{"LowestInt", {{"bitrate", std::numeric_limits<std::int32_t>::min()}}, "bitrate"},
                    RefusedEncoderSetting{"NegativePort", {{"port", -1}}, "port"},
                    RefusedEncoderSetting{"PortPastTheLast", {{"port", 65536}}, "port"}),
    [](const testing::TestParamInfo<RefusedEncoderSetting>& info) { return std::string(info.param.name); });

// The scripted encoder writes "Conversion failed!" to stderr and exits with status 1 on every
// attempt. The error's message is expected to be exactly that line.
TEST(BroadcastChannelHost, RepeatedEncoderErrorBeforeAnyOutputIsReportedOnce)
{
    HostRig rig;
    const LoopbackPort server(LoopbackPort::Behaviour::accepts);
    const test::ScriptedEncoder encoder(rig.encoderFolder.path(),
                                        "echo \"Conversion failed!\" >&2\nexit 1\n");
    rig.call("start", rig.startArgs("a", server.port()));
    // Two failed attempts: the first at once, the second after the 2 s back-off.
    ASSERT_TRUE(test::waitUntil([&] { return rig.eventsOfType("error").size() == 1; }, 8000));
    // At least two starts must already have happened when the single error appears, so one failed
    // attempt on its own does not raise the error.
    EXPECT_GE(encoder.starts().size(), 2u);
    const std::vector<EncodableMap> errors = rig.eventsOfType("error");
    EXPECT_EQ(textOf(errors[0], "code"), "connect");
    EXPECT_EQ(textOf(errors[0], "message"), "Conversion failed!");
    // The third attempt fails the same way and adds no second error.
    ASSERT_TRUE(test::waitUntil([&] { return encoder.starts().size() >= 3; }, 8000));
    test::pumpEvents(500);
    EXPECT_EQ(rig.eventsOfType("error").size(), 1u);
    // Stopping the channel ends the retry loop before the rig is torn down.
    rig.call("stop", {{"channelId", "a"}});
}

// Cases are a bare path, a file: URL, http and tcp schemes, rtmp with no host, rtmp with an empty
// host, an empty string, and an rtmp URL followed by a newline and more text.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedServerUrl,
                         testing::Values("TARGET", "file:TARGET", "http://127.0.0.1/live", "tcp://127.0.0.1:1935",
                                         "rtmp://", "rtmp:///live", "", "rtmp://127.0.0.1/live\nx"));

// The start omits channelId, so the session is expected under "default". A stop without an id must
// leave it running, and only a stop naming "default" ends it.
TEST(BroadcastChannelHost, ChannelIdDefaultsAndStopTakesTheIdExactly)
{
    HostRig rig;
    const LoopbackPort server(LoopbackPort::Behaviour::accepts);
    const test::ScriptedEncoder encoder(rig.encoderFolder.path(), test::printOutputHeader + test::drainInputForever);
    const std::string url = "rtmp://127.0.0.1:" + std::to_string(server.port()) + "/live";

    // Blanks around the address and the key are not part of them.
    rig.call("start", {{"serverUrl", "  " + url + " \t"}, {"streamKey", " key\n"}});
    ASSERT_TRUE(rig.waitForState("default", "LIVE"));
    ASSERT_FALSE(encoder.lastArguments().empty());
    EXPECT_EQ(encoder.lastArguments().back(), url + "/key");
    EXPECT_EQ(rig.currentState(), "LIVE");

    rig.call("stop");
    test::pumpEvents(300);
    EXPECT_EQ(rig.currentState(), "LIVE");

    rig.call("stop", {{"channelId", "default"}});
    // After the stop, the tap and microphone taken for the session must both be released.
    ASSERT_TRUE(rig.waitForState("default", "DISCONNECTED", 1500));
    EXPECT_EQ(rig.currentState(), "IDLE");
    EXPECT_EQ(rig.engine.tapCount(), 0);
    EXPECT_EQ(rig.engine.micUsers(), 0);
}

// Starting an id that is already running ends the first session first: its states run CONNECTING,
// DISCONNECTED, CONNECTING. One tap and one microphone user remain afterwards, so the first
// session's holds were released.
TEST(BroadcastChannelHost, SecondStartForAnIdEndsTheFirstSessionFirst)
{
    HostRig rig;
    const LoopbackPort server(LoopbackPort::Behaviour::accepts);
    const test::ScriptedEncoder encoder(rig.encoderFolder.path(), test::drainInputForever);
    rig.call("start", rig.startArgs("a", server.port()));
    ASSERT_TRUE(rig.waitForState("a", "CONNECTING"));
    rig.call("start", rig.startArgs("a", server.port()));
    ASSERT_TRUE(test::waitUntil([&] { return rig.statesOf("a").size() == 3; }));
    EXPECT_EQ(rig.statesOf("a"), (std::vector<std::string>{"CONNECTING", "DISCONNECTED", "CONNECTING"}));
    EXPECT_EQ(rig.engine.tapCount(), 1);
    EXPECT_EQ(rig.engine.micUsers(), 1);
}

// A session that gave up (autoReconnect false) leaves the summary IDLE. A session in RECONNECTING
// makes it CONNECTING. A LIVE session makes it LIVE even while the retrying one is still running.
TEST(BroadcastChannelHost, CurrentStateSummarisesTheSessions)
{
    HostRig rig;
    const LoopbackPort server(LoopbackPort::Behaviour::accepts);
    const LoopbackPort refusing(LoopbackPort::Behaviour::refuses);
    // Tests that wait for LIVE use the body that prints the output header first.
    const test::ScriptedEncoder encoder(rig.encoderFolder.path(), test::printOutputHeader + test::drainInputForever);
    EXPECT_EQ(rig.currentState(), "IDLE");

    EncodableMap failing = rig.startArgs("failing", refusing.port());
    failing.set("autoReconnect", false);
    rig.call("start", failing);
    ASSERT_TRUE(rig.waitForState("failing", "DISCONNECTED"));
    EXPECT_EQ(rig.currentState(), "IDLE");

    rig.call("start", rig.startArgs("retrying", refusing.port()));
    ASSERT_TRUE(rig.waitForState("retrying", "RECONNECTING"));
    EXPECT_EQ(rig.currentState(), "CONNECTING");

    rig.call("start", rig.startArgs("live", server.port()));
    ASSERT_TRUE(rig.waitForState("live", "LIVE"));
    EXPECT_EQ(rig.currentState(), "LIVE");
}

// A session refused by the server with reconnection off must release the tap and microphone by
// itself. A later stop must not take the microphone count below zero.
TEST(BroadcastChannelHost, SessionThatEndsByItselfGivesBackTapAndMicrophone)
{
    HostRig rig;
    const LoopbackPort refusing(LoopbackPort::Behaviour::refuses);
    const test::ScriptedEncoder encoder(rig.encoderFolder.path(), test::drainInputForever);
    EncodableMap args = rig.startArgs("a", refusing.port());
    args.set("autoReconnect", false);
    rig.call("start", args);
    ASSERT_TRUE(rig.waitForState("a", "DISCONNECTED"));
    EXPECT_EQ(rig.engine.tapCount(), 0);
    EXPECT_EQ(rig.engine.micUsers(), 0);
    // Stopping it later gives nothing back twice.
    rig.call("stop", {{"channelId", "a"}});
    EXPECT_EQ(rig.engine.micUsers(), 0);
}

// Checks both the values and the stored integer types: get<T> returns null for the other width, so
// a stat sent as int64 where int32 is expected fails.
TEST(BroadcastChannelHost, EventsCarryTheChannelAndTheTimeOfLogs)
{
    HostRig rig;
    const LoopbackPort server(LoopbackPort::Behaviour::accepts);
    const test::ScriptedEncoder encoder(rig.encoderFolder.path(), test::printOutputHeader + test::drainInputForever);
    rig.call("start", rig.startArgs("x", server.port()));
    ASSERT_TRUE(test::waitUntil([&] { return !rig.eventsOfType("stats").empty(); }, 4000));
    // Taken after the first stats event. Log timestamps are accepted within 5000 ms of it.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();

    const EncodableMap stats = rig.eventsOfType("stats").front();
    EXPECT_EQ(textOf(stats, "channelId"), "x");
    ASSERT_NE(stats.find("bitrateKbps"), nullptr);
    EXPECT_NE(stats.find("bitrateKbps")->get<std::int32_t>(), nullptr);
    EXPECT_EQ(*stats.find("bitrateKbps")->get<std::int32_t>(), 128);
    EXPECT_NE(stats.find("uptimeMs")->get<std::int64_t>(), nullptr);
    EXPECT_NE(stats.find("droppedFrames")->get<std::int32_t>(), nullptr);
    EXPECT_NE(stats.find("bytesSent")->get<std::int64_t>(), nullptr);
    EXPECT_GT(*stats.find("bytesSent")->get<std::int64_t>(), 0);

    const std::vector<EncodableMap> logs = rig.eventsOfType("log");
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(textOf(logs.front(), "severity"), "INFO");
    EXPECT_EQ(textOf(logs.front(), "channelId"), "x");
    ASSERT_NE(logs.front().find("timestampMs")->get<std::int64_t>(), nullptr);
    EXPECT_NEAR(static_cast<double>(*logs.front().find("timestampMs")->get<std::int64_t>()),
                static_cast<double>(now), 5000.0);
}

// expectedCalls holds the lines the fake engine records, in order. An empty list means the setting
// must not reach the engine at all.
struct SettingCase {
    std::string method;
    EncodableMap args;
    std::vector<std::string> expectedCalls;
};

class SoundSetting : public testing::TestWithParam<SettingCase> {};

// Each setting method replies with a null success value and reaches the engine exactly as listed.
TEST_P(SoundSetting, ReachesTheEngineAsRead)
{
    HostRig rig;
    const SettingCase& row = GetParam();
    EXPECT_TRUE(rig.call(row.method, row.args).isNull());
    EXPECT_EQ(rig.engine.settingCalls(), row.expectedCalls);
}

// A NaN volume is expected to produce no engine call at all.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// Only the exact names MIC and PLAYLIST map to 1 and 2. Lowercase "mic" and a missing source give
// 0. Only a boolean true mutes, so "yes" gives 0. A missing volume gives gain 1. An int32 volume
// is accepted as a number. Sidechain defaults to off with amount 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundSetting,
    testing::Values(
        SettingCase{"setSource", {{"source", "MIC"}}, {"setProgramSource 1"}},
        SettingCase{"setSource", {{"source", "PLAYLIST"}}, {"setProgramSource 2"}},
        SettingCase{"setSource", {{"source", "MIXED"}}, {"setProgramSource 0"}},
        SettingCase{"setSource", {{"source", "mic"}}, {"setProgramSource 0"}},
        SettingCase{"setSource", {}, {"setProgramSource 0"}},
        SettingCase{"setMicMuted", {{"muted", true}}, {"setMicMuted 1"}},
        SettingCase{"setMicMuted", {{"muted", "yes"}}, {"setMicMuted 0"}},
        SettingCase{"setMicVolume", {{"volume", 2.5}}, {"setMicGain 2.5"}},
        SettingCase{"setMicVolume", {}, {"setMicGain 1"}},
        SettingCase{"setMicVolume", {{"volume", notANumber}}, {}},
        SettingCase{"setPlaylistVolume", {{"volume", std::int32_t{0}}}, {"setPlaylistVolume 0"}},
        SettingCase{"setMicBoost", {{"boost", 4.0}}, {"setMicBoost 4"}},
        SettingCase{"setSidechain", {{"amount", 0.4}, {"enabled", true}}, {"setSidechain on 0.4"}},
        SettingCase{"setSidechain", {}, {"setSidechain off 0"}}));

// "startprogramvideo" differs from a real method only in letter case, so method names are matched
// case-sensitively.
TEST(BroadcastChannelHost, UnknownMethodsAreNotImplemented)
{
    HostRig rig;
    for (const char* method : {"nope", "startprogramvideo"}) {
        std::optional<engine::MethodReply> reply;
        rig.methods.invokeMethod(method, EncodableMap{}, [&reply](engine::MethodReply answer) { reply = answer; });
        ASSERT_TRUE(test::waitUntil([&] { return reply.has_value(); }));
        EXPECT_TRUE(std::holds_alternative<engine::MethodNotImplemented>(*reply)) << method;
    }
}

// Returns the argument after the named flag, or "" when the flag is absent or last. For example,
// {"-video_size", "1280x720"} with "-video_size" gives "1280x720".
std::string argumentAfter(const std::vector<std::string>& arguments, const std::string& name)
{
    const auto found = std::find(arguments.begin(), arguments.end(), name);
    return found != arguments.end() && found + 1 != arguments.end() ? *(found + 1) : std::string();
}

// A session's encoder arguments when it starts after the given program-video calls.
std::vector<std::string> argumentsAfter(const std::vector<std::pair<std::string, EncodableMap>>& calls)
{
    // Each call builds a fresh rig, so settings from one case never carry into another.
    HostRig rig;
    const LoopbackPort server(LoopbackPort::Behaviour::accepts);
    const test::ScriptedEncoder encoder(rig.encoderFolder.path(), test::drainInputForever);
    // Refused settings are answered with an error; what counts here is what the session got.
    for (const auto& [method, args] : calls)
        rig.answer(method, args);
    // The session starts only after all the program-video calls have been answered.
    rig.call("start", rig.startArgs("a", server.port()));
    // The record is complete once it ends with the publish address.
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const std::vector<std::string> arguments = encoder.lastArguments();
            return !arguments.empty() && arguments.back().ends_with("/live/key-a");
        },
        5000));
    // If the wait timed out, this may return an incomplete or empty record; the caller asserts it
    // is not empty.
    return encoder.lastArguments();
}

struct ProgramVideoCase {
    std::vector<std::pair<std::string, EncodableMap>> calls;
    // "" when the session must carry sound alone.
    std::string size;
    // The value expected after -framerate, empty in the same cases as size.
    std::string framerate;
};

class ProgramVideoSettings : public testing::TestWithParam<ProgramVideoCase> {};

// The program-video settings in force when the session starts decide whether -video_size and
// -framerate appear, and with which values.
TEST_P(ProgramVideoSettings, ApplyToSessionsStartedAfterThemOnlyWhenAllowed)
{
    const std::vector<std::string> arguments = argumentsAfter(GetParam().calls);
    ASSERT_FALSE(arguments.empty());
    EXPECT_EQ(argumentAfter(arguments, "-video_size"), GetParam().size);
    EXPECT_EQ(argumentAfter(arguments, "-framerate"), GetParam().framerate);
}

// fps defaults to 24, the rate the accepted cases expect when none is given.
EncodableMap videoSize(std::int32_t width, std::int32_t height, std::int32_t fps = 24)
{
    return {{"width", width}, {"height", height}, {"fps", fps}};
}

// No call gives no video flags. An empty startProgramVideo gives 1280x720 at 24. A stop after a
// start removes the flags again. The last case shows that a refused size keeps the earlier
// accepted one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramVideoSettings,
    testing::Values(
        ProgramVideoCase{{}, "", ""},
        ProgramVideoCase{{{"startProgramVideo", {}}}, "1280x720", "24"},
        ProgramVideoCase{{{"startProgramVideo", videoSize(720, 1280, 30)}}, "720x1280", "30"},
        ProgramVideoCase{{{"startProgramVideo", {}}, {"stopProgramVideo", {}}}, "", ""},
        // Refused sizes and rates leave the settings as they were.
        ProgramVideoCase{{{"startProgramVideo", videoSize(1281, 720)}}, "", ""},
        ProgramVideoCase{{{"startProgramVideo", videoSize(8, 8)}}, "", ""},
        ProgramVideoCase{{{"startProgramVideo", videoSize(100000, 720)}}, "", ""},
        ProgramVideoCase{{{"startProgramVideo", videoSize(3842, 720)}}, "", ""},
        ProgramVideoCase{{{"startProgramVideo", videoSize(-1280, 720)}}, "", ""},
        ProgramVideoCase{{{"startProgramVideo", videoSize(1280, 720, 0)}}, "", ""},
        ProgramVideoCase{{{"startProgramVideo", videoSize(1280, 720, 5000)}}, "", ""},
        ProgramVideoCase{{{"startProgramVideo", videoSize(720, 720)}, {"startProgramVideo", videoSize(721, 720)}},
                         "720x720", "24"}));

// Each refused setting, including bitrateKbps 0 and -2500, must be an INVALID_ARGUMENT error with
// a non-empty message. A valid call afterwards still succeeds, so the refusals leave the host
// usable.
TEST(BroadcastChannelHost, RefusedProgramVideoSettingsAreAnsweredWithAnError)
{
    HostRig rig;
    const EncodableMap refused[] = {
        videoSize(1281, 720),
        videoSize(8, 8),
        videoSize(-1280, 720),
        videoSize(1280, 720, 0),
        videoSize(1280, 720, 5000),
        {{"width", 1280}, {"height", 720}, {"fps", 24}, {"bitrateKbps", 0}},
        {{"width", 1280}, {"height", 720}, {"fps", 24}, {"bitrateKbps", -2500}},
    };
    for (const EncodableMap& args : refused) {
        const std::optional<engine::MethodReply> reply = rig.answer("startProgramVideo", args);
        ASSERT_TRUE(reply.has_value());
        const auto* error = std::get_if<engine::MethodError>(&*reply);
        ASSERT_NE(error, nullptr) << "a refused setting was answered with success";
        EXPECT_EQ(error->code, "INVALID_ARGUMENT");
        EXPECT_FALSE(error->message.empty());
    }
    const std::optional<engine::MethodReply> accepted = rig.answer("startProgramVideo", videoSize(1280, 720, 30));
    ASSERT_TRUE(accepted.has_value());
    EXPECT_TRUE(std::holds_alternative<engine::MethodSuccess>(*accepted));
}

// An encoder that reads the program pictures from the loopback address in its arguments and
// records the colour of the first pixel each time it changes, one hex line each.
std::string pictureRecorderBody(const QString& recordPath)
{
    const std::string script = R"(
import socket, sys, threading
args = sys.argv[1:]
port = int([a for a in args if a.startswith("tcp://127.0.0.1:")][0].rsplit(":", 1)[1])
width, height = map(int, args[args.index("-video_size") + 1].split("x"))
threading.Thread(target=lambda: [None for _ in iter(lambda: sys.stdin.buffer.read(4096), b"")], daemon=True).start()
connection = socket.create_connection(("127.0.0.1", port))
size = width * height * 4
last = None
with open(")" + QFile::encodeName(recordPath).toStdString() + R"(", "a") as record:
    while True:
        picture = b""
        while len(picture) < size:
            chunk = connection.recv(size - len(picture))
            if not chunk:
                sys.exit(0)
            picture += chunk
        if picture[:4] != last:
            last = picture[:4]
            record.write(last.hex() + "\n")
            record.flush()
)";
    // exec replaces the shell with python3. The body is single-quoted and uses only double quotes
    // inside, and "$@" hands the host's encoder arguments to the script as sys.argv[1:].
    return "exec /usr/bin/python3 -c '" + script + "' \"$@\"\n";
}

// Returns an empty list while the record file does not exist yet, so polls before the first
// picture simply see nothing.
std::vector<std::string> recordedColours(const QString& recordPath)
{
    std::ifstream stream(QFile::encodeName(recordPath).toStdString());
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Repeats the pixel's bytes pixels times. For example, filled(2, {1, 2, 3, 4}) gives
// 1,2,3,4,1,2,3,4.
std::vector<std::uint8_t> filled(std::size_t pixels, std::vector<std::uint8_t> pixel)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t index = 0; index < pixels; ++index)
        bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    return bytes;
}

// One channel started with program video (16 x 16 unless told), its encoder recording each
// picture's colour.
struct ProgramPictureRig {
    // Members are built before this body runs, so the encoder is installed before start is called.
    // Program video is set before the session starts, so the session carries pictures.
    explicit ProgramPictureRig(std::int32_t width = 16, std::int32_t height = 16)
    {
        rig.call("startProgramVideo", videoSize(width, height));
        rig.call("start", rig.startArgs("a", server.port()));
    }

    HostRig rig;
    const LoopbackPort server{LoopbackPort::Behaviour::accepts};
    const QString record = rig.encoderFolder.filePath(QStringLiteral("colours"));
    const test::ScriptedEncoder encoder{rig.encoderFolder.path(), pictureRecorderBody(record)};
};

TEST(BroadcastChannelHost, ProgramPicturesReachTheEncoderAndMisfitsAreDropped)
{
    ProgramPictureRig live;
    HostRig& rig = live.rig;
    const QString& record = live.record;

    // Before the first picture the encoder gets black ones.
    ASSERT_TRUE(test::waitUntil([&] { return !recordedColours(record).empty(); }, 5000));
    EXPECT_EQ(recordedColours(record), std::vector<std::string>{"00000000"});

    // Every send waits for its reply through call(), so the pictures reach the host in order.
    const auto send = [&rig](std::vector<std::uint8_t> bytes, std::int32_t width, std::int32_t height) {
        rig.call("appendProgramVideoFrame", {{"rgba", std::move(bytes)}, {"width", width}, {"height", height}});
    };
    send(filled(16 * 16, {255, 0, 0, 255}), 16, 16);
    ASSERT_TRUE(test::waitUntil([&] { return recordedColours(record).size() == 2; }, 3000));

    // One byte short of 16 × 16 × 4 = 1024 bytes.
    std::vector<std::uint8_t> shortByOne = filled(16 * 16, {0, 255, 0, 255});
    shortByOne.pop_back();
    send(shortByOne, 16, 16);
    // The byte count matches 16x32 but not the session's 16x16. The next two sends declare 15x16
    // and 0x0, and the one after passes a string instead of bytes.
    send(filled(16 * 32, {0, 0, 255, 255}), 16, 32);
    send(filled(16 * 16, {0, 0, 255, 255}), 15, 16);
    send(filled(16 * 16, {0, 0, 255, 255}), 0, 0);
    rig.call("appendProgramVideoFrame", {{"rgba", std::string("not bytes")}, {"width", 16}, {"height", 16}});
    // Gives any wrongly accepted picture time to reach the record before the next check.
    test::pumpEvents(400);

    // A longer array gives its first picture's worth of bytes.
    std::vector<std::uint8_t> longer = filled(16 * 16, {255, 255, 0, 255});
    longer.insert(longer.end(), {9, 9, 9, 9});
    send(longer, 16, 16);
    ASSERT_TRUE(test::waitUntil([&] { return recordedColours(record).size() == 3; }, 3000));
    test::pumpEvents(200);
    // None of the misfits may appear; a green one would read "00ff00ff" and a blue one "0000ffff".
    EXPECT_EQ(recordedColours(record), (std::vector<std::string>{"00000000", "ff0000ff", "ffff00ff"}));
    EXPECT_TRUE(live.encoder.anyRunning());
    // The recording encoder prints nothing, and the channel is still expected to be CONNECTING.
    EXPECT_EQ(rig.currentState(), "CONNECTING");
}

TEST(BroadcastChannelHost, AProgramPictureIsCopiedOnceFromTheRendererToTheSession)
{
    // One picture is 640 × 360 × 4 = 921,600 bytes, the size the allocation counter below is
    // given.
    constexpr int kWidth = 640;
    constexpr int kHeight = 360;
    ProgramPictureRig live(kWidth, kHeight);
    const QString& record = live.record;
    ASSERT_TRUE(test::waitUntil([&] { return !recordedColours(record).empty(); }, 5000));
    app::BroadcastBridge bridge(&live.rig.messengers.app(), true);
    QImage drawn(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(QColor(255, 0, 0));
    auto snapshot = std::make_shared<const app::ProgramSnapshot>();
    const auto capture = app::resilientProgramCapture([snapshot]() { return snapshot; }, kWidth, kHeight,
                                                      [drawn](const app::ProgramSnapshot&, QSize, std::int64_t) { return drawn; });
    const app::ProgramFrameSink sink = app::programVideoSink(bridge);
    // -1 means the sink's callback has not run yet, 1 means the picture was taken, 0 means it was
    // not.
    std::atomic<int> taken = -1;
    int copies = 0;
    {
        const test::LargeAllocations pictures(std::size_t{kWidth} * kHeight * 4);
        // capture() returns a callable, and calling that renders one frame.
        std::optional<app::CapturedProgramFrame> frame = capture()();
        ASSERT_TRUE(frame.has_value());
        // The renderer's picture itself, not a copy of it.
        EXPECT_EQ(frame->picture.constBits(), drawn.constBits());
        sink(std::move(*frame), 0, [&taken](bool isTaken) { taken = isTaken ? 1 : 0; });
        ASSERT_TRUE(test::waitUntil([&] { return taken != -1 && recordedColours(record).size() == 2; }, 5000));
        // Read inside the block, before the counter goes out of scope. The test requires at most
        // one such allocation between rendering and the encoder.
        copies = pictures.count();
    }
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(recordedColours(record), (std::vector<std::string>{"00000000", "ff0000ff"}));
    EXPECT_LE(copies, 1);
}

// Sent from a thread of its own while the UI loop stands still; the reply is waited for the same way.
engine::MethodReply answerFromAnyThread(engine::BinaryMessenger& messenger, engine::Bytes call)
{
    std::promise<engine::MethodReply> replied;
    std::thread sender([&] {
        engine::anyThreadSide(messenger)->sendFromAnyThread(protocol::kBroadcastMethods, std::move(call),
                                    [&](const engine::Bytes& reply) { replied.set_value(engine::decodeEnvelope(reply)); });
    });
    sender.join();
    // The promise outlives the joined thread, so its future can still be taken here.
    std::future<engine::MethodReply> reply = replied.get_future();
    if (reply.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "no reply without the UI loop";
        return engine::MethodNotImplemented{};
    }
    return reply.get();
}

TEST(BroadcastChannelHost, PicturesHandedOverFromAnotherThreadReachTheEncoderWithoutTheUiLoop)
{
    ProgramPictureRig live;
    HostRig& rig = live.rig;
    const QString& record = live.record;
    ASSERT_TRUE(test::waitUntil([&] { return !recordedColours(record).empty(); }, 5000));

    // From here on no event is processed on this thread.
    const engine::MethodReply handedOver = answerFromAnyThread(
        rig.messengers.app(),
        engine::encodeMethodCall({"appendProgramVideoFrame",
                                  EncodableMap{{"rgba", filled(16 * 16, {255, 0, 0, 255})}, {"width", 16}, {"height", 16}}}));
    EXPECT_TRUE(std::holds_alternative<engine::MethodSuccess>(handedOver));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // A plain sleep poll instead of waitUntil, so the loop stays idle while the picture travels.
    while (recordedColours(record).size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(recordedColours(record), (std::vector<std::string>{"00000000", "ff0000ff"}));

    struct Refusal {
        engine::Bytes call;
        // Empty for "not implemented".
        std::string code;
    };
    // The raw bytes are expected to be refused as MALFORMED_CALL. currentState sent on this path
    // must be not implemented, so it is not served off the UI loop.
    const std::vector<Refusal> refusals{
        {{7, 200, 1}, "MALFORMED_CALL"},
        {engine::encodeMethodCall({"currentState", {}}), ""},
    };
    for (const Refusal& refusal : refusals) {
        const engine::MethodReply reply = answerFromAnyThread(rig.messengers.app(), refusal.call);
        if (refusal.code.empty()) {
            EXPECT_TRUE(std::holds_alternative<engine::MethodNotImplemented>(reply));
        } else {
            const auto* error = std::get_if<engine::MethodError>(&reply);
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->code, refusal.code);
        }
    }
}

// Probes on a throwaway thread so the test thread's own scheduling is not changed. Priority 1 with
// SCHED_FIFO is requested, and the result says whether the system allowed it.
bool grantsRealTime()
{
    bool granted = false;
    std::thread probe([&granted] {
        sched_param parameters{};
        parameters.sched_priority = 1;
        granted = pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters) == 0;
    });
    probe.join();
    return granted;
}

// The reply callback reads the policy of the thread it runs on, and that thread is expected to run
// under SCHED_FIFO.
TEST(BroadcastChannelHost, PicturesHandedOverFromAnotherThreadAreAnsweredFromARealTimeThread)
{
    // The sender's next picture waits for this answer; an ordinary thread gives it late on a loaded machine.
    if (!grantsRealTime())
        GTEST_SKIP() << "this system grants no real-time scheduling";
    HostRig rig;
    std::promise<int> answeredUnder;
    std::thread sender([&] {
        engine::anyThreadSide(rig.messengers.app())
            ->sendFromAnyThread(protocol::kBroadcastMethods,
                                engine::encodeMethodCall({"appendProgramVideoFrame",
                                                          EncodableMap{{"rgba", filled(16 * 16, {255, 0, 0, 255})},
                                                                       {"width", 16},
                                                                       {"height", 16}}}),
                                [&](const engine::Bytes&) {
                                    int policy = SCHED_OTHER;
                                    sched_param parameters{};
                                    pthread_getschedparam(pthread_self(), &policy, &parameters);
                                    answeredUnder.set_value(policy);
                                });
    });
    sender.join();
    std::future<int> policy = answeredUnder.get_future();
    // 10 s allows for a loaded machine before the missing answer counts as a failure.
    ASSERT_EQ(policy.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(policy.get(), SCHED_FIFO);
}

// Capture attempts are counted only once startScreenCapture, program video and a running session
// are all present. Here the first two alone give none.
TEST(BroadcastChannelHost, ScreenCaptureRunsOnlyWithProgramVideoAndASession)
{
    HostRig rig;
    const LoopbackPort server(LoopbackPort::Behaviour::accepts);
    const test::ScriptedEncoder encoder(rig.encoderFolder.path(), test::drainInputForever);
    rig.call("startScreenCapture");
    test::pumpEvents(200);
    rig.call("startProgramVideo", videoSize(64, 36, 50));
    test::pumpEvents(200);
    EXPECT_EQ(rig.host->screenCapturesTried(), 0u);

    rig.call("start", rig.startArgs("a", server.port()));
    // Program video at 50 fps over 2 s makes at least three attempts expected.
    ASSERT_TRUE(test::waitUntil([&] { return rig.host->screenCapturesTried() >= 3; }, 2000));

    rig.call("stopScreenCapture");
    // The short pump lets an attempt already under way finish before the count is taken.
    test::pumpEvents(50);
    const std::uint64_t afterStop = rig.host->screenCapturesTried();
    test::pumpEvents(200);
    EXPECT_EQ(rig.host->screenCapturesTried(), afterStop);

    // Restarted without program video: still no capture.
    rig.call("stopProgramVideo");
    rig.call("startScreenCapture");
    test::pumpEvents(200);
    EXPECT_EQ(rig.host->screenCapturesTried(), afterStop);
}

// Eight live sessions hold eight microphone users. Destroying the host must take under 3 s, stop
// every encoder, and release every tap and microphone user.
TEST(BroadcastChannelHost, ClosingWithEightLiveSessionsIsQuickAndLeavesNoEncoder)
{
    HostRig rig;
    const LoopbackPort server(LoopbackPort::Behaviour::accepts);
    const test::ScriptedEncoder encoder(rig.encoderFolder.path(), test::printOutputHeader + test::drainInputForever);
    const std::vector<std::string> ids = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (const std::string& id : ids)
        rig.call("start", rig.startArgs(id, server.port()));
    for (const std::string& id : ids)
        ASSERT_TRUE(rig.waitForState(id, "LIVE")) << id;
    EXPECT_EQ(encoder.starts().size(), ids.size());
    EXPECT_EQ(rig.engine.micUsers(), 8);

    const auto before = std::chrono::steady_clock::now();
    // The rig's destructor later resets an already empty pointer, which does nothing.
    rig.host.reset();
    EXPECT_LT(test::secondsSince(before), 3.0);
    EXPECT_FALSE(encoder.anyRunning());
    EXPECT_EQ(rig.engine.tapCount(), 0);
    EXPECT_EQ(rig.engine.micUsers(), 0);
}

}  // namespace
}  // namespace vlm

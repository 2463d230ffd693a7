/*
 * Tests the broadcast data models. StreamConfig is written to JSON with a fixed key order and read
 * back leniently: missing or null values get defaults, and wrong types fail. It also builds the
 * connect and RTMP display addresses. Reading a BroadcastChannel needs an id, a name and a config.
 * BroadcastVmState derives its summary states, counts and active-channel values from its channel
 * list and runtime map.
 */
#include "qstring_printer.h"

#include "models/broadcast_vm_state.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using Json = nlohmann::ordered_json;

TEST(StreamConfigTest, WritesEveryKeyInOrderWithTheCodecUpperCased)
{
    StreamConfig config;
    config.serverUrl = QStringLiteral(" rtmp://host/app ");
    config.audioCodec = AudioCodec::flac;
    config.streamGenre = QStringLiteral("Talk");
    // ordered_json keeps insertion order, so the key list below is the order toJson writes them
    // in. The server URL is stored untrimmed and the codec is written as the upper-case "FLAC".
    const Json json = config.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"serverUrl", "port", "streamKey", "password", "audioCodec", "bitrate",
                                              "sampleRate", "isStereo", "streamName", "streamDescription",
                                              "streamGenre"}));
    EXPECT_EQ(json["serverUrl"], " rtmp://host/app ");
    EXPECT_EQ(json["audioCodec"], "FLAC");
    EXPECT_EQ(json["sampleRate"], 48000);

    // Reading the written JSON gives back a config equal to the one written.
    const auto back = StreamConfig::fromJson(json);
    ASSERT_TRUE(back.value.has_value());
    EXPECT_EQ(*back.value, config);
}

TEST(StreamConfigTest, ReadsOddValuesLenientlyAndWrongTypesAsFailures)
{
    struct Case {
        const char* json;
        bool readable;
        int port;
        int bitrate;
        AudioCodec codec;
        bool isStereo;
    };
    // Missing keys and nulls give the defaults: port 1935, bitrate 128, aac and stereo. The codec
    // name matches in any letter case, and an unknown one such as "MP3" falls back to aac. Real
    // numbers are truncated toward zero, so 1935.9 gives 1935, 95.99 gives 95 and -3.5 gives -3. A
    // value of the wrong JSON type, or a root that is not an object, makes the read fail with an
    // error.
    const Case cases[] = {
        {R"({})", true, 1935, 128, AudioCodec::aac, true},
        {R"({"audioCodec":"fLaC","port":1935.9,"sampleRate":44100,"isStereo":null})", true, 1935, 128,
         AudioCodec::flac, true},
        {R"({"audioCodec":"MP3","bitrate":95.99,"port":null,"isStereo":false})", true, 1935, 95, AudioCodec::aac,
         false},
        {R"({"audioCodec":null,"serverUrl":null,"bitrate":-3.5})", true, 1935, -3, AudioCodec::aac, true},
        {R"({"port":"1935"})", false, 0, 0, AudioCodec::aac, true},
        {R"({"serverUrl":5})", false, 0, 0, AudioCodec::aac, true},
        {R"({"audioCodec":1})", false, 0, 0, AudioCodec::aac, true},
        {R"({"isStereo":"yes"})", false, 0, 0, AudioCodec::aac, true},
        {R"([1,2])", false, 0, 0, AudioCodec::aac, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.json);
        const auto read = StreamConfig::fromJson(Json::parse(testCase.json));
        ASSERT_EQ(read.value.has_value(), testCase.readable);
        if (!testCase.readable) {
            EXPECT_TRUE(read.error.has_value());
            continue;
        }
        EXPECT_EQ(read.value->port, testCase.port);
        EXPECT_EQ(read.value->bitrate, testCase.bitrate);
        EXPECT_EQ(read.value->audioCodec, testCase.codec);
        EXPECT_EQ(read.value->isStereo, testCase.isStereo);
        // The sample rate read is 48000 in every case, including the one whose JSON gives 44100.
        EXPECT_EQ(read.value->sampleRate, 48000);
    }
}

TEST(StreamConfigTest, BuildsDisplayAddresses)
{
    struct Case {
        const char* serverUrl;
        int port;
        const char* key;
        const char* connectUrl;
        const char* rtmpUrl;
    };
    const Case cases[] = {
        {"", 1935, "", "", ""},
        {" rtmp://host/app/ ", 1935, "abc", "rtmp://host/app", "rtmp://host/app/abc"},
        {" rtmp://host/app/ ", 1936, "abc", "rtmp://host:1936/app", "rtmp://host:1936/app/abc"},
        {"rtmp://host", 1936, "", "rtmp://host:1936", "rtmp://host:1936"},
        {"host/app", 1936, "k", "host/app", "host/app/k"},
        {"rtmp://host/a//", 1935, " k ", "rtmp://host/a", "rtmp://host/a/ k "},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.serverUrl);
        StreamConfig config;
        config.serverUrl = QString::fromUtf8(testCase.serverUrl);
        config.port = testCase.port;
        config.streamKey = QString::fromUtf8(testCase.key);
        EXPECT_EQ(config.connectUrl(), QString::fromUtf8(testCase.connectUrl));
        EXPECT_EQ(config.rtmpUrl(), QString::fromUtf8(testCase.rtmpUrl));
    }
}

TEST(BroadcastChannelTest, ReadsWithDefaultsAndRefusesMissingFields)
{
    // isEnabled is left out here and defaults to true.
    const auto enabled = BroadcastChannel::fromJson(Json::parse(R"({"id":"a","name":"Main","config":{}})"));
    ASSERT_TRUE(enabled.value.has_value());
    EXPECT_TRUE(enabled.value->isEnabled);

    // Each of these lacks a required field, has a field of the wrong type (including a bad port
    // inside config), or is not an object, so none yields a value.
    const char* unreadable[] = {
        R"({"id":"a","name":"Main"})",
        R"({"id":"a","config":{}})",
        R"({"id":7,"name":"Main","config":{}})",
        R"({"id":"a","name":"Main","config":[]})",
        R"({"id":"a","name":"Main","config":{"port":"x"}})",
        R"({"id":"a","name":"Main","config":{},"isEnabled":"no"})",
        R"("text")",
    };
    for (const char* json : unreadable) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(BroadcastChannel::fromJson(Json::parse(json)).value.has_value());
    }

    const BroadcastChannel made = BroadcastChannel::create(QStringLiteral("Two"));
    const auto back = BroadcastChannel::fromJson(made.toJson());
    ASSERT_TRUE(back.value.has_value());
    EXPECT_EQ(*back.value, made);
    // create makes a new id on each call, even for the same name.
    EXPECT_NE(made.id, BroadcastChannel::create(QStringLiteral("Two")).id);
}

// A runtime with default values except for its state.
ChannelRuntime runtimeIn(BroadcastState state)
{
    ChannelRuntime runtime;
    runtime.state = state;
    return runtime;
}

TEST(BroadcastVmStateTest, AggregatesOverEveryRuntimeEntry)
{
    using S = BroadcastState;
    struct Case {
        std::vector<S> states;
        S aggregate;
        // What the status card shows: channels that are all between attempts say so.
        S status;
        int liveCount;
        bool anyActive;
    };
    // From these rows: any live channel makes the aggregate live. Otherwise any connecting or
    // reconnecting channel makes it connecting. Otherwise error wins over idle, and an empty map
    // is idle. Only connecting, reconnecting and live count as active, and liveCount counts live
    // entries alone.
    const Case cases[] = {
        {{}, S::idle, S::idle, 0, false},
        {{S::error, S::reconnecting}, S::connecting, S::reconnecting, 0, true},
        {{S::reconnecting, S::connecting}, S::connecting, S::connecting, 0, true},
        {{S::error, S::idle}, S::error, S::error, 0, false},
        {{S::live, S::error}, S::live, S::live, 1, true},
        {{S::reconnecting, S::live}, S::live, S::live, 1, true},
        {{S::connecting, S::live, S::live}, S::live, S::live, 2, true},
    };
    for (const Case& testCase : cases) {
        BroadcastVmState state;
        int index = 0;
        for (S runtimeState : testCase.states)
            state.runtimes.set(QString::number(index++), runtimeIn(runtimeState));
        // After the loop, index equals the number of states, which labels a failing row.
        EXPECT_EQ(state.aggregateState(), testCase.aggregate) << index;
        EXPECT_EQ(state.statusState(), testCase.status) << index;
        EXPECT_EQ(state.liveCount(), testCase.liveCount) << index;
        EXPECT_EQ(state.anyLive(), testCase.liveCount > 0) << index;
        EXPECT_EQ(state.anyActive(), testCase.anyActive) << index;
    }
}

TEST(BroadcastVmStateTest, ActiveValuesFallBackToDefaults)
{
    BroadcastVmState state;
    EXPECT_EQ(state.activeChannel(), nullptr);
    // config() hands back a copy, so changing it leaves the state's own value at the default.
    StreamConfig detached = state.config();
    detached.serverUrl = QStringLiteral("rtmp://changed");
    EXPECT_EQ(state.config(), StreamConfig{});

    BroadcastChannel channel = BroadcastChannel::create(QStringLiteral("Main"));
    channel.config.port = 1940;
    state.channels.push_back(channel);
    // Setting the id makes activeChannel and config() follow the channel, port 1940 included.
    state.activeChannelId = channel.id;
    ASSERT_NE(state.activeChannel(), nullptr);
    EXPECT_EQ(state.config().port, 1940);
    // Never started: the default runtime.
    EXPECT_EQ(state.activeRuntime(), ChannelRuntime::defaultRuntime());
    EXPECT_EQ(state.statistics(), BroadcastStatistics{});

    ChannelRuntime live = runtimeIn(BroadcastState::live);
    live.statistics.bytesSent = 42;
    // Once a runtime is stored under the active id, activeRuntime and statistics read from it.
    state.runtimes.set(channel.id, live);
    EXPECT_EQ(state.activeRuntime().state, BroadcastState::live);
    EXPECT_EQ(state.statistics().bytesSent, 42);
}

}  // namespace
}  // namespace vlm::app

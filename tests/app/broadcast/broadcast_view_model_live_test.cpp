/*
 * Tests BroadcastViewModel on a scripted host. It covers how a channel's settings are judged and
 * turned into hints, what a start request carries, and how starting all channels runs one at a
 * time. It checks that removing or disabling a running channel stops it on the host first, and how
 * host events, logs and retry reasons reach the right channel's runtime. It ends with the provider
 * wiring that carries the saved auto-reconnect setting into the first start, and with how that
 * setting loads.
 */
#include "broadcast_test_support.h"

#include "viewmodels/settings_view_model.h"

namespace vlm::app {
namespace {

using engine::EncodableMap;
using engine::EncodableValue;
using engine::MethodError;
using test::finish;
using test::pumpEvents;
using test::waitUntil;

// The view model after load with no channels, so each test adds its own.
class BroadcastLiveTest : public BroadcastViewModelTest {
protected:
    void SetUp() override
    {
        // An empty list stored before the model is built means each test starts with no channels.
        store(BroadcastViewModel::kChannelsKey, Json::array());
        createAndSettle();
    }

    // Builds a state event. With a null channelId the id key is left out, so the view model
    // applies the event to the active channel.
    EncodableMap stateEvent(const char* channelId, const char* state)
    {
        EncodableMap event{{"type", "state"}, {"state", state}};
        if (channelId)
            event.set("channelId", channelId);
        return event;
    }

    // A channel that was never started reads as idle here, as the start-all test relies on.
    BroadcastState stateOf(const QString& channelId) const { return viewModel->state().runtimeOf(channelId).state; }
};

TEST_F(BroadcastLiveTest, RaisesTheHintThatTheSettingsCallFor)
{
    enum class Kind { none, serverAndKey, server, key, scheme };
    struct Case {
        const char* serverUrl;
        const char* streamKey;
        Kind kind;
        const char* schemeValue;
    };
    const Case cases[] = {
        {"", "", Kind::serverAndKey, ""},
        {"  ", "\n ", Kind::serverAndKey, ""},
        {" ", "key-1", Kind::server, ""},
        {"rtmp://host/app", "  ", Kind::key, ""},
        {" http://host/app ", "key-1", Kind::scheme, "http://host/app"},
        {"host/app", "key-1", Kind::scheme, "host/app"},
        {"Rtmp:/host", "key-1", Kind::scheme, "Rtmp:/host"},
        {" RTMPS://HOST/APP ", "key-1", Kind::none, ""},
        {"rtmp://host/app", "key-1", Kind::none, ""},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.serverUrl) + " | " + testCase.streamKey);
        // Each case adds its own channel, which becomes active, so the two setters act on it. The
        // channel is removed at the end of the case.
        const QString id = *viewModel->addChannel(QStringLiteral("C"));
        viewModel->setServerUrl(QString::fromUtf8(testCase.serverUrl));
        viewModel->setStreamKey(QString::fromUtf8(testCase.streamKey));
        // Clearing here means the hint checked after the start below can only come from that
        // start.
        viewModel->clearConfigHint();
        const ConfigHintPointer hint = viewModel->validateChannelConfig(id);
        switch (testCase.kind) {
        case Kind::none:
            EXPECT_EQ(hint, nullptr);
            break;
        case Kind::serverAndKey:
            EXPECT_EQ(hint, ServerAndKeyMissingHint::instance());
            break;
        case Kind::server:
            EXPECT_EQ(hint, ServerMissingHint::instance());
            break;
        case Kind::key:
            EXPECT_EQ(hint, KeyMissingHint::instance());
            break;
        case Kind::scheme: {
            const auto* scheme = dynamic_cast<const InvalidSchemeHint*>(hint.get());
            ASSERT_NE(scheme, nullptr);
            EXPECT_EQ(scheme->value, QString::fromUtf8(testCase.schemeValue));
            EXPECT_TRUE(scheme->message().endsWith(QStringLiteral("Current value:\n") + scheme->value));
            break;
        }
        }
        if (testCase.kind == Kind::none) {
            finish(viewModel->removeChannel(id));
            continue;
        }
        // A start with such settings raises the same hint and sends nothing.
        finish(viewModel->startChannel(id));
        pumpEvents(30);
        EXPECT_TRUE(host.calls().empty());
        ASSERT_TRUE(viewModel->state().hint);
        EXPECT_EQ(viewModel->state().hint->title(), hint->title());
        EXPECT_EQ(stateOf(id), BroadcastState::idle);
        finish(viewModel->removeChannel(id));
    }
    // An unknown id gets no hint.
    EXPECT_EQ(viewModel->validateChannelConfig(QStringLiteral("no such id")), nullptr);
}

TEST_F(BroadcastLiveTest, SharedHintsAreOneObjectAndSchemeHintsAreNew)
{
    const QString id = *viewModel->addChannel(QStringLiteral("C"));
    viewModel->setStreamKey(QStringLiteral("key-1"));
    // With the server missing, the shared hint is the same object on every call.
    EXPECT_EQ(viewModel->validateChannelConfig(id), viewModel->validateChannelConfig(id));
    viewModel->setServerUrl(QStringLiteral("srt://host"));
    // An unsupported scheme builds a new hint on each call; the two are alike in message only.
    const ConfigHintPointer first = viewModel->validateChannelConfig(id);
    const ConfigHintPointer second = viewModel->validateChannelConfig(id);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->message(), second->message());
}

TEST_F(BroadcastLiveTest, StartSendsTrimmedSettingsAndTheSavedReconnectFlag)
{
    // Set before the start so the request carries false, because the fixture's lambda reads the
    // flag at that time.
    autoReconnect = false;
    const QString id = *viewModel->addChannel(QStringLiteral("Studio"));
    viewModel->setServerUrl(QStringLiteral(" rtmp://127.0.0.1/live \n"));
    viewModel->setStreamKey(QStringLiteral(" key-123456\n"));
    viewModel->setAudioCodec(AudioCodec::flac);
    // Held replies let the test see the channel's state before the host answers.
    host.holdReplies(true);

    auto started = viewModel->startChannel(id);
    // Connecting is published before the request is answered.
    EXPECT_EQ(stateOf(id), BroadcastState::connecting);
    ASSERT_TRUE(waitForCalls(1));
    // The request holds the channel's id and name, the reconnect flag with maxReconnectAttempts 0,
    // and the trimmed server and key. It also holds the config defaults: port 1935, bitrate 128,
    // 48000 Hz, stereo, empty password and stream texts, and the codec as "FLAC".
    const EncodableValue expected = EncodableMap{{"channelId", EncodableValue(id.toStdString())},
                                                 {"channelName", "Studio"},
                                                 {"autoReconnect", false},
                                                 {"maxReconnectAttempts", std::int32_t{0}},
                                                 {"serverUrl", "rtmp://127.0.0.1/live"},
                                                 {"port", std::int32_t{1935}},
                                                 {"streamKey", "key-123456"},
                                                 {"password", ""},
                                                 {"audioCodec", "FLAC"},
                                                 {"bitrate", std::int32_t{128}},
                                                 {"sampleRate", std::int32_t{48000}},
                                                 {"isStereo", true},
                                                 {"streamName", ""},
                                                 {"streamDescription", ""},
                                                 {"streamGenre", ""}};
    EXPECT_EQ(host.calls()[0].method, "start");
    EXPECT_EQ(host.calls()[0].arguments, expected);
    EXPECT_TRUE(host.releaseNext());
    EXPECT_TRUE(finish(started).succeeded());
    // What was typed stays stored as typed.
    EXPECT_EQ(viewModel->state().config().streamKey, QStringLiteral(" key-123456\n"));

    // Already active: nothing is sent and no hint is raised.
    host.holdReplies(false);
    host.clearCalls();
    finish(viewModel->startChannel(id));
    pumpEvents(30);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_FALSE(viewModel->state().hint);
}

TEST_F(BroadcastLiveTest, StartAllGoesInOrderAndShowsTheFirstProblem)
{
    // A has no key, C is disabled below and D gets an http address, so only B and E can be
    // started.
    const QString noKey = addValidChannel(QStringLiteral("A"), QString());
    const QString valid = addValidChannel(QStringLiteral("B"));
    const QString disabled = addValidChannel(QStringLiteral("C"));
    const QString badScheme = addValidChannel(QStringLiteral("D"));
    // D is the active channel just added, so this address goes to it.
    viewModel->setServerUrl(QStringLiteral("http://x"));
    const QString alsoValid = addValidChannel(QStringLiteral("E"));
    finish(viewModel->setChannelEnabled(disabled, false));
    host.holdReplies(true);

    // Starts run in list order, each after the previous answer. The hint left is A's missing key,
    // the first problem met, not D's scheme hint. Skipped channels stay idle, and the two started
    // ones make the aggregate connecting.
    auto all = viewModel->startAllChannels();
    ASSERT_TRUE(waitForCalls(1));
    pumpEvents(50);
    // Each start waits for the previous answer.
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(*argument(0, "channelId"), EncodableValue(valid.toStdString()));
    EXPECT_TRUE(host.releaseNext());
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(*argument(1, "channelId"), EncodableValue(alsoValid.toStdString()));
    EXPECT_TRUE(host.releaseNext());
    EXPECT_TRUE(finish(all).succeeded());
    EXPECT_EQ(viewModel->state().hint, KeyMissingHint::instance());
    EXPECT_EQ(stateOf(noKey), BroadcastState::idle);
    EXPECT_EQ(stateOf(badScheme), BroadcastState::idle);
    EXPECT_EQ(stateOf(disabled), BroadcastState::idle);
    EXPECT_EQ(viewModel->state().aggregateState(), BroadcastState::connecting);
}

TEST_F(BroadcastLiveTest, StartAllWithoutAnEnabledChannelSaysSo)
{
    // With no channels at all, start-all raises the no-enabled-channel hint.
    finish(viewModel->startAllChannels());
    EXPECT_EQ(viewModel->state().hint, NoEnabledChannelHint::instance());
    viewModel->clearConfigHint();
    const QString id = addValidChannel(QStringLiteral("A"));
    // Disabling the only channel brings toggleBroadcast to the same hint, and nothing is sent.
    finish(viewModel->toggleChannelEnabled(id));
    finish(viewModel->toggleBroadcast());
    pumpEvents(30);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(viewModel->state().hint, NoEnabledChannelHint::instance());
}

TEST_F(BroadcastLiveTest, WithoutTheNativeStackAStartOnlyRaisesAHint)
{
    // A bridge built with false stands for a platform without the native stack. The model then
    // raises the unsupported-platform hint and creates no runtime.
    BroadcastBridge fallback(&host.appMessenger(), false);
    BroadcastViewModel model(fallback, preferences, []() { return true; });
    const QString id = model.addChannel(QStringLiteral("A")).value_or(QString());
    model.setServerUrl(QStringLiteral("rtmp://host/app"));
    model.setStreamKey(QStringLiteral("key-1"));
    finish(model.startChannel(id));
    EXPECT_EQ(model.state().hint, UnsupportedPlatformHint::instance());
    EXPECT_TRUE(model.state().runtimes.isEmpty());
}

TEST_F(BroadcastLiveTest, DeletingOrDisablingARunningChannelStopsItOnTheHostFirst)
{
    // Host state names paired with the state each must reach before the removal.
    const std::pair<const char*, BroadcastState> states[] = {{"CONNECTING", BroadcastState::connecting},
                                                             {"RECONNECTING", BroadcastState::reconnecting},
                                                             {"LIVE", BroadcastState::live}};
    for (const auto& [hostState, reached] : states) {
        SCOPED_TRACE(hostState);
        const QString id = addValidChannel(QStringLiteral("A"));
        finish(viewModel->startChannel(id));
        sendEvent(stateEvent(id.toUtf8().constData(), hostState));
        ASSERT_TRUE(waitUntil([&]() { return stateOf(id) == reached; }));
        host.clearCalls();

        // Removal sends exactly one stop for that channel, and only then drops both the channel
        // and its runtime.
        finish(viewModel->removeChannel(id));
        ASSERT_EQ(methods(), std::vector<std::string>{"stop"});
        EXPECT_EQ(*argument(0, "channelId"), EncodableValue(id.toStdString()));
        EXPECT_EQ(viewModel->state().findChannel(id), nullptr);
        EXPECT_EQ(viewModel->state().runtimes.find(id), nullptr);
        host.clearCalls();
    }

    const QString id = addValidChannel(QStringLiteral("B"));
    const QString other = addValidChannel(QStringLiteral("C"));
    finish(viewModel->startChannel(id));
    host.clearCalls();
    // Disabling sends the stop but keeps the channel, now disabled and still active. The other
    // channel is untouched.
    finish(viewModel->setChannelEnabled(id, false));
    EXPECT_EQ(methods(), std::vector<std::string>{"stop"});
    EXPECT_FALSE(viewModel->state().findChannel(id)->isEnabled);
    EXPECT_EQ(viewModel->state().activeChannelId, id);
    EXPECT_EQ(stateOf(other), BroadcastState::idle);
}

TEST_F(BroadcastLiveTest, AFailedStopKeepsTheChannel)
{
    const QString id = addValidChannel(QStringLiteral("A"));
    finish(viewModel->startChannel(id));
    // With the stop refused, the removal fails, the channel stays, and its runtime still reads
    // connecting.
    host.queueReply("stop", MethodError{"GONE", "host went away", {}});
    EXPECT_FALSE(finish(viewModel->removeChannel(id)).succeeded());
    EXPECT_NE(viewModel->state().findChannel(id), nullptr);
    EXPECT_EQ(stateOf(id), BroadcastState::connecting);
}

TEST_F(BroadcastLiveTest, AFailedStartCallLeavesTheChannelInErrorAndEndsStartAll)
{
    const QString first = addValidChannel(QStringLiteral("A"));
    const QString second = addValidChannel(QStringLiteral("B"));
    // The first start fails, so that channel goes to error with the host's message as lastError.
    // Start-all then ends with a failure, and B's start is never sent.
    host.queueReply("start", MethodError{"GONE", "host went away", {}});
    EXPECT_FALSE(finish(viewModel->startAllChannels()).succeeded());
    EXPECT_EQ(methods(), std::vector<std::string>{"start"});
    EXPECT_EQ(stateOf(first), BroadcastState::error);
    EXPECT_EQ(viewModel->state().runtimeOf(first).lastError, QStringLiteral("host went away"));
    EXPECT_EQ(stateOf(second), BroadcastState::idle);
}

TEST_F(BroadcastLiveTest, HostEventsUpdateTheRightChannel)
{
    const QString first = addValidChannel(QStringLiteral("A"));
    const QString second = addValidChannel(QStringLiteral("B"));
    viewModel->setActiveChannel(first);
    const std::string secondId = second.toStdString();

    // The second stats event replaces uptime (2500 ms reads as 2.5 s) and bitrate. Its bytesSent
    // of 0 leaves the earlier 4096 in place, and its missing droppedFrames reads as 0.
    sendEvent(stateEvent(secondId.c_str(), "LIVE"));
    sendEvent(EncodableMap{{"type", "stats"}, {"channelId", EncodableValue(secondId)}, {"uptimeMs", std::int32_t{1500}},
                           {"bytesSent", std::int32_t{4096}}, {"bitrateKbps", std::int32_t{96}},
                           {"droppedFrames", std::int32_t{2}}});
    sendEvent(EncodableMap{{"type", "stats"}, {"channelId", EncodableValue(secondId)}, {"uptimeMs", std::int32_t{2500}},
                           {"bytesSent", std::int32_t{0}}, {"bitrateKbps", std::int32_t{80}}});
    // Without a channel id an event belongs to the active channel.
    sendEvent(stateEvent(nullptr, "RECONNECTING"));
    // An error without a channel id also goes to the active channel. With the code "unreachable"
    // it sets lastError but raises no hint.
    sendEvent(EncodableMap{{"type", "error"}, {"message", "link lost"}, {"code", "unreachable"}});
    // Waiting on the last event's effect relies on events being handled in the order sent.
    ASSERT_TRUE(waitUntil([&]() { return viewModel->state().runtimeOf(first).lastError.has_value(); }));

    const ChannelRuntime live = viewModel->state().runtimeOf(second);
    EXPECT_EQ(live.state, BroadcastState::live);
    EXPECT_DOUBLE_EQ(live.statistics.uptimeSeconds, 2.5);
    EXPECT_EQ(live.statistics.bytesSent, 4096);
    EXPECT_EQ(live.statistics.bitrateKbps, 80);
    EXPECT_EQ(live.statistics.droppedFrames, 0);
    const ChannelRuntime reconnecting = viewModel->state().runtimeOf(first);
    EXPECT_EQ(reconnecting.state, BroadcastState::reconnecting);
    EXPECT_EQ(reconnecting.lastError, QStringLiteral("link lost"));
    EXPECT_FALSE(viewModel->state().hint);

    // Reconnecting keeps the error, live clears it.
    sendEvent(stateEvent(nullptr, "LIVE"));
    ASSERT_TRUE(waitUntil([&]() { return stateOf(first) == BroadcastState::live; }));
    EXPECT_FALSE(viewModel->state().runtimeOf(first).lastError.has_value());
    // Both channels now count as live.
    EXPECT_EQ(viewModel->state().liveCount(), 2);
}

TEST_F(BroadcastLiveTest, ARejectedStreamRaisesTheHintThatOutlivesTheDisconnect)
{
    const QString id = addValidChannel(QStringLiteral("A"));
    finish(viewModel->startChannel(id));
    const std::string channelId = id.toStdString();
    // The code "rejected" puts the channel in error and raises the shared rejected hint.
    sendEvent(EncodableMap{{"type", "error"}, {"channelId", EncodableValue(channelId)},
                           {"message", "server dropped the stream"}, {"code", "rejected"}});
    ASSERT_TRUE(waitUntil([&]() { return stateOf(id) == BroadcastState::error; }));
    EXPECT_EQ(viewModel->state().hint, ConnectionRejectedHint::instance());
    EXPECT_EQ(viewModel->state().hint->title(), QStringLiteral("Cannot connect"));

    // A later disconnect moves the channel to idle while keeping lastError and the hint.
    sendEvent(stateEvent(channelId.c_str(), "DISCONNECTED"));
    ASSERT_TRUE(waitUntil([&]() { return stateOf(id) == BroadcastState::idle; }));
    EXPECT_EQ(viewModel->state().runtimeOf(id).lastError, QStringLiteral("server dropped the stream"));
    EXPECT_EQ(viewModel->state().hint, ConnectionRejectedHint::instance());
}

TEST_F(BroadcastLiveTest, ClosingASnackBarClearsOnlyTheHintItShowed)
{
    const QString id = *viewModel->addChannel(QStringLiteral("A"));
    finish(viewModel->startChannel(id));
    // A start with neither server nor key raises the combined hint; adding the server then gives
    // the key hint.
    const ConfigHintPointer shown = viewModel->state().hint;
    ASSERT_EQ(shown, ServerAndKeyMissingHint::instance());
    viewModel->setServerUrl(QStringLiteral("rtmp://host/app"));
    finish(viewModel->startChannel(id));
    ASSERT_EQ(viewModel->state().hint, KeyMissingHint::instance());

    // The first snack bar closing late must not hide the newer hint.
    viewModel->hintSnackBarClosed(shown);
    EXPECT_EQ(viewModel->state().hint, KeyMissingHint::instance());
    viewModel->hintSnackBarClosed(KeyMissingHint::instance());
    EXPECT_FALSE(viewModel->state().hint);
    // The same hint raised again is there to be shown again.
    finish(viewModel->startChannel(id));
    EXPECT_EQ(viewModel->state().hint, KeyMissingHint::instance());
}

TEST_F(BroadcastLiveTest, RetryReasonIsTheNewestWarningOrErrorOfTheChannelWhileItTries)
{
    const QString trying = addValidChannel(QStringLiteral("A"));
    const QString other = addValidChannel(QStringLiteral("B"));
    const std::string tryingId = trying.toStdString();
    // Sends one log event for a channel, with a fixed timestamp.
    const auto log = [&](const std::string& channelId, const char* severity, const char* message) {
        sendEvent(EncodableMap{{"type", "log"}, {"channelId", EncodableValue(channelId)}, {"timestampMs", std::int64_t{1}},
                               {"severity", severity}, {"message", message}});
    };
    std::size_t logCount = 0;
    // Sends one log, waits until the log list holds every log sent so far, and then reads the
    // trying channel's retry reason. Each check therefore sees its own event handled.
    const auto reasonAfter = [&](const std::function<void()>& send) {
        send();
        ++logCount;
        EXPECT_TRUE(waitUntil([&]() { return viewModel->state().logs.size() == logCount; }));
        return viewModel->state().runtimeOf(trying).retryReason;
    };
    const std::optional<QString> none;

    // Idle: nothing is being tried.
    EXPECT_EQ(reasonAfter([&] { log(tryingId, "WARNING", "Server unreachable: h"); }), none);
    // While the channel is connecting, a warning for it becomes the reason.
    finish(viewModel->startChannel(trying));
    EXPECT_EQ(reasonAfter([&] { log(tryingId, "WARNING", "Server unreachable: h"); }), QStringLiteral("Server unreachable: h"));
    // Not waited on, because the next log is handled after it, so the steps below run while
    // reconnecting.
    sendEvent(stateEvent(tryingId.c_str(), "RECONNECTING"));
    struct Step {
        std::string channelId;
        const char* severity;
        const char* message;
        std::optional<QString> reason;
    };
    // An INFO line leaves the reason as it is, and an ERROR replaces it. The "Reconnecting…"
    // warning keeps the previous reason, and an error from another channel changes nothing. A
    // later warning from this channel replaces the reason.
    const Step steps[] = {
        {tryingId, "INFO", "Output #0, flv", QStringLiteral("Server unreachable: h")},
        {tryingId, "ERROR", "Connection refused", QStringLiteral("Connection refused")},
        {tryingId, "WARNING", "Reconnecting…", QStringLiteral("Connection refused")},
        {other.toStdString(), "ERROR", "Broken pipe", QStringLiteral("Connection refused")},
        {tryingId, "WARNING", "ffmpeg exited with code 1", QStringLiteral("ffmpeg exited with code 1")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.message);
        EXPECT_EQ(reasonAfter([&] { log(step.channelId, step.severity, step.message); }), step.reason);
    }
    // Going live clears the reason, and an error line after that sets none.
    sendEvent(stateEvent(tryingId.c_str(), "LIVE"));
    ASSERT_TRUE(waitUntil([&]() { return stateOf(trying) == BroadcastState::live; }));
    EXPECT_EQ(viewModel->state().runtimeOf(trying).retryReason, none);
    EXPECT_EQ(reasonAfter([&] { log(tryingId, "ERROR", "late line"); }), none);
}

TEST_F(BroadcastLiveTest, TheLogKeepsTheNewestHundred)
{
    // 105 lines in all: even ones are WARNING, and odd ones carry no severity.
    for (int index = 1; index <= 105; ++index) {
        EncodableMap log{{"type", "log"}, {"timestampMs", std::int64_t{1700000000000} + index},
                         {"message", EncodableValue("line " + std::to_string(index))}};
        if (index % 2 == 0)
            log.set("severity", "WARNING");
        sendEvent(std::move(log));
    }
    ASSERT_TRUE(waitUntil([&]() {
        return !viewModel->state().logs.empty() && viewModel->state().logs.back().message == QStringLiteral("line 105");
    }));
    const auto& logs = viewModel->state().logs;
    ASSERT_EQ(logs.size(), 100u);
    EXPECT_EQ(logs.front().message, QStringLiteral("line 6"));
    EXPECT_EQ(logs.front().severity, QStringLiteral("WARNING"));
    EXPECT_EQ(logs.back().severity, QStringLiteral("INFO"));
    EXPECT_EQ(logs.back().timestampMs, 1700000000105);
    viewModel->clearLogs();
    EXPECT_TRUE(viewModel->state().logs.empty());
}

TEST_F(BroadcastLiveTest, EventsForRemovedChannelsCountAndAreStopped)
{
    // No channel and no active one: a state event without an id is dropped.
    sendEvent(stateEvent(nullptr, "LIVE"));
    // An event for an unknown id still creates a runtime entry, and being reconnecting, that entry
    // counts as active.
    sendEvent(stateEvent("gone-channel", "RECONNECTING"));
    ASSERT_TRUE(waitUntil([&]() { return viewModel->state().runtimes.find(QStringLiteral("gone-channel")); }));
    EXPECT_EQ(viewModel->state().runtimes.entries().size(), 1u);
    EXPECT_TRUE(viewModel->state().anyActive());

    // With something active, toggleBroadcast stops it, sending the stop for that id even though no
    // channel has it.
    finish(viewModel->toggleBroadcast());
    ASSERT_EQ(methods(), std::vector<std::string>{"stop"});
    EXPECT_EQ(*argument(0, "channelId"), EncodableValue("gone-channel"));
    EXPECT_FALSE(viewModel->state().anyActive());
}

TEST_F(BroadcastLiveTest, EnablingLiveStartsTheChannel)
{
    const QString id = addValidChannel(QStringLiteral("A"));
    const QString other = addValidChannel(QStringLiteral("B"));
    finish(viewModel->setChannelEnabled(id, false));
    viewModel->setActiveChannel(other);
    host.clearCalls();

    // Enabling live turns the channel on, makes it active and starts it. Toggling again stops it,
    // disables it and returns it to idle.
    finish(viewModel->toggleChannelEnabledLive(id));
    EXPECT_TRUE(viewModel->state().findChannel(id)->isEnabled);
    EXPECT_EQ(viewModel->state().activeChannelId, id);
    EXPECT_EQ(methods(), std::vector<std::string>{"start"});

    finish(viewModel->toggleChannelEnabledLive(id));
    EXPECT_EQ(methods(), (std::vector<std::string>{"start", "stop"}));
    EXPECT_FALSE(viewModel->state().findChannel(id)->isEnabled);
    EXPECT_EQ(stateOf(id), BroadcastState::idle);
}

TEST(BroadcastProvidersTest, TheFirstStartOfARunSendsTheSavedReconnectSetting)
{
    test::FakeHost host;
    BroadcastBridge bridge(&host.appMessenger(), true);
    ProviderContainer providers;
    // Preferences are supplied with auto-reconnect off and one saved usable channel, so loading
    // finds both.
    providers.provide<Preferences>([](ProviderContainer&) {
        auto preferences = std::make_unique<MemoryPreferences>();
        preferences->setBool(SettingsViewModel::kAutoReconnectKey, false);
        preferences->setString(BroadcastViewModel::kChannelsKey,
                               QStringLiteral(R"([{"id":"ch","name":"A","config":{"serverUrl":"rtmp://h/app",)"
                                              R"("streamKey":"key-1"}}])"));
        return preferences;
    });
    SettingsViewModel::provide(providers);
    BroadcastViewModel::provide(providers, bridge);

    // Reading the model creates it and starts its load, whose six sound settings are awaited and
    // then cleared.
    BroadcastViewModel& model = providers.read<BroadcastViewModel>();
    ASSERT_TRUE(waitUntil([&]() { return host.calls().size() >= 6; }));
    host.clearCalls();
    finish(model.startChannel(QStringLiteral("ch")));
    ASSERT_EQ(host.methodNames(), std::vector<std::string>{"start"});
    const auto* arguments = host.calls()[0].arguments.get<EncodableMap>();
    ASSERT_NE(arguments, nullptr);
    // The start carries the saved false rather than the default of true.
    EXPECT_EQ(*arguments->find("autoReconnect"), EncodableValue(false));

}

TEST(SettingsViewModelTest, LoadsTheReconnectSetting)
{
    struct Case {
        std::optional<bool> saved;
        bool expected;
    };
    // No saved value loads as true, and a saved value loads as saved.
    for (const Case testCase : {Case{std::nullopt, true}, Case{false, false}, Case{true, true}}) {
        MemoryPreferences preferences;
        if (testCase.saved)
            preferences.setBool(SettingsViewModel::kAutoReconnectKey, *testCase.saved);
        SettingsViewModel model(preferences);
        EXPECT_EQ(model.state().autoReconnect, testCase.expected);
    }
}

}  // namespace
}  // namespace vlm::app

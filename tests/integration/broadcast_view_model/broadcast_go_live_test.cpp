/*
 * Integration tests that drive BroadcastViewModel against local RTMP test servers and a silent TCP
 * server, using the real hosts in this process. GoLiveRig writes the channel list and an optional
 * reconnect flag into in-memory preferences and provides the settings and broadcast view models.
 * It then starts the hosts and reads the model. On teardown it stops all channels before disposing
 * the providers and stopping the hosts. Each test starts channels through the model and then waits
 * on several things: the channel runtimes in the model's state, the start and stop calls recorded
 * by the hosts' messenger, the encoder child processes of this process, and the servers'
 * recordings. SilentServer holds connections open without replying, which keeps a channel in
 * connecting.
 */
#include "integration/broadcast/encoder_children.h"
#include "models/config_hint.h"
#include "platform/broadcast_bridge.h"
#include "platform/memory_preferences.h"
#include "support/in_process_hosts.h"
#include "support/rtmp_server.h"
#include "support/wait_until.h"
#include "util/provider_container.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/settings_view_model.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <set>
#include <optional>
#include <vector>

namespace vlm::app {
namespace {

using test::finish;
using test::waitUntil;

// One saved channel, written into the preferences' channel list by GoLiveRig. A channel with
// isEnabled false stays in the list, but the first test expects it never to be started.
struct ChannelSetup {
    std::string id;
    std::string serverUrl;
    std::string streamKey;
    bool isEnabled = true;
};

// A TCP server that takes connections and never answers: an encoder publishing to it stays
// in its handshake, so its channel stays connecting.
class SilentServer {
public:
    // Listens on a port the system picks on localhost. Nothing ever reads from or writes to the
    // accepted sockets, so whatever a peer sends stays buffered, and bytesAvailable is how
    // noteHeard tells that the peer spoke.
    SilentServer()
    {
        _server.listen(QHostAddress::LocalHost);
        QObject::connect(&_server, &QTcpServer::newConnection, [this]() {
            // The loop takes every queued connection, not just one per signal, so no pending
            // connection is left unaccepted.
            while (QTcpSocket* socket = _server.nextPendingConnection())
                _sockets.push_back(socket);
        });
    }

    bool isListening() const { return _server.isListening(); }
    // Ends in "/live" so that withApplication can swap the application name; the port is the one
    // the listen call got.
    std::string serverUrl() const { return "rtmp://127.0.0.1:" + std::to_string(_server.serverPort()) + "/live"; }

    // Connections over which the peer has sent something and that are still open.
    int talkingConnections()
    {
        // Runs noteHeard first, so a peer that has sent bytes since the last poll is counted.
        noteHeard();
        // Counts only heard sockets that are still connected. A socket whose peer closed stays in
        // _heard but drops out of this count, which is how the deletion test sees the encoder go
        // away.
        return static_cast<int>(std::count_if(_heard.begin(), _heard.end(), [](const QTcpSocket* socket) {
            return socket->state() == QAbstractSocket::ConnectedState;
        }));
    }

    // Connections over which the peer has ever sent something.
    int heardConnections()
    {
        noteHeard();
        return static_cast<int>(_heard.size());
    }

private:
    // Adds every socket that has unread bytes to _heard. Because _heard is a set, polling again
    // never counts a socket twice.
    void noteHeard()
    {
        for (QTcpSocket* socket : _sockets) {
            if (socket->bytesAvailable() > 0)
                _heard.insert(socket);
        }
    }

    QTcpServer _server;
    // Raw pointers to the accepted sockets; Qt makes them children of _server, so they are
    // destroyed along with it.
    std::vector<QTcpSocket*> _sockets;
    // Only ever grows. Comparing its size before and after a wait reveals any new connection that
    // spoke in between.
    std::set<QTcpSocket*> _heard;
};

// BroadcastViewModel made as the application makes it (through the providers, with the
// settings view model behind its reconnect flag) on the real hosts in this process.
class GoLiveRig {
public:
    // Builds the rig for the given channels. savedAutoReconnect is written to preferences only
    // when it is set; nullopt leaves the reconnect key absent.
    GoLiveRig(const std::vector<ChannelSetup>& channels, std::optional<bool> savedAutoReconnect)
    {
        // Serialises the channels as the saved JSON list with id, a name built from the id,
        // isEnabled, and a config holding serverUrl and streamKey exactly as given. The padded
        // values of the first test therefore reach the model untrimmed.
        nlohmann::json list = nlohmann::json::array();
        for (const ChannelSetup& channel : channels) {
            list.push_back({{"id", channel.id},
                            {"name", "Channel " + channel.id},
                            {"isEnabled", channel.isEnabled},
                            {"config", {{"serverUrl", channel.serverUrl}, {"streamKey", channel.streamKey}}}});
        }
        const QString saved = QString::fromStdString(list.dump());
        // The factory captures the serialised list and the flag by value, so it does not depend on
        // the constructor's locals when the container calls it later.
        providers.provide<Preferences>([saved, savedAutoReconnect](ProviderContainer&) {
            auto preferences = std::make_unique<MemoryPreferences>();
            preferences->setString(BroadcastViewModel::kChannelsKey, saved);
            if (savedAutoReconnect)
                preferences->setBool(SettingsViewModel::kAutoReconnectKey, *savedAutoReconnect);
            return preferences;
        });
        // The model is first read only after hosts.start(), so it is built while the hosts are
        // already running.
        SettingsViewModel::provide(providers);
        BroadcastViewModel::provide(providers, bridge);
        hosts.start();
        model = &providers.read<BroadcastViewModel>();
    }

    ~GoLiveRig()
    {
        // Stops every channel and waits up to 15 s while the model and hosts still exist, and only
        // then disposes the providers and stops the hosts. The result of the wait is not checked,
        // so teardown continues after a timeout.
        QCoro::Task<CallOutcome> stopping = model->stopAllChannels();
        waitUntil([&stopping]() { return stopping.isReady(); }, 15000);
        providers.dispose();
        hosts.stop();
    }

    // bridge holds the address of the hosts' app messenger and model points at an instance held by
    // providers, so a copy would refer to the original's members.
    GoLiveRig(const GoLiveRig&) = delete;
    GoLiveRig& operator=(const GoLiveRig&) = delete;

    // Looks the channel up by id in the model's state on every call, so waits that poll it always
    // see the latest state.
    const ChannelRuntime& runtime(const std::string& id) const
    {
        return model->state().runtimeOf(QString::fromStdString(id));
    }

    bool isLive(const std::string& id) const { return runtime(id).state == BroadcastState::live; }

    // The channel ids of the start requests the host received, with their reconnect flags.
    std::vector<std::pair<std::string, bool>> startRequests() const
    {
        std::vector<std::pair<std::string, bool>> requests;
        // Decodes each "start" call recorded on the bridge's method channel. A missing map or
        // channelId gives "<no id>", and a missing autoReconnect counts as true.
        for (const test::SentCall& call : hosts.messenger.callsOf(BroadcastBridge::kMethodChannel, "start")) {
            const auto* arguments = call.arguments.get<engine::EncodableMap>();
            const engine::EncodableValue* id = arguments ? arguments->find("channelId") : nullptr;
            const engine::EncodableValue* flag = arguments ? arguments->find("autoReconnect") : nullptr;
            const std::string* idText = id ? id->get<std::string>() : nullptr;
            const bool* flagValue = flag ? flag->get<bool>() : nullptr;
            requests.emplace_back(idText ? *idText : "<no id>", flagValue ? *flagValue : true);
        }
        return requests;
    }

    test::InProcessHosts hosts;
    // Declared after hosts, so hosts is built before the bridge takes its messenger's address and
    // is destroyed after the bridge.
    BroadcastBridge bridge{&hosts.appMessenger(), true};
    ProviderContainer providers;
    // Set from providers.read in the constructor; the destructor uses it before
    // providers.dispose().
    BroadcastViewModel* model = nullptr;
};

std::string withApplication(std::string serverUrl, const std::string& application)
{
    serverUrl.replace(serverUrl.rfind("/live"), 5, "/" + application);
    return serverUrl;
}

TEST(BroadcastGoLive, EnabledChannelsGoLiveTogetherABadOneFailsAloneAndStopAllEndsThem)
{
    test::RtmpServer first;
    test::RtmpServer second;
    ASSERT_TRUE(first.isRunning()) << first.error().toStdString();
    ASSERT_TRUE(second.isRunning()) << second.error().toStdString();
    // The four channels cover four cases. alpha is plain. bravo has spaces around its URL and key,
    // yet its recording is later found under the bare key. charlie targets an application the test
    // expects the server to refuse. delta is disabled. The saved reconnect flag is off.
    GoLiveRig rig({{"alpha", first.serverUrl(), "alphaKEY1111"},
                   {"bravo", "  " + second.serverUrl() + " ", " bravoKEY2222 "},
                   {"charlie", withApplication(first.serverUrl(), "nosuchapp"), "charlieKEY3333"},
                   {"delta", second.serverUrl(), "deltaKEY4444", false}},
                  false);

    // The start call succeeding is checked on its own here; whether the channels actually go live
    // is awaited further down.
    const CallOutcome started = finish(rig.model->startAllChannels(), 15000);
    EXPECT_TRUE(started.succeeded());
    // The disabled channel is never started, and the very first start already carries the saved "off".
    const std::vector<std::pair<std::string, bool>> expected{{"alpha", false}, {"bravo", false}, {"charlie", false}};
    EXPECT_EQ(rig.startRequests(), expected);

    ASSERT_TRUE(waitUntil([&]() { return rig.isLive("alpha") && rig.isLive("bravo"); }, 20000))
        << "alpha " << static_cast<int>(rig.runtime("alpha").state) << ", bravo "
        << static_cast<int>(rig.runtime("bravo").state);
    // charlie counts as failed once it has a lastError and is no longer active; both must hold at
    // the same time.
    ASSERT_TRUE(waitUntil(
        [&]() { return rig.runtime("charlie").lastError.has_value() && !rig.runtime("charlie").isActive(); }, 20000))
        << "charlie state " << static_cast<int>(rig.runtime("charlie").state);

    // The failed channel takes nobody with it.
    test::pumpEvents(2500);
    // After 2.5 s more of events, the good channels are still live. delta's runtime equals the
    // default, meaning nothing ever touched it.
    EXPECT_TRUE(rig.isLive("alpha"));
    EXPECT_TRUE(rig.isLive("bravo"));
    EXPECT_FALSE(rig.runtime("charlie").isActive());
    EXPECT_EQ(rig.runtime("delta"), ChannelRuntime::defaultRuntime());
    // A positive byte count shows that media actually flowed, not just that the state reads live.
    EXPECT_GT(rig.runtime("alpha").statistics.bytesSent, 0);
    EXPECT_GT(rig.runtime("bravo").statistics.bytesSent, 0);
    // Exactly two encoder children of this process remain, one each for alpha and bravo; the
    // failed and disabled channels have none.
    EXPECT_EQ(test::encoderChildren(::getpid()).size(), 2u);

    // The stop must succeed and leave no channel active both at once and after 1.5 s of late
    // events.
    const CallOutcome stopped = finish(rig.model->stopAllChannels(), 20000);
    EXPECT_TRUE(stopped.succeeded());
    EXPECT_FALSE(rig.model->state().anyActive());
    // Late events of the closing sessions must not bring anything back to life.
    test::pumpEvents(1500);
    EXPECT_FALSE(rig.model->state().anyActive());
    // Encoder processes may exit after the stop call returns, so this waits up to 10 s for them to
    // be gone.
    EXPECT_TRUE(waitUntil([]() { return test::encoderChildren(::getpid()).empty(); }, 10000))
        << "an encoder is left running";

    // Recordings are named by stream key. bravo's file under the trimmed key shows that the
    // padding was stripped before publishing. charlie and delta produce no file.
    EXPECT_TRUE(waitUntil([&]() { return QFileInfo(first.recordingPath("alphaKEY1111")).size() > 0; }, 5000));
    EXPECT_TRUE(waitUntil([&]() { return QFileInfo(second.recordingPath("bravoKEY2222")).size() > 0; }, 5000));
    EXPECT_FALSE(QFileInfo::exists(first.recordingPath("charlieKEY3333")));
    EXPECT_FALSE(QFileInfo::exists(second.recordingPath("deltaKEY4444")));
}

TEST(BroadcastGoLive, TheSavedReconnectSettingRulesTheFirstStartOfARun)
{
    // saved is the reconnect flag written to preferences, or none. sent is the autoReconnect value
    // the start request must carry. settles is the state the channel must reach. keepsAnError is
    // whether lastError is set at that point.
    struct Case {
        std::optional<bool> saved;
        bool sent;
        BroadcastState settles;
        bool keepsAnError;
    };
    test::RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // Every attempt against this URL fails, so only the reconnect flag decides what follows the
    // first failure.
    const std::string wrongApplication = withApplication(server.serverUrl(), "nosuchapp");

    // Nothing saved means on: the host keeps trying. Saved off: the session ends after one try.
    for (const Case& testCase : {Case{std::nullopt, true, BroadcastState::reconnecting, false},
                                 Case{false, false, BroadcastState::idle, true}}) {
        // Labels any failure with the flag the case expects to be sent.
        SCOPED_TRACE(testCase.sent);
        // A fresh rig per case, with its own preferences and hosts, so the first case leaves
        // nothing behind for the second.
        GoLiveRig rig({{"only", wrongApplication, "onlyKEY5555"}}, testCase.saved);
        finish(rig.model->startChannel(QStringLiteral("only")), 10000);
        // Checked right after the start: exactly one request has been recorded, and it carries the
        // expected flag.
        ASSERT_EQ(rig.startRequests(), (std::vector<std::pair<std::string, bool>>{{"only", testCase.sent}}));
        // State and error presence must match together. With nothing saved, the channel reaches
        // reconnecting without a kept error; with "off" saved, it reaches idle with the error
        // kept.
        EXPECT_TRUE(waitUntil(
            [&]() {
                return rig.runtime("only").state == testCase.settles
                    && rig.runtime("only").lastError.has_value() == testCase.keepsAnError;
            },
            20000))
            << "state " << static_cast<int>(rig.runtime("only").state);
    }
}

TEST(BroadcastGoLive, DeletingAConnectingChannelEndsItsEncoder)
{
    SilentServer silent;
    ASSERT_TRUE(silent.isListening());
    // Nothing is saved, so reconnect is on; the later check that no new connection speaks
    // therefore also covers retries.
    GoLiveRig rig({{"stuck", silent.serverUrl(), "stuckKEY6666"}}, std::nullopt);

    finish(rig.model->startChannel(QStringLiteral("stuck")), 10000);
    // A talking connection means an encoder connected and sent its handshake bytes.
    ASSERT_TRUE(waitUntil([&]() { return silent.talkingConnections() > 0; }, 15000)) << "no encoder reached the server";
    // The server never answers, so the channel has not moved past connecting.
    ASSERT_EQ(rig.runtime("stuck").state, BroadcastState::connecting);
    ASSERT_FALSE(test::encoderChildren(::getpid()).empty());

    // Removing the channel must drop it from the state and send exactly one stop to the host.
    const CallOutcome removed = finish(rig.model->removeChannel(QStringLiteral("stuck")), 15000);
    EXPECT_TRUE(removed.succeeded());
    EXPECT_EQ(rig.model->state().findChannel(QStringLiteral("stuck")), nullptr);
    EXPECT_EQ(rig.hosts.messenger.callsOf(BroadcastBridge::kMethodChannel, "stop").size(), 1u);
    // The encoder's socket closing shows up as no heard connection still being connected.
    EXPECT_TRUE(waitUntil([&]() { return silent.talkingConnections() == 0; }, 10000)) << "the server still hears it";
    EXPECT_TRUE(waitUntil([]() { return test::encoderChildren(::getpid()).empty(); }, 10000))
        << "an encoder is left running";
    // Nothing retries out of sight.
    const int heard = silent.heardConnections();
    test::pumpEvents(3000);
    EXPECT_EQ(silent.heardConnections(), heard);
    EXPECT_FALSE(rig.model->state().anyActive());
}

// The server takes the stream and drops it two seconds in, at every attempt, as a service does
// with a key it does not know.
TEST(BroadcastGoLive, AStreamDroppedRightAfterGoingLiveAtEachAttemptRaisesTheRejectedHint)
{
    // The server is given a key other than the channel's droppedKEY7777, which is what the test
    // relies on to get the stream dropped.
    test::RtmpServer server(QStringLiteral("otherKEY1234"));
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    GoLiveRig rig({{"dropped", server.serverUrl(), "droppedKEY7777"}}, std::nullopt);

    finish(rig.model->startChannel(QStringLiteral("dropped")), 10000);
    // The channel must first reach live; the hint is only expected after the drop that follows.
    ASSERT_TRUE(waitUntil([&]() { return rig.isLive("dropped"); }, 20000));
    ASSERT_TRUE(waitUntil([&]() { return rig.model->state().hint != nullptr; }, 20000))
        << "state " << static_cast<int>(rig.runtime("dropped").state);
    // Compared by pointer against the hint's single instance.
    EXPECT_EQ(rig.model->state().hint, ConnectionRejectedHint::instance());
    EXPECT_TRUE(rig.runtime("dropped").lastError.has_value());
    // The closing DISCONNECTED settles the channel at idle; the error and the hint stay.
    EXPECT_TRUE(waitUntil([&]() { return rig.runtime("dropped").state == BroadcastState::idle; }, 10000));
    EXPECT_TRUE(rig.runtime("dropped").lastError.has_value());
    EXPECT_EQ(rig.model->state().hint, ConnectionRejectedHint::instance());
    // Still only one start request: a drop this soon after going live leads to no new start from
    // the model.
    EXPECT_EQ(rig.hosts.messenger.callsOf(BroadcastBridge::kMethodChannel, "start").size(), 1u);
}

TEST(BroadcastGoLive, ARefusedPublishEndsWithItsErrorAndTheHintItsCodeCallsFor)
{
    test::RtmpServer server(test::RtmpServer::Publishing::refused);
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // The reconnect flag is saved off, so the refusal ends the session instead of being retried.
    GoLiveRig rig({{"refused", server.serverUrl(), "refusedKEY9999"}}, false);
    std::vector<std::string> codes;
    EventSubscription errors = rig.bridge.events().subscribe([&codes](const BroadcastEvent& event) {
        if (const auto* error = event.as<BroadcastError>())
            codes.push_back(error->code.value_or("<none>"));
    });

    finish(rig.model->startChannel(QStringLiteral("refused")), 10000);
    ASSERT_TRUE(waitUntil(
        [&]() { return rig.runtime("refused").lastError.has_value() && !rig.runtime("refused").isActive(); }, 20000))
        << "state " << static_cast<int>(rig.runtime("refused").state);
    // Exactly one error event for the single refused attempt.
    ASSERT_EQ(codes.size(), 1u);
    // The encoder may or may not get to announce its output before the server refuses it.
    EXPECT_TRUE(codes.front() == "connect" || codes.front() == "rejected") << codes.front();
    // The hint is ConnectionRejectedHint only when the code was "rejected"; a "connect" error
    // leaves no hint.
    EXPECT_EQ(rig.model->state().hint, codes.front() == "rejected" ? ConnectionRejectedHint::instance() : nullptr);
    EXPECT_FALSE(rig.isLive("refused"));
}

TEST(BroadcastGoLive, TheSettingsSwitchDecidesWhetherADroppedChannelReconnects)
{
    test::RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // The off pass runs first and ends with the shared server stopped; the on pass then restarts
    // it through the check below.
    for (const bool switchOn : {false, true}) {
        SCOPED_TRACE(switchOn);
        if (!server.isRunning()) {
            ASSERT_TRUE(server.start()) << server.error().toStdString();
        }
        // Nothing is saved, so the switch set below is the only source of the flag.
        GoLiveRig rig({{"only", server.serverUrl(), "onlyKEY6666"}}, std::nullopt);
        // As the settings screen's switch does, before the channel starts.
        rig.providers.read<SettingsViewModel>().setAutoReconnect(switchOn);
        finish(rig.model->startChannel(QStringLiteral("only")), 10000);
        ASSERT_TRUE(waitUntil([&]() { return rig.isLive("only"); }, 20000))
            << "state " << static_cast<int>(rig.runtime("only").state);
        // A stream dropped within five seconds of going live counts as refused, which never retries.
        test::pumpEvents(6000);
        // Stopping the server after 6 s of live drops the stream outside the five-second window,
        // so the drop is an ordinary one and the switch decides what happens next.
        server.stop();
        const BroadcastState afterDrop = switchOn ? BroadcastState::reconnecting : BroadcastState::idle;
        EXPECT_TRUE(waitUntil([&]() { return rig.runtime("only").state == afterDrop; }, 30000))
            << "state " << static_cast<int>(rig.runtime("only").state);
        if (switchOn) {
            // Bringing the server back lets the reconnecting channel go live again; this can take
            // up to 60 s.
            ASSERT_TRUE(server.start()) << server.error().toStdString();
            EXPECT_TRUE(waitUntil([&]() { return rig.isLive("only"); }, 60000))
                << "state " << static_cast<int>(rig.runtime("only").state);
        } else {
            // Gives it 3 s more to show that with the switch off, nothing brings the channel back.
            test::pumpEvents(3000);
            EXPECT_EQ(rig.runtime("only").state, BroadcastState::idle) << "it reconnected with the switch off";
        }
    }
}

}  // namespace
}  // namespace vlm::app

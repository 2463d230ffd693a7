/*
 * Runs the app's audio, recording and broadcast bridges against in-process hosts and real tools:
 * sox for a tone, ffprobe to read a recording, and a local RTMP server. Each test subscribes to
 * the bridge's events and issues calls through finish, each bounded by the given milliseconds. It
 * then polls the collected events with waitUntil until the expected ones arrive. Subscriptions are
 * cancelled before the hosts stop.
 */
#include "models/stream_config.h"
#include "platform/audio_bridge.h"
#include "platform/broadcast_bridge.h"
#include "platform/recording_bridge.h"
#include "support/in_process_hosts.h"
#include "support/rtmp_server.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace vlm::app {
namespace {

using test::finish;
using test::ScopedEnvironment;
using test::waitUntil;

// Keeps the items whose as<Event>() gives a non-null pointer, copying each matching event in the
// order it was received.
template <typename Event, typename Item>
std::vector<Event> eventsOfKind(const std::vector<Item>& received)
{
    std::vector<Event> matching;
    for (const Item& item : received) {
        if (const Event* event = item.template as<Event>())
            matching.push_back(*event);
    }
    return matching;
}

TEST(BridgesOnRealHosts, AudioBridgePlaysAFileAndDecodesItsEvents)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString tone = folder.filePath(QStringLiteral("tone.wav"));
    const QStringList soxArguments{QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"),
                                   QStringLiteral("-c"), QStringLiteral("2"), tone,
                                   QStringLiteral("synth"), QStringLiteral("2"), QStringLiteral("sine"),
                                   QStringLiteral("440")};
    // A two-second 440 Hz stereo tone at 48000 Hz.
    ASSERT_EQ(QProcess::execute(QStringLiteral("sox"), soxArguments), 0) << "sox could not make " << tone.toStdString();
    test::InProcessHosts hosts;
    hosts.start();
    AudioBridge bridge(&hosts.appMessenger(), true);
    std::vector<AudioEvent> received;
    std::vector<PayloadError> errors;
    // Decoded events go to the first handler, and payloads that fail to decode go to the second;
    // the test ends by expecting no errors.
    EventSubscription subscription = bridge.events().subscribe(
        [&received](const AudioEvent& event) { received.push_back(event); },
        [&errors](const PayloadError& error) { errors.push_back(error); });

    EXPECT_TRUE(finish(bridge.loadTrack(tone, QStringLiteral("Tone"), QString()), 5000));
    EXPECT_TRUE(finish(bridge.play(), 5000).succeeded());
    // Playback is under way once a position past 0.5 s has arrived; the later checks read the
    // events collected up to then.
    ASSERT_TRUE(waitUntil(
        [&]() {
            const auto positions = eventsOfKind<PositionEvent>(received);
            return !positions.empty() && positions.back().position > 0.5;
        },
        5000));

    const auto states = eventsOfKind<PlaybackStateEvent>(received);
    ASSERT_FALSE(states.empty());
    EXPECT_TRUE(states.front().isPlaying);
    EXPECT_EQ(states.front().deck, "main");
    const auto positions = eventsOfKind<PositionEvent>(received);
    EXPECT_NEAR(positions.back().duration, 2.0, 0.05);
    // Positions never go backwards, and the duration matches the two-second file within 0.05 s.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end(),
                               [](const PositionEvent& a, const PositionEvent& b) { return a.position < b.position; }));
    // A full-scale sine reaches the meters on both sides.
    EXPECT_TRUE(waitUntil(
        [&]() {
            const auto levels = eventsOfKind<VuLevelEvent>(received);
            return std::any_of(levels.begin(), levels.end(),
                               [](const VuLevelEvent& level) { return level.left > 0.1 && level.right > 0.1; });
        },
        3000));

    EXPECT_TRUE(finish(bridge.pause(), 5000).succeeded());
    // The last playback state must become not playing; resuming then runs the rest of the file to
    // a track-complete event.
    ASSERT_TRUE(waitUntil([&]() { return !eventsOfKind<PlaybackStateEvent>(received).back().isPlaying; }, 3000));
    EXPECT_TRUE(finish(bridge.play(), 5000).succeeded());
    ASSERT_TRUE(waitUntil([&]() { return !eventsOfKind<TrackCompleteEvent>(received).empty(); }, 5000));
    EXPECT_TRUE(errors.empty()) << errors.front().code << ": " << errors.front().message;
    subscription.cancel();
    hosts.stop();
}

TEST(BridgesOnRealHosts, RecordingBridgeRecordsTwoSecondsAndListsTheFile)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The recorder finds its folder under the documents folder when the hosts start.
    ScopedEnvironment homeVariable("HOME", QFile::encodeName(home.path()));
    ScopedEnvironment configVariable("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    // The bridge gets the Documents/Recordings path that it should list under this HOME.
    const QString recordings = home.filePath(QStringLiteral("Documents/Recordings"));
    test::InProcessHosts hosts;
    hosts.start();
    RecordingBridge bridge(&hosts.appMessenger(), true, recordings);
    std::vector<RecordingEvent> received;
    EventSubscription subscription =
        bridge.events().subscribe([&received](const RecordingEvent& event) { received.push_back(event); });
    std::vector<ChannelFailure> failures;
    EventSubscription failureSubscription =
        bridge.callFailures().subscribe([&failures](const ChannelFailure& failure) { failures.push_back(failure); });

    const bool started = finish(bridge.start(), 5000);
    // A recorder that answers NOT_IMPLEMENTED skips the test instead of failing it; any other
    // failure to start is reported with the first failure message.
    if (!started && !failures.empty() && failures.front().code == "NOT_IMPLEMENTED")
        GTEST_SKIP() << "the recorder answers \"not implemented\" to start";
    ASSERT_TRUE(started) << (failures.empty() ? std::string("no failure reported") : failures.front().message);
    // The 2200 ms here is what the 2.2 s expected from ffprobe below rests on, with a 0.7 s margin
    // for start and stop.
    test::pumpEvents(2200);
    EXPECT_TRUE(finish(bridge.stop(), 10000).succeeded());
    // Listing waits for a files-changed event after stop.
    ASSERT_TRUE(waitUntil([&]() { return !eventsOfKind<RecordingFilesChanged>(received).empty(); }, 5000));

    const auto states = eventsOfKind<RecordingStateChanged>(received);
    ASSERT_GE(states.size(), 2u);
    EXPECT_TRUE(states.front().isRecording);
    EXPECT_FALSE(states.back().isRecording);
    const auto elapsed = eventsOfKind<RecordingElapsed>(received);
    ASSERT_FALSE(elapsed.empty());
    // The last elapsed event must report at least one second.
    EXPECT_GE(elapsed.back().seconds, 1);

    const std::vector<RecordedFile> files = finish(bridge.listFiles(), 5000);
    // Exactly one file must be listed, in the recordings folder, under the listed name, with a
    // size that matches the file on disk.
    ASSERT_EQ(files.size(), 1u);
    const QFileInfo file(QString::fromStdString(files.front().filePath));
    EXPECT_EQ(file.absolutePath(), QDir(recordings).absolutePath());
    EXPECT_EQ(file.fileName().toStdString(), files.front().fileName);
    EXPECT_TRUE(file.exists());
    EXPECT_GT(files.front().sizeBytes, 0);
    EXPECT_EQ(files.front().sizeBytes, file.size());
    QProcess probe;
    // Asks ffprobe for the container duration alone; with csv=p=0 it prints just the number, which
    // must parse as a double.
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                 file.absoluteFilePath()});
    ASSERT_TRUE(probe.waitForFinished(10000));
    bool isNumber = false;
    const double seconds = QString::fromLatin1(probe.readAllStandardOutput()).trimmed().toDouble(&isNumber);
    ASSERT_TRUE(isNumber) << probe.readAllStandardError().toStdString();
    EXPECT_NEAR(seconds, 2.2, 0.7);
    EXPECT_TRUE(failures.empty()) << failures.front().method << ": " << failures.front().message;
    subscription.cancel();
    failureSubscription.cancel();
    hosts.stop();
}

TEST(BridgesOnRealHosts, BroadcastBridgeGoesLiveAndDecodesTheChannelsEvents)
{
    test::RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    test::InProcessHosts hosts;
    hosts.start();
    BroadcastBridge bridge(&hosts.appMessenger(), true);
    std::vector<BroadcastEvent> received;
    std::vector<PayloadError> errors;
    EventSubscription subscription = bridge.events().subscribe(
        [&received](const BroadcastEvent& event) { received.push_back(event); },
        [&errors](const PayloadError& error) { errors.push_back(error); });
    // Tells whether any received state change reached the wanted state, wherever it fell in the
    // order.
    const auto hasState = [&received](ConnectionState wanted) {
        const auto states = eventsOfKind<BroadcastStateChanged>(received);
        return std::any_of(states.begin(), states.end(),
                           [wanted](const BroadcastStateChanged& state) { return state.state == wanted; });
    };

    StreamConfig config;
    // The config points at the local test server, with a stream key of its own.
    config.serverUrl = QString::fromStdString(server.serverUrl());
    config.streamKey = QStringLiteral("bridgeKEY8888");
    const CallOutcome started = finish(
        bridge.start(QStringLiteral("bridge-channel"), QStringLiteral("Bridge"), config.toJson(), false), 10000);
    ASSERT_TRUE(started.succeeded()) << started.failure->message;
    // Waits up to 20 s for live, then waits until a statistics event shows both bytes sent and
    // uptime above zero.
    ASSERT_TRUE(waitUntil([&]() { return hasState(ConnectionState::live); }, 20000));
    ASSERT_TRUE(waitUntil(
        [&]() {
            const auto statistics = eventsOfKind<BroadcastStats>(received);
            return !statistics.empty() && statistics.back().bytesSent > 0 && statistics.back().uptimeMs > 0;
        },
        10000));
    // The connecting state must have come on the way, log events must have arrived, and no error
    // may have been reported.
    EXPECT_TRUE(hasState(ConnectionState::connecting));
    EXPECT_FALSE(eventsOfKind<BroadcastLogEvent>(received).empty());
    EXPECT_TRUE(eventsOfKind<BroadcastError>(received).empty());

    EXPECT_TRUE(finish(bridge.stop(QStringLiteral("bridge-channel")), 15000).succeeded());
    ASSERT_TRUE(waitUntil([&]() { return hasState(ConnectionState::disconnected); }, 10000));
    // Every event except a log event must carry this channel's id; log events are not checked.
    for (const BroadcastEvent& event : received) {
        if (!event.as<BroadcastLogEvent>()) {
            EXPECT_EQ(event.channelId, std::optional<std::string>("bridge-channel"));
        }
    }
    // No event fell through to the unknown kind, so every payload decoded to a known type.
    EXPECT_TRUE(eventsOfKind<UnknownBroadcastEvent>(received).empty());
    EXPECT_TRUE(errors.empty()) << errors.front().code << ": " << errors.front().message;
    subscription.cancel();
    hosts.stop();
}

TEST(BridgesOnRealHosts, BroadcastBridgeDecodesARefusedSessionInItsOrder)
{
    // This server refuses publishing, so the session must end in error and then disconnected.
    test::RtmpServer server(test::RtmpServer::Publishing::refused);
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    test::InProcessHosts hosts;
    hosts.start();
    BroadcastBridge bridge(&hosts.appMessenger(), true);
    std::vector<std::string> sequence;
    std::vector<BroadcastError> failures;
    // Events are reduced to a sequence of labels: a state by its numeric value, an error, or a
    // marker for any event of another channel, which would make the sequence match neither
    // expected order.
    EventSubscription subscription = bridge.events().subscribe([&](const BroadcastEvent& event) {
        if (event.channelId != std::optional<std::string>("refused-channel"))
            sequence.push_back("event for another channel");
        else if (const auto* state = event.as<BroadcastStateChanged>())
            sequence.push_back("state " + std::to_string(static_cast<int>(state->state)));
        else if (const auto* error = event.as<BroadcastError>()) {
            sequence.push_back("error");
            failures.push_back(*error);
        }
    });

    StreamConfig config;
    config.serverUrl = QString::fromStdString(server.serverUrl());
    config.streamKey = QStringLiteral("refusedKEY1212");
    ASSERT_TRUE(finish(bridge.start(QStringLiteral("refused-channel"), QStringLiteral("Refused"), config.toJson(),
                                          false),
                             10000)
                    .succeeded());
    const std::string disconnected = "state " + std::to_string(static_cast<int>(ConnectionState::disconnected));
    // Disconnected ends the session, so the sequence is complete once it comes last.
    ASSERT_TRUE(waitUntil([&]() { return !sequence.empty() && sequence.back() == disconnected; }, 20000));

    // The encoder prints its output's set-up once it has sent the publish, without waiting for
    // the server's answer, and the session goes live at its next one-second check of that output.
    // A refusal read before that check ends a connecting session; one read after it ends a live
    // one within seconds, which is how the session tells a rejected stream.
    const auto state = [](ConnectionState value) { return "state " + std::to_string(static_cast<int>(value)); };
    const std::vector<std::string> refusedWhileConnecting{state(ConnectionState::connecting),
                                                          state(ConnectionState::error), "error", disconnected};
    const std::vector<std::string> refusedOnceLive{state(ConnectionState::connecting), state(ConnectionState::live),
                                                   state(ConnectionState::error), "error", disconnected};
    const bool wentLive = sequence == refusedOnceLive;
    EXPECT_TRUE(sequence == refusedWhileConnecting || wentLive) << ::testing::PrintToString(sequence);
    // Exactly one error event must arrive, with a message; a refusal after going live must carry
    // the code rejected, while one during connecting may carry connect or rejected.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(failures.front().message.empty());
    if (wentLive) {
        EXPECT_EQ(failures.front().code, std::optional<std::string>("rejected"));
    } else {
        EXPECT_TRUE(failures.front().code == std::optional<std::string>("connect")
                    || failures.front().code == std::optional<std::string>("rejected"))
            << failures.front().code.value_or("<no code>");
    }
    subscription.cancel();
    hosts.stop();
}

}  // namespace
}  // namespace vlm::app

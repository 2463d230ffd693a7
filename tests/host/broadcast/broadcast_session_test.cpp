#include "broadcast/session/broadcast_session.h"
#include "fake_audio_engine.h"
#include "support/loopback_port.h"
#include "scripted_encoder.h"
#include "session_events.h"
#include "support/seconds_since.h"
#include "support/shell_script.h"
#include "support/wait_until.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <optional>
#include <thread>

namespace vlm {
namespace {

using namespace std::chrono_literals;
using test::LoopbackPort;
using test::readWholeFile;
using test::SessionEvent;

std::int64_t millisecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// One session with its fake engine, scripted encoder and recorded events.
class SessionRig {
public:
    SessionRig(LoopbackPort::Behaviour serverBehaviour, const std::string& encoderBody)
        : server(serverBehaviour), encoder(directory.path(), encoderBody)
    {
        std::signal(SIGPIPE, SIG_IGN);
        settings.channelId = "main";
        serverUrl = "rtmp://127.0.0.1:" + std::to_string(server.port()) + "/live";
        streamKey = "key";
    }

    void start()
    {
        session = std::make_unique<BroadcastSession>(settings, readPublishTarget(serverUrl, 1935, streamKey).value(),
                                                     encoder.path(), engine, events.callbacks());
        session->start();
    }

    // Seconds the stop took.
    double timedStop()
    {
        const auto before = std::chrono::steady_clock::now();
        session->stop();
        return test::secondsSince(before);
    }

    std::vector<std::string> logTexts() const
    {
        std::vector<std::string> texts;
        for (const SessionEvent& event : events.ofKind("log"))
            texts.push_back(event.text);
        return texts;
    }

    QTemporaryDir directory;
    LoopbackPort server;
    test::ScriptedEncoder encoder;
    test::FakeAudioEngine engine;
    test::SessionEvents events;
    BroadcastSessionSettings settings;
    std::string serverUrl;
    std::string streamKey;
    std::unique_ptr<BroadcastSession> session;
};

std::vector<std::chrono::steady_clock::time_point> timesOfState(const test::SessionEvents& events,
                                                                const std::string& state)
{
    std::vector<std::chrono::steady_clock::time_point> times;
    for (const SessionEvent& event : events.ofKind("state")) {
        if (event.text == state)
            times.push_back(event.at);
    }
    return times;
}

struct UnreachableCase {
    bool autoReconnect;
    int maxReconnectAttempts;
    int expectedProbes;
    std::vector<std::string> expectedStates;
};

class UnreachableServer : public testing::TestWithParam<UnreachableCase> {};

TEST_P(UnreachableServer, ProbesWithFixedPausesThenGivesUpWithoutStartingAnEncoder)
{
    const UnreachableCase& row = GetParam();
    SessionRig rig(LoopbackPort::Behaviour::refuses, test::drainInputForever);
    rig.settings.autoReconnect = row.autoReconnect;
    rig.settings.maxReconnectAttempts = row.maxReconnectAttempts;
    rig.start();

    ASSERT_TRUE(rig.events.waitForState("DISCONNECTED", 12s));
    EXPECT_EQ(rig.events.states(), row.expectedStates);
    const std::vector<SessionEvent> logs = rig.events.ofKind("log");
    ASSERT_EQ(logs.size(), static_cast<std::size_t>(row.expectedProbes));
    for (const SessionEvent& log : logs) {
        EXPECT_EQ(log.text, "Server unreachable: 127.0.0.1");
        EXPECT_EQ(log.detail, "WARNING");
    }
    for (std::size_t index = 1; index < logs.size(); ++index) {
        const std::int64_t pause = millisecondsBetween(logs[index - 1].at, logs[index].at);
        EXPECT_GE(pause, 1950);
        EXPECT_LE(pause, 2600);
    }
    const std::vector<SessionEvent> errors = rig.events.ofKind("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Server unreachable");
    EXPECT_EQ(errors[0].detail, "unreachable");
    EXPECT_TRUE(rig.encoder.starts().empty());

    // The ended session keeps its tap and microphone use until its owner gives them back.
    EXPECT_EQ(rig.engine.tapCount(), 1);
    EXPECT_EQ(rig.engine.micUsers(), 1);
    rig.session->stop();
    EXPECT_EQ(rig.engine.tapCount(), 0);
    EXPECT_EQ(rig.engine.micUsers(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreachableServer,
    testing::Values(UnreachableCase{false, 0, 1, {"ERROR", "DISCONNECTED"}},
                    UnreachableCase{true, 3, 4, {"RECONNECTING", "ERROR", "DISCONNECTED"}}));

struct GiveUpCase {
    std::string body;
    std::string expectedMessage;
};

class EncoderEndsWithoutRetry : public testing::TestWithParam<GiveUpCase> {};

TEST_P(EncoderEndsWithoutRetry, ReportsConnectWithTheCauseOfTheEnd)
{
    const GiveUpCase& row = GetParam();
    SessionRig rig(LoopbackPort::Behaviour::accepts, row.body);
    rig.settings.autoReconnect = false;
    rig.start();

    ASSERT_TRUE(rig.events.waitForState("DISCONNECTED", 5s));
    EXPECT_EQ(rig.events.states(), (std::vector<std::string>{"CONNECTING", "ERROR", "DISCONNECTED"}));
    const std::vector<SessionEvent> errors = rig.events.ofKind("error");
    ASSERT_EQ(errors.size(), 1u);
    std::string expected = row.expectedMessage;
    if (const std::size_t port = expected.find("PORT"); port != std::string::npos)
        expected.replace(port, 4, std::to_string(rig.server.port()));
    EXPECT_EQ(errors[0].text, expected);
    EXPECT_EQ(errors[0].detail, "connect");
    EXPECT_EQ(rig.encoder.starts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncoderEndsWithoutRetry,
    testing::Values(GiveUpCase{"exit 0\n", "Disconnected"},
                    GiveUpCase{"exit 1\n", "ffmpeg exited with code 1"},
                    GiveUpCase{"exit 7\n", "ffmpeg exited with code 7"},
                    GiveUpCase{"kill -9 $$\n", "ffmpeg was ended by signal 9"},
                    // An error line wins over the exit code, and leaves with the key masked.
                    GiveUpCase{test::printOutputHeader + "echo \"$PUBLISH: Connection refused\" >&2\nexit 1\n",
                               "rtmp://127.0.0.1:PORT/live/****: Connection refused"}));

TEST(BroadcastSession, ReconnectsWithGrowingBackOffAndCountsTheAttempts)
{
    SessionRig rig(LoopbackPort::Behaviour::accepts, "exit 5\n");
    rig.settings.maxReconnectAttempts = 2;
    rig.start();

    ASSERT_TRUE(rig.events.waitForState("DISCONNECTED", 12s));
    EXPECT_EQ(rig.events.states(), (std::vector<std::string>{"CONNECTING", "RECONNECTING", "CONNECTING",
                                                             "RECONNECTING", "CONNECTING", "ERROR", "DISCONNECTED"}));
    EXPECT_EQ(rig.encoder.starts().size(), 3u);
    const auto connecting = timesOfState(rig.events, "CONNECTING");
    ASSERT_EQ(connecting.size(), 3u);
    EXPECT_NEAR(millisecondsBetween(connecting[0], connecting[1]), 2000, 400);
    EXPECT_NEAR(millisecondsBetween(connecting[1], connecting[2]), 4000, 400);
    const std::vector<SessionEvent> errors = rig.events.ofKind("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "ffmpeg exited with code 5");
    EXPECT_EQ(errors[0].detail, "connect");
    const std::vector<std::string> logs = rig.logTexts();
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Reconnecting…"), 2);
}

// Shell lines: the body runs the first start one way and every later start the other way.
std::string firstStartThenLater(const std::string& first, const std::string& later)
{
    return "if [ \"$(wc -l < \"$0.starts\")\" -eq 1 ]; then\n" + first + "fi\n" + later;
}

void createFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

const std::string dropTwoSecondsAfterGoingLive = test::printOutputHeader + "exec /bin/sleep 2\n";
const std::string refusedAtPublish = "echo \"$PUBLISH: Input/output error\" >&2\nexit 1\n";

struct RefusalCase {
    const char* name;
    std::string body;
    std::vector<std::string> expectedStates;
    std::size_t expectedStarts;
    // Empty when no error is expected.
    std::string expectedRejection;
};

void PrintTo(const RefusalCase& row, std::ostream* output)
{
    *output << row.name;
}

class EndSoonAfterReachingTheServer : public testing::TestWithParam<RefusalCase> {};

TEST_P(EndSoonAfterReachingTheServer, IsRejectedOnlyWhenItRepeatsWhileTheServerAnswers)
{
    const RefusalCase& row = GetParam();
    SessionRig rig(LoopbackPort::Behaviour::accepts, row.body);
    rig.start();

    test::waitUntil([&] { return rig.events.states() == row.expectedStates; }, 15000);
    EXPECT_EQ(rig.events.states(), row.expectedStates);
    EXPECT_EQ(rig.encoder.starts().size(), row.expectedStarts);
    const std::vector<SessionEvent> errors = rig.events.ofKind("error");
    const std::vector<std::string> logs = rig.logTexts();
    const bool rejectionLogged =
        std::find(logs.begin(), logs.end(), "Stream rejected by server (dropped <5s)") != logs.end();
    if (row.expectedRejection.empty()) {
        EXPECT_TRUE(errors.empty()) << errors.front().text;
        EXPECT_FALSE(rejectionLogged);
        return;
    }
    ASSERT_EQ(errors.size(), 1u);
    std::string expected = row.expectedRejection;
    if (const std::size_t port = expected.find("PORT"); port != std::string::npos)
        expected.replace(port, 4, std::to_string(rig.server.port()));
    EXPECT_EQ(errors[0].text, expected);
    EXPECT_EQ(errors[0].detail, "rejected");
    EXPECT_TRUE(rejectionLogged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndSoonAfterReachingTheServer,
    testing::Values(
        RefusalCase{"DropThatDoesNotRepeat",
                    firstStartThenLater(dropTwoSecondsAfterGoingLive,
                                        test::printOutputHeader + test::drainInputForever),
                    {"CONNECTING", "LIVE", "RECONNECTING", "CONNECTING", "LIVE"},
                    2,
                    ""},
        RefusalCase{"DropThatRepeats",
                    dropTwoSecondsAfterGoingLive,
                    {"CONNECTING", "LIVE", "RECONNECTING", "CONNECTING", "LIVE", "ERROR", "DISCONNECTED"},
                    2,
                    "Stream rejected by server"},
        RefusalCase{"PublishRefusedTwice",
                    refusedAtPublish,
                    {"CONNECTING", "RECONNECTING", "CONNECTING", "ERROR", "DISCONNECTED"},
                    2,
                    "rtmp://127.0.0.1:PORT/live/****: Input/output error"},
        RefusalCase{"PublishRefusedOnce",
                    firstStartThenLater(refusedAtPublish, test::printOutputHeader + test::drainInputForever),
                    {"CONNECTING", "RECONNECTING", "CONNECTING", "LIVE"},
                    2,
                    ""}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(BroadcastSession, SingleDropWithoutRetryIsRejectedOnlyWhileTheServerAnswers)
{
    for (const bool serverAnswers : {true, false}) {
        SCOPED_TRACE(serverAnswers ? "server answers" : "server gone");
        std::optional<LoopbackPort> server(std::in_place, LoopbackPort::Behaviour::accepts);
        SessionRig rig(LoopbackPort::Behaviour::accepts,
                       test::printOutputHeader + "while [ ! -e \"$0.end\" ]; do /bin/sleep 0.05; done\nexit 1\n");
        rig.serverUrl = "rtmp://127.0.0.1:" + std::to_string(server->port()) + "/live";
        rig.settings.autoReconnect = false;
        rig.start();
        ASSERT_TRUE(rig.events.waitForState("LIVE", 5s));
        if (!serverAnswers)
            server.reset();
        createFile(rig.encoder.path() + QStringLiteral(".end"));

        ASSERT_TRUE(rig.events.waitForState("DISCONNECTED", 8s));
        const std::vector<SessionEvent> errors = rig.events.ofKind("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].detail, serverAnswers ? "rejected" : "disconnected");
    }
}

// The first encoder drops soon after going live and the server answers; the second drops as
// soon but the server has gone meanwhile: a restart, not a refusal.
TEST(BroadcastSession, RepeatedDropWhileTheServerIsGoneReconnects)
{
    std::optional<LoopbackPort> server(std::in_place, LoopbackPort::Behaviour::accepts);
    SessionRig rig(LoopbackPort::Behaviour::accepts,
                   test::printOutputHeader
                       + "n=$(wc -l < \"$0.starts\")\nwhile [ ! -e \"$0.end$n\" ]; do /bin/sleep 0.05; done\nexit 1\n");
    rig.serverUrl = "rtmp://127.0.0.1:" + std::to_string(server->port()) + "/live";
    rig.start();
    const auto endAttempt = [&rig](int attempt) {
        createFile(rig.encoder.path() + QStringLiteral(".end") + QString::number(attempt));
    };

    ASSERT_TRUE(rig.events.waitForState("LIVE", 5s));
    endAttempt(1);
    ASSERT_TRUE(test::waitUntil([&rig] { return timesOfState(rig.events, "LIVE").size() == 2; }, 8000));
    server.reset();
    endAttempt(2);

    ASSERT_TRUE(rig.events.waitFor(
        [](const SessionEvent& event) { return event.kind == "log" && event.text == "Server unreachable: 127.0.0.1"; },
        10s));
    EXPECT_EQ(rig.events.states(),
              (std::vector<std::string>{"CONNECTING", "LIVE", "RECONNECTING", "CONNECTING", "LIVE", "RECONNECTING"}));
    EXPECT_TRUE(rig.events.ofKind("error").empty());
    EXPECT_LT(rig.timedStop(), 1.5);
}

TEST(BroadcastSession, EncoderKilledSoonAfterGoingLiveReconnectsInsteadOfBeingRejected)
{
    // The first encoder goes live and is killed 1.5 s later; the next one stays.
    SessionRig rig(LoopbackPort::Behaviour::accepts,
                   "if [ \"$(wc -l < \"$0.starts\")\" -eq 1 ]; then\n" + test::printOutputHeader
                       + "/bin/sleep 1.5\nkill -9 $$\nfi\n" + test::printOutputHeader + test::drainInputForever);
    rig.start();

    ASSERT_TRUE(rig.events.waitForState("RECONNECTING", 6s));
    ASSERT_TRUE(test::waitUntil([&rig] { return timesOfState(rig.events, "LIVE").size() >= 2; }, 8000));
    EXPECT_EQ(rig.events.states(), (std::vector<std::string>{"CONNECTING", "LIVE", "RECONNECTING", "CONNECTING", "LIVE"}));
    EXPECT_TRUE(rig.events.ofKind("error").empty());
    const std::vector<std::string> logs = rig.logTexts();
    EXPECT_NE(std::find(logs.begin(), logs.end(), "ffmpeg was ended by signal 9"), logs.end());
    EXPECT_EQ(std::find(logs.begin(), logs.end(), "Stream rejected by server (dropped <5s)"), logs.end());
    EXPECT_EQ(rig.encoder.starts().size(), 2u);
    EXPECT_LT(rig.timedStop(), 1.5);
}

TEST(BroadcastSession, EncoderWithoutItsCodecIsAFinalSpawnError)
{
    SessionRig rig(LoopbackPort::Behaviour::accepts, "echo \"Unknown encoder 'libopenh264'\" >&2\nexit 1\n");
    rig.start();

    ASSERT_TRUE(rig.events.waitForState("DISCONNECTED", 5s));
    const std::vector<SessionEvent> errors = rig.events.ofKind("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].detail, "spawn");
    EXPECT_NE(errors[0].text.find("Unknown encoder 'libopenh264'"), std::string::npos) << errors[0].text;
    EXPECT_EQ(rig.encoder.starts().size(), 1u);
}

TEST(BroadcastSession, ProgressLinesFeedTheStatisticsAndStayOutOfTheLog)
{
    SessionRig rig(LoopbackPort::Behaviour::accepts,
                   test::printOutputHeader
                       + "printf 'frame=   24 fps= 24 q=0.0 size=     512KiB time=00:00:01.00 bitrate= 838.9kbits/s\\r' >&2\n"
                       + test::drainInputForever);
    rig.start();

    ASSERT_TRUE(rig.events.waitForState("LIVE", 3s));
    ASSERT_TRUE(rig.events.waitFor([](const SessionEvent& event) { return event.kind == "stats"; }, 3s));
    const SessionEvent stats = rig.events.ofKind("stats").front();
    EXPECT_EQ(stats.bitrateKbps, 838);
    EXPECT_EQ(stats.bytesSent, 524288);
    EXPECT_GE(stats.uptimeMs, 950);
    for (const std::string& log : rig.logTexts())
        EXPECT_EQ(log.find("frame="), std::string::npos) << log;
    const std::vector<SessionEvent> logs = rig.events.ofKind("log");
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.front().text.rfind("Output #0", 0), 0u);
    EXPECT_EQ(logs.front().detail, "INFO");
    EXPECT_LT(rig.timedStop(), 1.5);
}

TEST(BroadcastSession, KeyAndUrlCredentialsNeverLeaveTheSession)
{
    SessionRig rig(LoopbackPort::Behaviour::accepts,
                   test::printOutputHeader + "echo \"$PUBLISH: Connection refused\" >&2\nexit 1\n");
    const std::string port = std::to_string(rig.server.port());
    rig.serverUrl = "rtmp://user:PASSW0RD@127.0.0.1:" + port + "/live";
    rig.streamKey = "S3CRETKEY";
    rig.settings.autoReconnect = false;
    rig.start();

    ASSERT_TRUE(rig.events.waitForState("DISCONNECTED", 5s));
    // The encoder itself gets the real address.
    ASSERT_FALSE(rig.encoder.lastArguments().empty());
    EXPECT_EQ(rig.encoder.lastArguments().back(), "rtmp://user:PASSW0RD@127.0.0.1:" + port + "/live/S3CRETKEY");
    for (const SessionEvent& event : rig.events.all()) {
        EXPECT_EQ(event.text.find("S3CRET"), std::string::npos) << event.text;
        EXPECT_EQ(event.text.find("PASSW0RD"), std::string::npos) << event.text;
    }
    const std::vector<SessionEvent> errors = rig.events.ofKind("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("Connection refused"), std::string::npos);
    EXPECT_NE(errors[0].text.find("****"), std::string::npos);
}

TEST(BroadcastSession, EncoderReceivesTheTappedSoundInOrder)
{
    QTemporaryDir output;
    const std::string inputFile = output.filePath(QStringLiteral("input.raw")).toStdString();
    SessionRig rig(LoopbackPort::Behaviour::accepts, "exec /bin/cat > '" + inputFile + "'\n");
    rig.start();
    ASSERT_TRUE(rig.events.waitForState("CONNECTING", 2s));
    std::this_thread::sleep_for(1500ms);
    rig.session->stop();

    const std::string bytes = readWholeFile(inputFile);
    // About 1.5 s of 48 kHz stereo went through; at least a second of it must have arrived.
    ASSERT_GE(bytes.size(), 48000u * 2 * 2);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    for (std::size_t index = 1; index < samples.size(); ++index) {
        ASSERT_EQ(static_cast<std::uint16_t>(samples[index]), static_cast<std::uint16_t>(samples[index - 1] + 1))
            << "gap at sample " << index;
    }
}

TEST(BroadcastSession, NewEncoderStartsWithCurrentSoundNotTheBacklog)
{
    QTemporaryDir output;
    const std::string inputFile = output.filePath(QStringLiteral("input.raw")).toStdString();
    // The first encoder ends at once; the sound of the 2 s back-off piles up in the ring.
    SessionRig rig(LoopbackPort::Behaviour::accepts,
                   "if [ \"$(wc -l < \"$0.starts\")\" -eq 1 ]; then exit 5; fi\nexec /bin/cat > '" + inputFile + "'\n");
    rig.start();
    ASSERT_TRUE(rig.events.waitForState("RECONNECTING", 3s));
    test::waitUntil([&rig] { return timesOfState(rig.events, "CONNECTING").size() >= 2; }, 4000);
    ASSERT_EQ(timesOfState(rig.events, "CONNECTING").size(), 2u);
    std::this_thread::sleep_for(1000ms);
    rig.session->stop();

    const auto size = QFileInfo(QString::fromStdString(inputFile)).size();
    // One second of 48 kHz stereo is 192000 bytes; the backlog would have added 2 s more.
    EXPECT_GT(size, 100000);
    EXPECT_LT(size, 300000);
}

TEST(BroadcastSession, StalledEncoderIsReplaced)
{
    // An encoder that never reads its input: the pipe and then the ring fill up.
    SessionRig rig(LoopbackPort::Behaviour::accepts, test::printOutputHeader + "exec /bin/sleep 100\n");
    rig.start();

    ASSERT_TRUE(rig.events.waitFor(
        [](const SessionEvent& event) {
            return event.kind == "log" && event.text == "Encoder stalled (stream not draining) — reconnecting";
        },
        14s));
    ASSERT_TRUE(rig.events.waitFor(
        [&](const SessionEvent& event) { return event.kind == "state" && event.text == "RECONNECTING"; }, 3s));
    std::this_thread::sleep_for(3s);
    EXPECT_GE(rig.encoder.starts().size(), 2u);
    for (const std::string& log : rig.logTexts())
        EXPECT_EQ(log.find("ffmpeg "), std::string::npos) << "our own termination reported as a failure: " << log;
    EXPECT_LT(rig.timedStop(), 1.5);
    EXPECT_FALSE(rig.encoder.anyRunning());
}

struct DropCountCase {
    const char* name;
    std::string body;
    // Starts before the one whose statistics are read.
    std::size_t earlierStarts;
    // The statistics are read once the attempt is this old.
    std::int64_t readAfterMs;
    bool isBehind;
};

void PrintTo(const DropCountCase& row, std::ostream* output)
{
    *output << row.name;
}

class DroppedFrames : public testing::TestWithParam<DropCountCase> {};

// The ring keeps taking sound between attempts and overflows during a long back-off; that sound
// was never due to any encoder. Only what an encoder fell behind on was lost from the stream.
TEST_P(DroppedFrames, CountOnlyWhatARunningEncoderFellBehindOn)
{
    const DropCountCase& row = GetParam();
    SessionRig rig(LoopbackPort::Behaviour::accepts, row.body);
    rig.start();

    ASSERT_TRUE(test::waitUntil([&] { return timesOfState(rig.events, "CONNECTING").size() > row.earlierStarts; },
                                25000));
    const auto attemptStart = timesOfState(rig.events, "CONNECTING").back();
    ASSERT_TRUE(rig.events.waitFor(
        [&](const SessionEvent& event) {
            return event.kind == "stats" && event.at > attemptStart && event.uptimeMs > row.readAfterMs;
        },
        20s));
    const std::vector<SessionEvent> stats = rig.events.ofKind("stats");
    const SessionEvent& last = stats.back();
    if (row.isBehind) {
        EXPECT_GT(last.droppedFrames, 0);
        // 48 frames a millisecond: never more than the attempt produced.
        EXPECT_LE(last.droppedFrames, last.uptimeMs * 48);
    } else {
        EXPECT_EQ(last.droppedFrames, 0);
    }
    EXPECT_LT(rig.timedStop(), 1.5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DroppedFrames,
    testing::Values(
        // Back-offs of 2, 4 and 8 s: the last one alone outlasts the ring's four seconds.
        DropCountCase{"LongBackOffs",
                      "if [ \"$(wc -l < \"$0.starts\")\" -le 3 ]; then exit 5; fi\n" + test::drainInputForever, 3,
                      1500, false},
        // Reads nothing for its first seven seconds: the ring fills and then loses sound.
        DropCountCase{"EncoderFallsBehind",
                      "exec >/dev/null 2>&1\n/bin/sleep 7 < /dev/null\n" + test::drainInputForever, 0, 8000, true}),
    [](const testing::TestParamInfo<DropCountCase>& info) { return std::string(info.param.name); });

struct StopCase {
    const char* name;
    LoopbackPort::Behaviour server;
    std::string body;
    bool autoReconnect;
    // Empty: stop while the probe still waits.
    std::string stateBeforeStop;
};

class StopInEveryState : public testing::TestWithParam<StopCase> {};

TEST_P(StopInEveryState, EndsQuicklyAndGivesEverythingBack)
{
    const StopCase& row = GetParam();
    SessionRig rig(row.server, row.body);
    rig.settings.autoReconnect = row.autoReconnect;
    rig.start();
    if (row.stateBeforeStop.empty())
        std::this_thread::sleep_for(500ms);
    else
        ASSERT_TRUE(rig.events.waitForState(row.stateBeforeStop, 5s));

    EXPECT_LT(rig.timedStop(), 1.5);
    ASSERT_FALSE(rig.events.states().empty());
    EXPECT_EQ(rig.events.states().back(), "DISCONNECTED");
    EXPECT_EQ(rig.session->state(), BroadcastSession::State::disconnected);
    EXPECT_FALSE(rig.encoder.anyRunning());
    EXPECT_EQ(rig.engine.tapCount(), 0);
    EXPECT_EQ(rig.engine.micUsers(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopInEveryState,
    testing::Values(
        StopCase{"Probe", LoopbackPort::Behaviour::hangs, test::drainInputForever, true, ""},
        StopCase{"UnreachablePause", LoopbackPort::Behaviour::refuses, test::drainInputForever, true, "RECONNECTING"},
        StopCase{"Connecting", LoopbackPort::Behaviour::accepts, "exec /bin/sleep 100\n", true, "CONNECTING"},
        StopCase{"Live", LoopbackPort::Behaviour::accepts, test::printOutputHeader + test::drainInputForever, true,
                 "LIVE"},
        StopCase{"BackOff", LoopbackPort::Behaviour::accepts, "exit 5\n", true, "RECONNECTING"},
        StopCase{"Ended", LoopbackPort::Behaviour::accepts, "exit 0\n", false, "DISCONNECTED"}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST(BroadcastSession, StopRightAfterStartNeverHangsNorLeavesAnEncoder)
{
    for (int round = 0; round < 15; ++round) {
        SessionRig rig(LoopbackPort::Behaviour::accepts, test::drainInputForever);
        rig.start();
        std::this_thread::sleep_for(std::chrono::milliseconds(round));
        EXPECT_LT(rig.timedStop(), 1.5) << "round " << round;
        EXPECT_FALSE(rig.encoder.anyRunning()) << "round " << round;
    }
}

}  // namespace
}  // namespace vlm

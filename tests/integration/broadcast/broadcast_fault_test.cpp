#include "encoder_children.h"
#include "support/hostctl_process.h"
#include "support/loopback_port.h"
#include "support/pulse_server.h"
#include "support/rtmp_server.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace vlm {
namespace {

using Json = nlohmann::json;
using test::HostctlProcess;
using test::RtmpServer;

const std::string secretKey = "S3CRETKEY";

Json startArgs(const std::string& serverUrl, const std::string& channelId = "a")
{
    return {{"channelId", channelId}, {"serverUrl", serverUrl}, {"streamKey", secretKey}};
}

void expectNoSecret(const HostctlProcess& host)
{
    for (const std::string& line : host.rawLines()) {
        EXPECT_EQ(line.find("S3CRET"), std::string::npos) << line;
        EXPECT_EQ(line.find("PASSW0RD"), std::string::npos) << line;
    }
}

std::vector<std::string> logMessages(const HostctlProcess& host, const std::string& channelId = "a")
{
    std::vector<std::string> messages;
    for (const Json& event : host.broadcastEvents("log", channelId))
        messages.push_back(event["data"].value("message", ""));
    return messages;
}

bool hasLog(const HostctlProcess& host, const std::string& message)
{
    const std::vector<std::string> messages = logMessages(host);
    return std::find(messages.begin(), messages.end(), message) != messages.end();
}

// Starts channel "a" on the server, waits for LIVE and then past the first five seconds, after
// which a drop counts as a lost connection rather than a refusal.
void goLiveAndSettle(const RtmpServer& server, HostctlProcess& host, int& encoder)
{
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    host.call("broadcast", "start", startArgs(server.serverUrl()));
    ASSERT_TRUE(host.waitForState("a", "LIVE", 10000));
    host.waitFor([](const Json&) { return false; }, 6000);
    const std::vector<int> encoders = test::encoderChildren(host.processId());
    ASSERT_EQ(encoders.size(), 1u);
    encoder = encoders.front();
}

// Counts LIVE states of channel "a" so far.
long liveCount(const HostctlProcess& host)
{
    const std::vector<std::string> states = host.statesOf("a");
    return std::count(states.begin(), states.end(), "LIVE");
}

TEST(BroadcastFaults, ServerNotListeningIsProbedAgainThenReportedUnreachable)
{
    // Held for the whole test: a port only probed free could be taken by another process meanwhile.
    const test::LoopbackPort refusing(test::LoopbackPort::Behaviour::refuses);
    ASSERT_NE(refusing.port(), 0);
    HostctlProcess host;
    Json args = startArgs("rtmp://127.0.0.1:" + std::to_string(refusing.port()) + "/live");
    args["maxReconnectAttempts"] = 1;
    host.call("broadcast", "start", args);
    ASSERT_TRUE(host.waitForState("a", "DISCONNECTED", 8000));
    EXPECT_EQ(host.statesOf("a"), (std::vector<std::string>{"RECONNECTING", "ERROR", "DISCONNECTED"}));
    const std::vector<Json> errors = host.broadcastEvents("error", "a");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["data"]["code"], "unreachable");
    EXPECT_EQ(errors[0]["data"]["message"], "Server unreachable");
    EXPECT_EQ(logMessages(host), (std::vector<std::string>{"Server unreachable: 127.0.0.1", "Server unreachable: 127.0.0.1"}));
    EXPECT_EQ(host.finish(10000), 0);
    expectNoSecret(host);
}

TEST(BroadcastFaults, ServerUrlOfAnotherKindStartsNoEncoderAndWritesNoFile)
{
    QTemporaryDir folder;
    HostctlProcess host;
    const std::vector<std::string> urls = {folder.filePath(QStringLiteral("owned.flv")).toStdString(),
                                           "file:" + folder.filePath(QStringLiteral("file.flv")).toStdString(),
                                           "udp://127.0.0.1:9/live"};
    for (std::size_t index = 0; index < urls.size(); ++index)
        host.call("broadcast", "start", startArgs(urls[index], "c" + std::to_string(index)));
    for (std::size_t index = 0; index < urls.size(); ++index) {
        const std::string id = "c" + std::to_string(index);
        ASSERT_TRUE(host.waitForState(id, "ERROR", 15000)) << urls[index];
        const std::vector<Json> errors = host.broadcastEvents("error", id);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0]["data"]["code"], "connect");
    }
    EXPECT_TRUE(test::encoderChildren(host.processId()).empty());
    EXPECT_EQ(host.finish(10000), 0);
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(BroadcastFaults, RefusedPublishNeverStaysLive)
{
    RtmpServer server(RtmpServer::Publishing::refused);
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    HostctlProcess host;
    const std::string url = "rtmp://user:PASSW0RD@127.0.0.1:" + std::to_string(server.port()) + "/live";
    Json args = startArgs(url);
    args["autoReconnect"] = false;
    host.call("broadcast", "start", args);
    ASSERT_TRUE(host.waitForState("a", "DISCONNECTED", 15000));
    const std::vector<std::string> states = host.statesOf("a");
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[states.size() - 2], "ERROR");
    const std::vector<Json> errors = host.broadcastEvents("error", "a");
    ASSERT_EQ(errors.size(), 1u);
    const std::string code = errors[0]["data"]["code"];
    EXPECT_TRUE(code == "connect" || code == "rejected") << code;
    EXPECT_EQ(host.finish(10000), 0);
    expectNoSecret(host);
}

// Waits until channel "a" has ended, and checks that it ended as a refused stream: one
// "rejected" error and no encoder left.
void expectRejected(HostctlProcess& host, int timeoutMs)
{
    ASSERT_TRUE(host.waitForState("a", "DISCONNECTED", timeoutMs));
    const std::vector<std::string> states = host.statesOf("a");
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[states.size() - 2], "ERROR");
    const std::vector<Json> errors = host.broadcastEvents("error", "a");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["data"]["code"], "rejected");
    EXPECT_FALSE(errors[0]["data"].value("message", "").empty());
    EXPECT_TRUE(hasLog(host, "Stream rejected by server (dropped <5s)"));
    EXPECT_TRUE(test::encoderChildren(host.processId()).empty());
}

// The server takes the publish and drops it about two seconds in, as services do with a wrong key;
// the drop comes again with the next attempt.
TEST(BroadcastFaults, WrongKeyDroppedRightAfterGoingLiveIsRejectedOnceTheDropRepeats)
{
    RtmpServer server(QStringLiteral("OTHERKEY42"));
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    HostctlProcess host;
    Json args = startArgs(server.serverUrl());
    args["autoReconnect"] = true;
    host.call("broadcast", "start", args);
    ASSERT_NO_FATAL_FAILURE(expectRejected(host, 30000));
    EXPECT_EQ(host.statesOf("a"), (std::vector<std::string>{"CONNECTING", "LIVE", "RECONNECTING", "CONNECTING", "LIVE",
                                                            "ERROR", "DISCONNECTED"}));
    EXPECT_EQ(host.finish(10000), 0);
    expectNoSecret(host);
}

TEST(BroadcastFaults, KeyRefusedWhenPublishingIsRejected)
{
    RtmpServer server(RtmpServer::Publishing::refusedAtNotification);
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    HostctlProcess host;
    host.call("broadcast", "start", startArgs(server.serverUrl()));
    ASSERT_NO_FATAL_FAILURE(expectRejected(host, 20000));
    EXPECT_EQ(liveCount(host), 0);
    EXPECT_EQ(host.finish(10000), 0);
    expectNoSecret(host);
}

class ServerRestartSoonAfterGoingLive : public testing::TestWithParam<int> {};

// The server goes away while the stream is young and comes back three seconds later.
TEST_P(ServerRestartSoonAfterGoingLive, IsFollowedByAReconnectNotARejection)
{
    RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    HostctlProcess host;
    host.call("broadcast", "start", startArgs(server.serverUrl()));
    ASSERT_TRUE(host.waitForState("a", "LIVE", 10000));
    host.waitFor([](const Json&) { return false; }, GetParam());
    server.stop();
    host.waitFor([](const Json&) { return false; }, 3000);
    ASSERT_TRUE(server.start()) << server.error().toStdString();

    // Back-offs of 2 s after the drop and probes every 2 s while the server is away.
    EXPECT_TRUE(host.waitFor([&](const Json&) { return liveCount(host) == 2; }, 15000));
    EXPECT_TRUE(host.broadcastEvents("error", "a").empty());
    EXPECT_FALSE(hasLog(host, "Stream rejected by server (dropped <5s)"));
    EXPECT_EQ(host.statesOf("a").back(), "LIVE");
    EXPECT_EQ(host.finish(10000), 0);
    expectNoSecret(host);
}

INSTANTIATE_TEST_SUITE_P(SecondsAfterLive, ServerRestartSoonAfterGoingLive, testing::Values(1000, 2000, 4000),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param / 1000) + "s";
                         });

TEST(BroadcastFaults, RightKeyOnAServerThatChecksKeysStaysLive)
{
    RtmpServer server(QString::fromStdString(secretKey));
    HostctlProcess host;
    int encoder = 0;
    ASSERT_NO_FATAL_FAILURE(goLiveAndSettle(server, host, encoder));
    EXPECT_EQ(host.statesOf("a"), (std::vector<std::string>{"CONNECTING", "LIVE"}));
    EXPECT_TRUE(host.broadcastEvents("error", "a").empty());
    EXPECT_EQ(::kill(encoder, 0), 0) << "the encoder of the accepted stream has ended";
    EXPECT_EQ(host.finish(10000), 0);
    expectNoSecret(host);
}

TEST(BroadcastFaults, EncoderKilledWhileLiveIsReplacedAndTheHostSurvives)
{
    RtmpServer server;
    HostctlProcess host;
    int encoder = 0;
    ASSERT_NO_FATAL_FAILURE(goLiveAndSettle(server, host, encoder));
    ASSERT_EQ(::kill(encoder, SIGKILL), 0);

    ASSERT_TRUE(host.waitForState("a", "RECONNECTING", 3000));
    EXPECT_TRUE(host.waitFor([&](const Json&) { return hasLog(host, "Reconnecting…"); }, 2000));
    ASSERT_TRUE(host.waitFor([&](const Json&) { return liveCount(host) == 2; }, 10000));
    const std::vector<int> encoders = test::encoderChildren(host.processId());
    ASSERT_EQ(encoders.size(), 1u);
    EXPECT_NE(encoders.front(), encoder);
    EXPECT_TRUE(host.isRunning());
    EXPECT_EQ(host.finish(10000), 0);
    expectNoSecret(host);
}

TEST(BroadcastFaults, StoppedEncoderIsFoundStalledAndReplaced)
{
    RtmpServer server;
    HostctlProcess host;
    int encoder = 0;
    ASSERT_NO_FATAL_FAILURE(goLiveAndSettle(server, host, encoder));
    ASSERT_EQ(::kill(encoder, SIGSTOP), 0);

    ASSERT_TRUE(host.waitFor([&](const Json&) { return hasLog(host, "Encoder stalled (stream not draining) — reconnecting"); },
                             15000));
    ASSERT_TRUE(host.waitFor([&](const Json&) { return liveCount(host) == 2; }, 12000));
    const std::vector<int> encoders = test::encoderChildren(host.processId());
    ASSERT_EQ(encoders.size(), 1u);
    EXPECT_NE(encoders.front(), encoder);
    EXPECT_NE(::kill(encoder, 0), 0) << "the stalled encoder still exists";
    EXPECT_EQ(host.finish(10000), 0);
    expectNoSecret(host);
}

TEST(BroadcastFaults, ServerRestartIsFollowedByAReconnect)
{
    RtmpServer server;
    HostctlProcess host;
    int encoder = 0;
    ASSERT_NO_FATAL_FAILURE(goLiveAndSettle(server, host, encoder));
    server.stop();
    ASSERT_TRUE(host.waitForState("a", "RECONNECTING", 20000));
    host.waitFor([](const Json&) { return false; }, 1000);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    ASSERT_TRUE(host.waitFor([&](const Json&) { return liveCount(host) == 2; }, 20000));
    EXPECT_EQ(host.finish(10000), 0);
    expectNoSecret(host);
}

TEST(BroadcastFaults, MissingEncoderIsReportedUntilOneAppears)
{
    RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QTemporaryDir searchFolder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), searchFolder.path());
    HostctlProcess host(environment);

    host.call("broadcast", "start", startArgs(server.serverUrl()));
    ASSERT_TRUE(host.waitForState("a", "ERROR", 3000));
    const std::vector<Json> errors = host.broadcastEvents("error", "a");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["data"]["code"], "no-ffmpeg");

    // The real encoder appears on the search path; the next start finds it.
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/bin/ffmpeg"), searchFolder.filePath(QStringLiteral("ffmpeg"))));
    host.call("broadcast", "start", startArgs(server.serverUrl()));
    ASSERT_TRUE(host.waitForState("a", "LIVE", 10000));
    EXPECT_EQ(host.finish(10000), 0);
    expectNoSecret(host);
}

TEST(BroadcastFaults, SessionThatFailsByItselfReleasesTheMicrophone)
{
    test::PulseServer pulse;
    ASSERT_TRUE(pulse.isRunning()) << pulse.error().toStdString();
    const test::LoopbackPort refusing(test::LoopbackPort::Behaviour::refuses);
    ASSERT_NE(refusing.port(), 0);
    HostctlProcess host(QProcessEnvironment::systemEnvironment(), QStringLiteral("pulse"));
    Json args = startArgs("rtmp://127.0.0.1:" + std::to_string(refusing.port()) + "/live");
    args["maxReconnectAttempts"] = 2;
    host.call("broadcast", "start", args);

    // While it retries, the session holds the microphone.
    ASSERT_TRUE(host.waitForState("a", "RECONNECTING", 15000));
    host.waitFor([](const Json&) { return false; }, 500);
    const std::optional<QByteArray> inUse = pulse.pactl({QStringLiteral("list"), QStringLiteral("short"),
                                                         QStringLiteral("source-outputs")});
    ASSERT_TRUE(inUse);
    EXPECT_FALSE(inUse->trimmed().isEmpty());

    ASSERT_TRUE(host.waitForState("a", "DISCONNECTED", 10000));
    host.waitFor([](const Json&) { return false; }, 1000);
    const std::optional<QByteArray> released = pulse.pactl({QStringLiteral("list"), QStringLiteral("short"),
                                                            QStringLiteral("source-outputs")});
    ASSERT_TRUE(released);
    EXPECT_TRUE(released->trimmed().isEmpty()) << released->toStdString();
    EXPECT_EQ(host.finish(10000), 0);
}

}  // namespace
}  // namespace vlm

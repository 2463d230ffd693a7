#include "encoder_children.h"
#include "support/hostctl_process.h"
#include "media_probe.h"
#include "support/rtmp_server.h"
#include "support/seconds_since.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

namespace vlm {
namespace {

using Json = nlohmann::json;
using test::HostctlProcess;
using test::RtmpServer;

Json startArgs(const RtmpServer& server, const std::string& channelId, const std::string& key)
{
    return {{"channelId", channelId}, {"channelName", "Channel " + channelId}, {"serverUrl", server.serverUrl()},
            {"streamKey", key}};
}

void expectNoSecret(const HostctlProcess& host, const std::string& secret)
{
    for (const std::string& line : host.rawLines())
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST(BroadcastLive, ToneGoesLiveWithStatisticsAndIsRecordedAsAac)
{
    RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QTemporaryDir media;
    const QString tone = media.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(test::writeTone(tone, 1000, 30)) << "sox could not write the tone";

    HostctlProcess host;
    ASSERT_TRUE(host.isRunning());
    host.call("audio", "loadTrack", {{"filePath", tone.toStdString()}});
    host.call("audio", "play");
    host.call("broadcast", "start", startArgs(server, "a", "S3CRETKEY"));
    ASSERT_TRUE(host.waitForState("a", "LIVE", 10000));
    EXPECT_EQ(host.statesOf("a"), (std::vector<std::string>{"CONNECTING", "LIVE"}));

    // Four more seconds of statistics while live.
    host.waitFor([](const Json&) { return false; }, 4200);
    std::vector<Json> stats = host.broadcastEvents("stats", "a");
    ASSERT_GE(stats.size(), 4u);
    for (std::size_t index = 1; index < stats.size(); ++index) {
        const std::int64_t gap = stats[index]["t"].get<std::int64_t>() - stats[index - 1]["t"].get<std::int64_t>();
        EXPECT_NEAR(static_cast<double>(gap), 1000.0, 150.0);
    }
    // Once the encoder reports its output size, the bytes only grow.
    for (std::size_t index = stats.size() - 3; index < stats.size(); ++index)
        EXPECT_GT(stats[index]["data"]["bytesSent"].get<std::int64_t>(),
                  stats[index - 1]["data"]["bytesSent"].get<std::int64_t>());
    EXPECT_GT(stats.back()["data"]["bitrateKbps"].get<int>(), 0);

    const auto beforeStop = std::chrono::steady_clock::now();
    host.call("broadcast", "stop", {{"channelId", "a"}});
    ASSERT_TRUE(host.waitForReply("stop", 5000));
    EXPECT_LT(test::secondsSince(beforeStop), 1.5);
    ASSERT_TRUE(host.waitForState("a", "DISCONNECTED", 1000));
    EXPECT_TRUE(test::encoderChildren(host.processId()).empty());
    EXPECT_EQ(host.finish(10000), 0);
    expectNoSecret(host, "S3CRET");

    const QString recording = server.recordingPath(QStringLiteral("S3CRETKEY"));
    ASSERT_TRUE(QFileInfo::exists(recording));
    const std::optional<test::AudioStreamInfo> info = test::probeAudioStream(recording);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->codecName, QStringLiteral("aac"));
    EXPECT_EQ(info->sampleRate, 48000);
    const std::optional<double> toneLevel = test::bandLevel(recording, 950, 1050);
    const std::optional<double> elsewhere = test::bandLevel(recording, 400, 480);
    ASSERT_TRUE(toneLevel && elsewhere);
    EXPECT_GT(*toneLevel, 0.1);
    EXPECT_LT(*elsewhere, *toneLevel / 20);
}

TEST(BroadcastLive, EightChannelsGoLiveAtOnceAndClosingEndsThemQuickly)
{
    RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    HostctlProcess host;
    const std::vector<std::string> ids = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (const std::string& id : ids)
        host.call("broadcast", "start", startArgs(server, id, "key-" + id));
    for (const std::string& id : ids)
        ASSERT_TRUE(host.waitForState(id, "LIVE", 15000)) << id;
    host.call("broadcast", "currentState");
    // Events may follow the reply in the same read.
    const auto reply = host.waitForReply("currentState", 2000);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->value("result", Json()), "LIVE");
    const std::vector<int> encoders = test::encoderChildren(host.processId());
    EXPECT_EQ(encoders.size(), ids.size());

    const auto beforeClose = std::chrono::steady_clock::now();
    EXPECT_EQ(host.finish(10000), 0);
    EXPECT_LT(test::secondsSince(beforeClose), 3.0);
    for (const int pid : encoders)
        EXPECT_NE(::kill(pid, 0), 0) << "encoder " << pid << " outlived the host";
    for (const std::string& id : ids)
        EXPECT_TRUE(QFileInfo::exists(server.recordingPath(QString::fromStdString("key-" + id)))) << id;
}

}  // namespace
}  // namespace vlm

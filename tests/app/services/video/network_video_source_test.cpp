/*
 * Exercises NetworkVideoSource against a local HTTP server and an RTMP server, with clips
 * generated on the fly by ffmpeg. Each test builds a source from an address, may set a decode size
 * for a holder, and waits on its status and on the counts Watch gathers from its signals. Looping
 * MP4 and served HLS must reach playing, while missing, silent or refused inputs end unavailable,
 * and addresses libav may not open are invalid at once. Other tests check that retries happen only
 * on request, that a silent server is cut near kStartLimitMs, and that destroying a source ends
 * its worker.
 */
#include "services/video/network_video_source.h"
#include "services/video/network_video_worker.h"

#include "video_http_server.h"

#include "support/rtmp_server.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using Status = NetworkVideoSource::Status;

// Runs the ffmpeg program to completion; answers whether it succeeded.
bool runFfmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                                        QStringLiteral("error"), QStringLiteral("-y")} + arguments);
    // Fails if the program cannot start, runs past 60 s, crashes or exits non-zero; "-y" lets a
    // rerun overwrite an earlier output.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A one-second test pattern, small enough to generate in a blink.
bool makeClip(const QString& path, const QStringList& outputOptions)
{
    // The testsrc pattern at 96 × 54, ten pictures a second for one second, yields ten pictures
    // per pass through the clip.
    return runFfmpeg(QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                 QStringLiteral("testsrc=size=96x54:rate=10:duration=1"), QStringLiteral("-pix_fmt"),
                                 QStringLiteral("yuv420p")} +
                     outputOptions + QStringList{path});
}

// Counts what a source reports.
struct Watch {
    explicit Watch(NetworkVideoSource& source)
    {
        QObject::connect(&source, &NetworkVideoSource::pictureChanged, [this]() { ++pictures; });
        QObject::connect(&source, &NetworkVideoSource::attemptStarted, [this]() { ++attempts; });
        // Only changes into unavailable count as failures, so moves to loading or playing leave
        // the count alone.
        QObject::connect(&source, &NetworkVideoSource::statusChanged, [this, &source]() {
            if (source.status() == Status::unavailable)
                ++failures;
        });
    }
    int pictures = 0;
    int attempts = 0;
    int failures = 0;
};

class NetworkVideoSourceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start(root.path())); }

    QTemporaryDir root;
    test::VideoHttpServer server;
};

TEST_F(NetworkVideoSourceTest, AnMp4OverHttpPlaysOnPastItsEndAtTheSizeItsHolderAsks)
{
    ASSERT_TRUE(makeClip(root.filePath(QStringLiteral("clip.mp4")),
                         {QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-movflags"), QStringLiteral("+faststart")}));
    NetworkVideoSource source(server.url(QStringLiteral("/clip.mp4")));
    const int holder = 0;
    // The holder key is only an address; 48 × 27 is half the clip's size, so the picture size
    // shows the holder's box was honoured.
    source.setDecodeSize(&holder, QSize(48, 27));
    Watch watch(source);
    EXPECT_EQ(source.status(), Status::loading);
    ASSERT_TRUE(test::waitUntil([&]() { return source.status() == Status::playing; }, 10000));
    EXPECT_EQ(source.picture().size(), QSize(48, 27));
    // The clip holds ten pictures a second for one second: twenty-five mean it went round again.
    QElapsedTimer playing;
    // The timer starts once playing, after the first picture, so 25 pictures at ten a second span
    // about 2.4 s; the 1500 ms floor leaves slack yet fails if pictures go out as fast as they
    // decode.
    playing.start();
    ASSERT_TRUE(test::waitUntil([&]() { return watch.pictures >= 25; }, 15000)) << watch.pictures;
    EXPECT_GE(playing.elapsed(), 1500) << "pictures are paced by their timestamps";
    EXPECT_EQ(source.status(), Status::playing);
    EXPECT_EQ(watch.failures, 0);
}

TEST_F(NetworkVideoSourceTest, AMissingAddressLoadsThenFailsAndTriesAgainOnlyWhenShownAnew)
{
    NetworkVideoSource source(server.url(QStringLiteral("/missing.mp4")));
    Watch watch(source);
    EXPECT_EQ(source.status(), Status::loading);
    ASSERT_TRUE(test::waitUntil([&]() { return source.status() == Status::unavailable; }, 13000));
    // Exactly one request reached the server for the whole first attempt.
    EXPECT_EQ(server.requestsFor("/missing.mp4"), 1);
    // No timer brings it back on its own.
    test::pumpEvents(2500);
    EXPECT_EQ(server.requestsFor("/missing.mp4"), 1);
    EXPECT_EQ(watch.attempts, 1);

    // The status is back at loading synchronously, as the next check shows without pumping any
    // events.
    source.retryIfFailed();
    EXPECT_EQ(source.status(), Status::loading);
    ASSERT_TRUE(test::waitUntil([&]() { return watch.failures == 2; }, 13000));
    EXPECT_EQ(server.requestsFor("/missing.mp4"), 2);
}

TEST_F(NetworkVideoSourceTest, AServerThatNeverAnswersIsCutAtTheStartLimit)
{
    NetworkVideoSource source(server.url(QStringLiteral("/silent")));
    QElapsedTimer sinceStart;
    sinceStart.start();
    ASSERT_TRUE(test::waitUntil([&]() { return source.status() != Status::loading; }, 20000));
    const qint64 elapsed = sinceStart.elapsed();
    EXPECT_EQ(source.status(), Status::unavailable);
    // Elapsed time runs from construction, so the window from 200 ms before to 1.5 s after
    // kStartLimitMs ties the failure to the start limit rather than to the 20 s wait.
    EXPECT_GE(elapsed, NetworkVideoSource::kStartLimitMs - 200);
    EXPECT_LE(elapsed, NetworkVideoSource::kStartLimitMs + 1500);
}

TEST_F(NetworkVideoSourceTest, ClosingASourceEndsItsBlockedRead)
{
    // Counting relative to the workers already running keeps the check independent of sources left
    // over from other tests.
    const int before = runningNetworkVideoWorkers();
    {
        NetworkVideoSource source(server.url(QStringLiteral("/silent")));
        // Waiting until the server has logged the request makes sure the worker is inside its read
        // when the block ends and the source is destroyed.
        ASSERT_TRUE(test::waitUntil([&]() { return server.requestsFor("/silent") == 1; }, 5000));
        EXPECT_EQ(runningNetworkVideoWorkers(), before + 1);
    }
    // The server never answers, so the count can only fall back within a second if destruction
    // interrupts the pending read.
    EXPECT_TRUE(test::waitUntil([&]() { return runningNetworkVideoWorkers() == before; }, 1000));
}

TEST_F(NetworkVideoSourceTest, AnHlsPlaylistCannotReachALocalFile)
{
    ASSERT_TRUE(makeClip(root.filePath(QStringLiteral("segment.ts")), {QStringLiteral("-c:v"), QStringLiteral("mpeg2video"),
                                                                       QStringLiteral("-f"), QStringLiteral("mpegts")}));
    // Writes a one-segment playlist naming the given segment; false if the file cannot be opened
    // or nothing is written.
    const auto writePlaylist = [&](const QString& name, const QString& segment) {
        QFile file(root.filePath(name));
        return file.open(QIODevice::WriteOnly) &&
               file.write(QStringLiteral("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n"
                                         "#EXTINF:1.0,\n%1\n#EXT-X-ENDLIST\n")
                              .arg(segment)
                              .toUtf8()) > 0;
    };
    // The same segment, once through the server and once as a file next to it.
    ASSERT_TRUE(writePlaylist(QStringLiteral("served.m3u8"), server.url(QStringLiteral("/segment.ts"))));
    // This line points at the very segment the served playlist reaches over HTTP, so the only
    // difference between the two is the segment's scheme.
    ASSERT_TRUE(writePlaylist(QStringLiteral("local.m3u8"), QStringLiteral("file://") + root.filePath(QStringLiteral("segment.ts"))));

    NetworkVideoSource served(server.url(QStringLiteral("/served.m3u8")));
    ASSERT_TRUE(test::waitUntil([&]() { return served.status() != Status::loading; }, 13000));
    EXPECT_EQ(served.status(), Status::playing);

    NetworkVideoSource local(server.url(QStringLiteral("/local.m3u8")));
    ASSERT_TRUE(test::waitUntil([&]() { return local.status() != Status::loading; }, 13000));
    // Both playlists come over HTTP, so the refusal concerns the file address inside this one, and
    // it leaves no picture at all.
    EXPECT_EQ(local.status(), Status::unavailable);
    EXPECT_TRUE(local.picture().isNull());
}

TEST_F(NetworkVideoSourceTest, AStreamDescriptionFetchedOverHttpCannotOpenAnRtpReceiver)
{
    // Left to itself, libav would listen on this port for anyone's packets until the start limit.
    QFile description(root.filePath(QStringLiteral("camera.sdp")));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write("v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=camera\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
                      "m=video 5794 RTP/AVP 96\r\na=rtpmap:96 MP4V-ES/90000\r\n");
    description.close();
    NetworkVideoSource source(server.url(QStringLiteral("/camera.sdp")));
    // Reaching a final status within 5 s has to come from an immediate refusal, not from the start
    // limit running out.
    ASSERT_TRUE(test::waitUntil([&]() { return source.status() != Status::loading; }, 5000))
        << "refused at once, not held until the start limit";
    EXPECT_EQ(source.status(), Status::unavailable);
}

TEST(NetworkVideoSourceAddressTest, AnAddressLibavMayNotOpenIsInvalidAtOnce)
{
    // Each address is rejected in the constructor, before any event runs: an RTSP and an SRT
    // address, and an HTTP address with an unclosed IPv6 bracket.
    for (const char* address : {"rtsp://127.0.0.1/live", "http://[::1", "srt://127.0.0.1:9000"}) {
        NetworkVideoSource source(QString::fromLatin1(address));
        EXPECT_EQ(source.status(), Status::invalid) << address;
    }
}

TEST(NetworkVideoSourceRtmpTest, AStreamPublishedToTheServerPlaysAndComesBackAfterABreak)
{
    test::RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const QString address = QString::fromStdString(server.serverUrl()) + QStringLiteral("/camera");
    const auto publish = [&](QProcess& publisher) {
        // "-re" paces the input in real time like a camera, and "-g 15" puts a keyframe every
        // second at 15 pictures a second, so a player joining late soon has a picture to start
        // from.
        publisher.start(QStringLiteral("ffmpeg"),
                        {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-re"),
                         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("testsrc=size=160x90:rate=15"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                         QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-tune"),
                         QStringLiteral("zerolatency"), QStringLiteral("-g"), QStringLiteral("15"), QStringLiteral("-f"),
                         QStringLiteral("flv"), address});
        return publisher.waitForStarted(5000);
    };
    QProcess publisher;
    ASSERT_TRUE(publish(publisher));
    // A player that comes before the publisher finds nothing yet: wait for the recording to start.
    ASSERT_TRUE(test::waitUntil([&]() { return QFile(server.recordingPath(QStringLiteral("camera"))).size() > 0; }, 10000));

    NetworkVideoSource source(address);
    Watch watch(source);
    // Five pictures at 160 × 90 show real decoding from the published stream, not just a status
    // change.
    ASSERT_TRUE(test::waitUntil([&]() { return source.status() == Status::playing && watch.pictures >= 5; }, 12000));
    EXPECT_EQ(source.picture().size(), QSize(160, 90));

    // The server goes away: the last picture stays up.
    publisher.kill();
    publisher.waitForFinished();
    server.stop();
    const int picturesAtBreak = watch.pictures;
    const int attemptsAtBreak = watch.attempts;
    // A new attempt after the break shows the source reconnects on its own while its status stays
    // playing and the last picture is kept.
    ASSERT_TRUE(test::waitUntil([&]() { return watch.attempts > attemptsAtBreak; }, 15000));
    EXPECT_EQ(source.status(), Status::playing);
    EXPECT_FALSE(source.picture().isNull());

    // Server and publisher return on the same address; more than five new pictures and no failure
    // at any point show recovery without passing through unavailable.
    ASSERT_TRUE(server.start());
    QProcess again;
    ASSERT_TRUE(publish(again));
    EXPECT_TRUE(test::waitUntil([&]() { return watch.pictures > picturesAtBreak + 5; }, 30000));
    EXPECT_EQ(watch.failures, 0);
    again.kill();
    again.waitForFinished();
}

}  // namespace
}  // namespace vlm::app

/*
 * Tests MjpegFrameSource against a Python-scripted HTTP server that replays numbered test pictures
 * under a named scenario, and also checks decodeWidthFor and the MjpegFrameSources registry on
 * their own. Each network test starts a ScriptedServer, builds a source on its URL, then polls
 * with waitUntil until the picture, the failed state or the reconnecting state changes. Retry
 * timing is checked against the request times the script prints. shownNumber reads the number
 * drawn into the picture on show, so the values 100, 101 and 102 tell which served frame is
 * visible. residentKiB samples resident memory so that the flood scenario can bound its growth.
 */
#include "services/mjpeg/mjpeg_frame_source.h"

#include "services/camera/synthetic_frame_pattern.h"
#include "services/mjpeg/jpeg_encoder.h"
#include "services/mjpeg/mjpeg_stream_refusals.h"
#include "scripted_mjpeg_server.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace vlm::app {
namespace {

using test::ScriptedServer;
using test::waitUntil;

// Tests treat an empty result as nothing numbered being on show, so a wait on has_value() is a
// wait for the first decoded frame.
std::optional<int> shownNumber(const MjpegFrameSource& source)
{
    return SyntheticFramePattern::readFrameNumber(source.picture());
}

// Reads the VmRSS line of /proc/self/status in KiB, so it works only on Linux; for "VmRSS:
// 12345 kB", mid(6) drops the prefix, trimming and splitting leave "12345" first, giving 12345.
// Returns -1 when the file cannot be opened or has no such line, and the flood test asserts
// against that value.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

TEST(MjpegFrameSource, RetriesEveryTwoSecondsUntilTheStreamAnswersThenShowsItsPictures)
{
    ScriptedServer server;
    ASSERT_TRUE(server.start(QStringLiteral("notfound-then-stream"), 3));
    MjpegFrameSource source(server.url());
    // The scenario answers the first request with a failure, so the source must report failure
    // within 3 s and must not show a picture.
    ASSERT_TRUE(waitUntil([&]() { return source.isFailed(); }, 3000));
    EXPECT_TRUE(source.picture().isNull());
    ASSERT_TRUE(waitUntil([&]() { return shownNumber(source).has_value(); }, 10000));
    const std::vector<double> times = server.requestTimes();
    // Four requests in all, the last of them the one that streamed; gaps of 2 s within 0.3 s show
    // a fixed retry delay and no back-off.
    ASSERT_EQ(times.size(), 4u);
    for (std::size_t index = 1; index < times.size(); ++index)
        EXPECT_NEAR(times[index] - times[index - 1], 2.0, 0.3) << "between requests " << index - 1 << " and " << index;
    EXPECT_FALSE(source.isFailed());
    // The stream cycles through its frames; the picture follows.
    const int first = *shownNumber(source);
    // Waiting for the number to change shows that decoding goes on after the first frame; the
    // bounds are the three frames that start(…, 3) drew.
    ASSERT_TRUE(waitUntil([&]() { return shownNumber(source) != first; }, 3000));
    EXPECT_GE(*shownNumber(source), 100);
    EXPECT_LE(*shownNumber(source), 102);
}

TEST(MjpegFrameSource, ShowsThePicturesOfAChunkedStream)
{
    ScriptedServer server;
    ASSERT_TRUE(server.start(QStringLiteral("chunked-stream"), 3));
    MjpegFrameSource source(server.url());
    ASSERT_TRUE(waitUntil([&]() { return shownNumber(source).has_value(); }, 10000));
    std::set<int> seen;
    ASSERT_TRUE(waitUntil(
        [&]() {
            // value_or(-1) puts -1 into the set at any poll where no number can be read, which
            // makes the equality below fail.
            seen.insert(shownNumber(source).value_or(-1));
            return seen.size() >= 3;
        },
        5000));
    // Chunk framing left in a picture would spoil its decoding: every picture is one of the frames.
    EXPECT_EQ(seen, (std::set<int>{100, 101, 102}));
    EXPECT_FALSE(source.isFailed());
    EXPECT_FALSE(source.isUndecodable());
    // A single request shows that the whole chunked body was read on one connection with no
    // reconnect.
    EXPECT_EQ(server.requestTimes().size(), 1u);
}

TEST(MjpegFrameSource, SendsTheCredentialsOfTheAddressAndNamesTheHost)
{
    struct Case {
        const char* userInfo;
        bool showsPictures;
    };
    // Only the right user and password in the address show pictures; a missing or wrong pair ends
    // in failure with no picture.
    for (const Case& row : {Case{"viewer:secret@", true}, Case{"", false}, Case{"viewer:wrong@", false}}) {
        SCOPED_TRACE(row.userInfo);
        ScriptedServer server;
        ASSERT_TRUE(server.start(QStringLiteral("needs-credentials"), 2));
        MjpegFrameSource source(QLatin1String("http://") + QLatin1String(row.userInfo) +
                                QStringLiteral("127.0.0.1:%1/stream.mjpeg").arg(server.port));
        if (row.showsPictures) {
            EXPECT_TRUE(waitUntil([&]() { return shownNumber(source).has_value(); }, 10000));
        } else {
            EXPECT_TRUE(waitUntil([&]() { return source.isFailed(); }, 10000));
            EXPECT_TRUE(source.picture().isNull());
        }
        // The script prints a "HOST " line with the Host header it received. It must be exactly
        // address and port, so the user info of the URL never reaches the header.
        const int host = server.process.waitForLine([](const std::string& line) { return line.rfind("HOST ", 0) == 0; },
                                                    5000);
        ASSERT_GE(host, 0);
        EXPECT_EQ(server.process.lines()[std::size_t(host)], "HOST 127.0.0.1:" + std::to_string(server.port));
    }
}

TEST(MjpegFrameSource, DoesNotFollowARedirect)
{
    QTcpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen(QHostAddress::LocalHost, 0));
    // Counts every connection that reaches the redirect target; a followed redirect would make it
    // non-zero.
    int visits = 0;
    QObject::connect(&elsewhere, &QTcpServer::newConnection, [&]() {
        while (elsewhere.nextPendingConnection() != nullptr)
            ++visits;
    });
    ScriptedServer server;
    ASSERT_TRUE(server.start(QStringLiteral("redirect"), 1,
                             QStringLiteral("http://127.0.0.1:%1/stream.mjpeg").arg(elsewhere.serverPort())));
    MjpegFrameSource source(server.url());
    // A second request to the scripted server means the source retried the original address rather
    // than following the redirect.
    ASSERT_TRUE(waitUntil([&]() { return server.requestTimes().size() >= 2; }, 5000));
    EXPECT_EQ(visits, 0);
    EXPECT_TRUE(source.isFailed());
    EXPECT_TRUE(source.picture().isNull());
}

TEST(MjpegFrameSource, PictureWithoutAnEndMarkerKeepsMemoryBoundedAndIsRetried)
{
    ScriptedServer server;
    ASSERT_TRUE(server.start(QStringLiteral("flood"), 1));
    const qint64 before = residentKiB();
    ASSERT_GT(before, 0);
    qint64 peak = before;
    MjpegFrameSource source(server.url());
    // The cap (8 MiB) cuts the attempt well before the 50 MB are through; the next one starts 2 s later.
    const bool retried = waitUntil(
        [&]() {
            peak = std::max(peak, residentKiB());
            return server.requestTimes().size() >= 2;
        },
        30000);
    ASSERT_TRUE(retried);
    // The script prints FLOOD-CUT when the client closed before the whole body was sent.
    const int cut = server.process.waitForLine([](const std::string& line) { return line.rfind("FLOOD-CUT ", 0) == 0; }, 3000);
    ASSERT_GE(cut, 0) << "the first attempt read all 50 MB";
    // 32 * 1024 KiB is 32 MiB of growth, well under the flooded 50 MB. The peak is only sampled at
    // each poll.
    EXPECT_LT(peak - before, 32 * 1024) << "resident memory grew by " << (peak - before) << " KiB";
    EXPECT_TRUE(source.isFailed());
}

TEST(MjpegFrameSource, SilentBodyIsAFailureAndTheStreamRecovers)
{
    ScriptedServer server;
    ASSERT_TRUE(server.start(QStringLiteral("stall"), 2));
    MjpegFrameSource source(server.url());
    ASSERT_TRUE(waitUntil([&]() { return shownNumber(source) == 100; }, 5000));
    // After frame 100 the body goes silent, so the source must switch to reconnecting within the
    // silence limit plus 1.5 s of slack.
    ASSERT_TRUE(waitUntil([&]() { return source.isReconnecting(); }, MjpegFrameSource::kBodySilenceMs + 1500));
    // The stopped stream's last picture is not shown as if it were live.
    EXPECT_TRUE(source.isFailed());
    EXPECT_TRUE(source.picture().isNull());
    // The second request serves frame 101, so seeing 101 proves the picture came from the new
    // connection.
    ASSERT_TRUE(waitUntil([&]() { return shownNumber(source) == 101; }, 4000));
    EXPECT_FALSE(source.isReconnecting());
    EXPECT_FALSE(source.isFailed());
    const std::vector<double> times = server.requestTimes();
    ASSERT_GE(times.size(), 2u);
    // The gap between requests is the body-silence limit plus the 2 s retry delay, within 0.6 s.
    EXPECT_NEAR(times[1] - times[0], MjpegFrameSource::kBodySilenceMs / 1000.0 + 2.0, 0.6);
}

TEST(MjpegFrameSource, AStreamThatStopsAndIsThenRefusedShowsNoPicture)
{
    ScriptedServer server;
    ASSERT_TRUE(server.start(QStringLiteral("stream-then-forbidden"), 3));
    MjpegFrameSource source(server.url());
    ASSERT_TRUE(waitUntil([&]() { return shownNumber(source).has_value(); }, 5000));
    // When the stream ends, the last picture must be cleared at once rather than kept while the
    // refused requests follow.
    ASSERT_TRUE(waitUntil([&]() { return source.isFailed(); }, 3000));
    EXPECT_TRUE(source.picture().isNull());
    // The picture stays empty through at least three requests, so no later refusal brings the old
    // frame back.
    ASSERT_TRUE(waitUntil([&]() { return server.requestTimes().size() >= 3; }, 6000));
    EXPECT_TRUE(source.isFailed());
    EXPECT_TRUE(source.picture().isNull());
}

TEST(MjpegFrameSource, ARefusalThatOutlastsTheMainsPingIsReportedOnce)
{
    const struct {
        const char* scenario;
        int reports;
    } cases[] = {{"forbidden", 1}, {"forbidden-then-stream", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        ScriptedServer server;
        ASSERT_TRUE(server.start(QString::fromLatin1(c.scenario), 2));
        QElapsedTimer clock;
        clock.start();
        MjpegFrameSource source(server.url());
        std::vector<qint64> reportedAt;
        const QString url = server.url();
        // The source is the context object, so Qt drops this connection when the source is
        // destroyed at the end of the iteration. Matching on url ignores refusals of other
        // addresses sent through the shared instance.
        QObject::connect(&MjpegStreamRefusals::instance(), &MjpegStreamRefusals::refused, &source,
                         [&](const QString& refused) {
                             if (refused == url)
                                 reportedAt.push_back(clock.elapsed());
                         });
        // Runs the event loop for the proof window plus 5 s, long enough for a second report to
        // appear if the source repeated it.
        test::pumpEvents(MjpegFrameSource::kRefusalProofMs + 5000);
        ASSERT_EQ(int(reportedAt.size()), c.reports);
        if (c.reports > 0)
            EXPECT_GE(reportedAt.front(), MjpegFrameSource::kRefusalProofMs);
        else
            EXPECT_TRUE(shownNumber(source).has_value());
    }
}

TEST(MjpegFrameSource, UnreadableAddressFailsWithoutRetrying)
{
    // An unparsable string, a file URL, an rtsp URL and an http URL with no host must all fail
    // without a network attempt.
    for (const char* url : {"not a url", "file:///etc/passwd", "rtsp://10.0.0.1/x", "http://"}) {
        SCOPED_TRACE(url);
        MjpegFrameSource source(QString::fromLatin1(url));
        int attempts = 0;
        QObject::connect(&source, &MjpegFrameSource::attemptStarted, [&]() { ++attempts; });
        ASSERT_TRUE(waitUntil([&]() { return source.isFailed(); }, 1000));
        // Pumping past the retry delay shows that no retry was scheduled after the failure.
        test::pumpEvents(MjpegFrameSource::kRetryDelayMs + 300);
        EXPECT_EQ(attempts, 0);
    }
}

TEST(MjpegFrameSource, DecodeWidthFollowsTheTileWithinItsBounds)
{
    struct WidthCase {
        double logical;
        double ratio;
        int expected;
    };
    // The table asks for logical width times ratio, clamped to 64..1280, with zero or non-finite
    // widths treated as 320 logical: 200×2 gives 400, 10 gives 64, 2000 gives 1280, 0 and INFINITY
    // give 320, and NAN×2 gives 640.
    const WidthCase cases[] = {
        {200, 2.0, 400}, {10, 1.0, 64}, {2000, 1.0, 1280}, {0, 1.0, 320}, {INFINITY, 1.0, 320}, {NAN, 2.0, 640},
    };
    for (const WidthCase& widthCase : cases)
        EXPECT_EQ(MjpegFrameSource::decodeWidthFor(widthCase.logical, widthCase.ratio), widthCase.expected)
            << widthCase.logical << " x " << widthCase.ratio;
}

TEST(MjpegFrameSource, DecodesAtMostAtTheStreamsOwnSize)
{
    // The scripted stream sends 320 x 240 pictures.
    struct SizeCase {
        int askedWidth;
        QSize decoded;
    };
    // Widths above 320 are capped at the stream's 320×240; 160 halves both sides to 160×120, which
    // keeps the aspect ratio.
    const SizeCase cases[] = {{1280, QSize(320, 240)}, {321, QSize(320, 240)}, {320, QSize(320, 240)}, {160, QSize(160, 120)}};
    ScriptedServer server;
    ASSERT_TRUE(server.start(QStringLiteral("stream"), 3));
    for (const SizeCase& sizeCase : cases) {
        MjpegFrameSource source(server.url());
        // setDecodeWidth takes an owner pointer, and the address of this local serves that role
        // for each case.
        const int holder = 0;
        source.setDecodeWidth(&holder, sizeCase.askedWidth);
        // Each case builds a new source on the same server, so the picture checked is decoded at
        // that case's width.
        ASSERT_TRUE(waitUntil([&]() { return !source.picture().isNull(); }, 10000)) << sizeCase.askedWidth;
        EXPECT_EQ(source.picture().size(), sizeCase.decoded) << "asked for " << sizeCase.askedWidth;
    }
}

TEST(MjpegFrameSources, OneSourcePerAddressWhileHeld)
{
    const QString url = QStringLiteral("http://127.0.0.1:9/stream.mjpeg");
    std::shared_ptr<MjpegFrameSource> first = MjpegFrameSources::acquire(url);
    std::shared_ptr<MjpegFrameSource> second = MjpegFrameSources::acquire(url);
    // While a shared_ptr is held, acquiring the same address returns the same source; another port
    // gives a different one.
    EXPECT_EQ(first, second);
    EXPECT_NE(MjpegFrameSources::acquire(QStringLiteral("http://127.0.0.1:10/stream.mjpeg")), first);
}

}  // namespace
}  // namespace vlm::app

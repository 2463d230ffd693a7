#include "services/mjpeg/mjpeg_frame_source.h"

#include "scripted_mjpeg_server.h"
#include "support/claimed_size_pictures.h"
#include "support/resident_memory.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include <ctime>
#include <iostream>

namespace vlm::app {
namespace {

using test::ScriptedServer;
using test::waitUntil;

// The share of one core this process used while the condition was awaited or the time ran.
class CpuShare {
public:
    CpuShare() : _cpuStart(std::clock()) { _wall.start(); }
    double ofOneCore() const
    {
        const double cpuSeconds = double(std::clock() - _cpuStart) / CLOCKS_PER_SEC;
        return cpuSeconds / std::max(0.001, _wall.elapsed() / 1000.0);
    }

private:
    std::clock_t _cpuStart;
    QElapsedTimer _wall;
};

int linesStartingWith(ScriptedServer& server, const std::string& prefix)
{
    int count = 0;
    for (const std::string& line : server.process.lines())
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

TEST(MjpegFrameSourceHostile, HeaderLinesWithoutEndFailTheStreamWithoutSpinning)
{
    for (const char* scenario :
         {"endless-part-head", "slow-part-head", "endless-response-head", "slow-response-head"}) {
        SCOPED_TRACE(scenario);
        ScriptedServer server;
        ASSERT_TRUE(server.start(QString::fromLatin1(scenario), 1));
        const test::ResidentMemoryPeak memory;
        CpuShare cpu;
        QElapsedTimer clock;
        clock.start();
        MjpegFrameSource source(server.url());
        ASSERT_TRUE(waitUntil([&]() { return source.isFailed(); }, 15000));
        const qint64 failedAfterMs = clock.elapsed();
        // The next attempt is met with the same endless head.
        ASSERT_TRUE(waitUntil([&]() { return server.requestTimes().size() >= 2; }, 30000));
        const double share = cpu.ofOneCore();
        std::cout << scenario << ": failed after " << failedAfterMs << " ms, " << int(share * 100)
                  << " % of a core, peak memory growth " << memory.growthKiB() << " KiB\n";
        EXPECT_TRUE(source.isFailed());
        EXPECT_TRUE(source.picture().isNull());
        // The first attempt ended by the viewer hanging up.
        EXPECT_GE(linesStartingWith(server, "CUT "), 1);
        EXPECT_LT(share, 0.25);
        EXPECT_LT(memory.growthKiB(), 32 * 1024);
    }
}

TEST(MjpegFrameSourceHostile, LettingGoOfTheLastHolderHangsUpAtOnce)
{
    struct Case {
        const char* scenario;
        // The connection shows a picture when the last holder lets go, or is still reading the head.
        bool waitsForPicture;
        // An endless head that comes fast may be cut by its cap before the holder lets go; either
        // way the connection may not outlive the holder.
        bool isOpenAtRelease;
    };
    for (const Case& row : {Case{"watched-stream", true, true}, Case{"slow-response-head", false, true},
                            Case{"endless-response-head", false, false}}) {
        SCOPED_TRACE(row.scenario);
        ScriptedServer server;
        ASSERT_TRUE(server.start(QString::fromLatin1(row.scenario), 2));
        std::shared_ptr<MjpegFrameSource> source = MjpegFrameSources::acquire(server.url());
        source->setDecodeWidth(&server, 320);
        if (row.waitsForPicture) {
            ASSERT_TRUE(waitUntil([&]() { return !source->picture().isNull(); }, 10000));
        } else {
            ASSERT_TRUE(waitUntil([&]() { return !server.requestTimes().empty(); }, 10000));
            // Well inside the head's 10 s, with header lines arriving all along.
            test::pumpEvents(1000);
        }
        if (row.isOpenAtRelease) {
            ASSERT_FALSE(source->isFailed());
            EXPECT_EQ(linesStartingWith(server, "CLOSED "), 0);
        }
        source->removeHolder(&server);
        QElapsedTimer clock;
        clock.start();
        source.reset();
        const int closed = server.process.waitForLine(
            [](const std::string& line) { return line.rfind("CLOSED ", 0) == 0; }, 5000);
        std::cout << row.scenario << ": the server saw the hang-up " << clock.elapsed()
                  << " ms after the last holder let go\n";
        EXPECT_GE(closed, 0) << "the connection stayed open";
    }
}

TEST(MjpegFrameSourceHostile, AFrameClaimingAHugePictureFailsTheStreamUndecoded)
{
    namespace claimed = test::claimed_size;
    struct Case {
        const char* name;
        QByteArray jpeg;
    };
    const std::vector<Case> cases{
        {"progressive 46000 square", claimed::jpeg(QSize(46000, 46000), true)},
        {"baseline 46000 square", claimed::jpeg(QSize(46000, 46000), false)},
        {"progressive 30000 square", claimed::jpeg(QSize(30000, 30000), true)},
        {"baseline 30000 square", claimed::jpeg(QSize(30000, 30000), false)},
        {"progressive 9000 square", claimed::jpeg(QSize(9000, 9000), true)},
        {"baseline 9000 square", claimed::jpeg(QSize(9000, 9000), false)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedServer server;
        ASSERT_TRUE(server.start(QStringLiteral("stream"), {row.jpeg}));
        const test::ResidentMemoryPeak memory;
        ASSERT_TRUE(memory.isMeasuring());
        MjpegFrameSource source(server.url());
        // Failed by the first frame, long before the stream's own time limits could fail it.
        ASSERT_TRUE(waitUntil([&]() { return source.isFailed(); }, 3000));
        // The retry meets the same frame and fails again.
        ASSERT_TRUE(waitUntil([&]() { return server.requestTimes().size() >= 2; }, 5000));
        test::pumpEvents(300);
        EXPECT_TRUE(source.isFailed());
        EXPECT_TRUE(source.picture().isNull());
        EXPECT_LT(memory.growthKiB(), 50 * 1024);
    }
}

TEST(MjpegFrameSourceHostile, AFullHdStreamStillShows)
{
    ScriptedServer server;
    ASSERT_TRUE(server.start(QStringLiteral("stream"), {test::claimed_size::realJpeg(QSize(1920, 1080))}));
    MjpegFrameSource source(server.url());
    ASSERT_TRUE(waitUntil([&]() { return !source.picture().isNull(); }, 5000));
    EXPECT_FALSE(source.isFailed());
    EXPECT_FALSE(source.isUndecodable());
    EXPECT_EQ(source.picture().size(), QSize(MjpegFrameSource::kDefaultDecodeWidth, 180));
}

}  // namespace
}  // namespace vlm::app

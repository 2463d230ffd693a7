/*
 * Times the DJ screen's rig against two yardsticks. One test makes a ten-minute stereo MP3 with
 * the ffmpeg program. It then runs five alternating rounds, timing the ffmpeg program decoding the
 * file and the view model loading it onto a deck. It keeps the fastest of each and the longest gap
 * between ticks of a 1 ms timer during the loads. The other test starts both decks playing two
 * tones at 1280x720 and reports the UI thread's CPU over ten seconds of event pumping.
 */
#include "dj_render_rig.h"

#include "views/screens/dj/mixer_strip.h"
#include "views/screens/dj/deck_buttons.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace vlm::test {
namespace {

qint64 threadCpuNanos()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // CPU time of the calling thread only, joined into nanoseconds: 2 s and 500 ns give
    // 2,000,000,500.
    return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The ffmpeg program's time to decode the file as the studio does (s16, 48 kHz, stereo).
double ffmpegDecodeSeconds(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                            QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ar"),
                                            QStringLiteral("48000"), QStringLiteral("-ac"), QStringLiteral("2"),
                                            QStringLiteral("-y"), QStringLiteral("/dev/null")});
    // A run that fails or takes over two minutes gives -1, which the caller asserts against; the
    // timed span includes starting the process.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        return -1.0;
    return timer.nsecsElapsed() / 1e9;
}

class DjBenchmarks : public DjRenderRig {};

TEST_F(DjBenchmarks, LoadingATenMinuteMp3AgainstTheFfmpegProgram)
{
    const QString mp3 = home.filePath(QStringLiteral("ten minutes.mp3"));
    QProcess make;
    make.start(QStringLiteral("ffmpeg"),
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                QStringLiteral("-i"), QStringLiteral("sine=frequency=440:sample_rate=44100:duration=600"),
                QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-b:a"), QStringLiteral("192k"), mp3});
    ASSERT_TRUE(make.waitForFinished(300000) && make.exitCode() == 0) << make.readAllStandardError().toStdString();
    start();

    // Alternating runs; the fastest of each side, so a busy machine weighs least.
    double ours = 1e9;
    double theirs = 1e9;
    qint64 longestStallMs = 0;
    for (int run = 0; run < 5; ++run) {
        const double ffmpeg = ffmpegDecodeSeconds(mp3);
        ASSERT_GT(ffmpeg, 0.0) << "the ffmpeg program failed";
        theirs = std::min(theirs, ffmpeg);

        QElapsedTimer sinceTick;
        qint64 stall = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&]() {
            // restart() returns the milliseconds since the previous tick and rearms the timer, so
            // the largest value is the longest stretch without a tick; with a 1 ms interval, any
            // longer gap shows.
            stall = std::max(stall, sinceTick.restart());
        });
        QElapsedTimer timer;
        timer.start();
        sinceTick.start();
        ticker.start();
        // Even runs load deck A and odd runs deck B, each under its own track id.
        auto load = vm().loadDeck(run % 2 == 0 ? QStringLiteral("A") : QStringLiteral("B"),
                                  track(QStringLiteral("long-%1").arg(run), QStringLiteral("Ten minutes"), mp3, 0.0));
        ASSERT_TRUE(waitUntil([&]() { return load.isReady(); }, 120000));
        const double seconds = timer.nsecsElapsed() / 1e9;
        ticker.stop();
        ours = std::min(ours, seconds);
        longestStallMs = std::max(longestStallMs, stall);
        std::printf("run %d: ffmpeg %.3f s, deck load through the view model %.3f s, longest event-loop stall %lld ms\n",
                    run + 1, ffmpeg, seconds, static_cast<long long>(stall));
    }
    // Deck A took the loads of runs 1, 3 and 5, so its duration must come out near the file's 600
    // seconds.
    ASSERT_TRUE(waitUntil([&]() { return vm().state().deckA.durationSec > 599.0; }, 5000));
    const double ratio = ours / theirs;
    std::printf("10-minute MP3: deck load %.3f s, ffmpeg %.3f s, ratio %.2f (target <= 1.2), longest stall %lld ms\n",
                ours, theirs, ratio, static_cast<long long>(longestStallMs));
}

TEST_F(DjBenchmarks, TheScreenWithBothDecksPlayingUsesLittleOfOneCore)
{
    start(1280, 720);
    queue({track(QStringLiteral("tone-a"), QStringLiteral("Tone A 440"), toneA, 124.0),
           track(QStringLiteral("tone-b"), QStringLiteral("Tone B 660"), toneB, 128.0)});
    loadFromQueue(QStringLiteral("A"), 0);
    loadFromQueue(QStringLiteral("B"), 1);
    click(panel(QStringLiteral("A"))->transport()->playButton());
    click(panel(QStringLiteral("B"))->transport()->playButton());
    ASSERT_TRUE(waitUntil([&]() { return vm().state().deckA.isPlaying && vm().state().deckB.isPlaying; }));
    // A second of pumping before the clocks are read, so the measured window starts with both
    // decks already under way.
    pumpEvents(1000);

    const qint64 cpuBefore = threadCpuNanos();
    QElapsedTimer wall;
    wall.start();
    pumpEvents(10000);
    // Thread CPU over wall time: 1.5 s of CPU in 10 s of pumping gives 0.15, printed as 15 %.
    const double cpuShare = static_cast<double>(threadCpuNanos() - cpuBefore) / static_cast<double>(wall.nsecsElapsed());
    std::printf("both decks playing, 1280x720, 10 s: UI thread %.1f %% of one core (target < 20 %%)\n", cpuShare * 100);
    EXPECT_TRUE(vm().state().deckA.isPlaying && vm().state().deckB.isPlaying);
}

}  // namespace
}  // namespace vlm::test

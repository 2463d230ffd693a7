/*
 * Tests the program frame tap, which on a fixed beat of kPeriodMs asks a capture for a frame and
 * hands it to a sink with a presentation time, and the captures that feed it. TapProbe stands in
 * for both ends: it counts captures, overlapping runs and the times the sink receives, and can
 * slow, hold, empty or fail a capture or make the sink throw. Further tests check
 * fittedBoundaryFrameCapture fitting a named widget into a black frame, conversion of image
 * formats to opaque RGBA over black, resilientProgramCapture repeating its last good frame when a
 * render fails, and that the tap keeps delivering without an event loop or with busy program
 * workers. Several tests stop or delete the tap while a capture is held, then wait so nothing
 * still running reads their locals after they return.
 */
#include "platform/completion_gate.h"
#include "support/finish_task.h"
#include "support/wait_until.h"
#include "views/program/boundary_frame_capture.h"
#include "views/program/program_frame_tap.h"
#include "views/program/program_render_capture.h"
#include "views/program/program_render_worker.h"
#include "views/widgets/named_widgets.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>
#include <qcoro/qcorotimer.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vlm::app {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

// Its content is never checked; it serves tests about timing and counting, where any valid frame
// will do.
CapturedProgramFrame smallFrame()
{
    QImage picture(2, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    return {picture, {}};
}

// The bytes the frame goes to the host as.
std::vector<std::uint8_t> rgbaOf(const CapturedProgramFrame& frame)
{
    // One RGBA quad per pixel, multiplied in size_t so a large frame cannot overflow int; a 64x36
    // frame gives 9216 bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(frame.width()) * frame.height() * 4);
    writeOpaqueRgba(frame, rgba);
    return rgba;
}

// Counts the captures and deliveries, and how many cycles ran at once at most. The sink runs on
// the tap's pacing thread.
struct TapProbe {
    // Raised as each capture starts, whether it yields a frame or not.
    int captures = 0;
    int running = 0;
    // Highest value of running seen; anything above 1 means two capture cycles overlapped.
    int mostRunning = 0;
    std::mutex sinkMutex;
    std::vector<std::int64_t> sunk;
    std::chrono::milliseconds captureTakes{0};
    // When set, each capture stays suspended until the gate is completed, which lets a test stop
    // or delete the tap mid-cycle.
    std::shared_ptr<CompletionGate> heldCapture;
    bool yieldsNothing = false;
    bool sinkThrows = false;

    ProgramCapture capture()
    {
        // The returned coroutine uses this probe, so the probe must outlive every capture still
        // suspended; tests wait for running to fall to zero or release the gate before returning.
        return [this]() -> QCoro::Task<std::optional<CapturedProgramFrame>> {
            // The pointer is copied into the coroutine frame because the lambda's own captures
            // live in the lambda object, which may be destroyed while the coroutine is still
            // suspended.
            TapProbe* probe = this;
            ++probe->captures;
            // Incremented before the max is taken, so one cycle alone gives 1 and a second capture
            // starting before the first ends gives 2.
            probe->mostRunning = std::max(probe->mostRunning, ++probe->running);
            if (probe->captureTakes.count() > 0)
                co_await QCoro::sleepFor(probe->captureTakes);
            if (auto gate = probe->heldCapture)
                co_await gate->wait();
            // Lowered before the empty-result check, so a capture that yields nothing also counts
            // as finished.
            --probe->running;
            if (probe->yieldsNothing)
                co_return std::nullopt;
            co_return smallFrame();
        };
    }

    ProgramFrameSink sink()
    {
        // A throwing sink neither records a time nor calls done, so a failed hand-over leaves no
        // trace in sunk.
        return [this](CapturedProgramFrame, std::int64_t ptsMs, ProgramFrameDone done) {
            if (sinkThrows)
                throw std::runtime_error("the host went away");
            {
                // The lock is needed because the sink runs on the pacing thread while the test
                // reads the times from its own.
                const std::lock_guard lock(sinkMutex);
                sunk.push_back(ptsMs);
            }
            // Tells the tap the hand-over is complete; the tap counts it as delivered only then.
            done(true);
        };
    }

    std::vector<std::int64_t> presentationTimes()
    {
        const std::lock_guard lock(sinkMutex);
        // Returns a copy so callers can walk the times without holding the lock while the sink
        // keeps appending.
        return sunk;
    }
};

TEST(ProgramFrameTap, DeliversFramesWithRisingPresentationTimesFromZero)
{
    TapProbe probe;
    ProgramFrameTap tap(probe.capture(), probe.sink());
    EXPECT_FALSE(tap.isRunning());
    tap.start();
    // Five deliveries within three seconds, polled by waitUntil.
    ASSERT_TRUE(waitUntil([&]() { return tap.deliveredFrames() >= 5; }, 3000));
    tap.stop();
    // A hand-over under way at the stop completes and counts.
    ASSERT_TRUE(waitUntil([&]() { return !tap.isBusy(); }));
    const std::vector<std::int64_t> times = probe.presentationTimes();
    ASSERT_GE(times.size(), 5u);
    // Captured at once, but handed over on the first deadline.
    EXPECT_GE(times.front(), ProgramFrameTap::kPeriodMs);
    // The first time lies in [kPeriodMs, 3 * kPeriodMs), showing the clock starts at zero at
    // start() and the first hand-over waits for the first deadline.
    EXPECT_LT(times.front(), 3 * ProgramFrameTap::kPeriodMs);
    for (std::size_t index = 1; index < times.size(); ++index)
        EXPECT_GT(times[index], times[index - 1]);
    // Only holds after the busy wait, since a hand-over still in flight at stop() is counted once
    // it completes.
    EXPECT_EQ(tap.deliveredFrames(), static_cast<int>(times.size()));
}

TEST(ProgramFrameTap, ASlowCaptureDropsTheTicksDuringItInsteadOfOverlapping)
{
    TapProbe probe;
    // A capture of 100 ms spans several ticks; the tap must skip them rather than start a second
    // capture.
    probe.captureTakes = std::chrono::milliseconds(100);
    ProgramFrameTap tap(probe.capture(), probe.sink());
    tap.start();
    ASSERT_TRUE(waitUntil([&]() { return tap.deliveredFrames() >= 3; }, 5000));
    tap.stop();
    // One at most: ticks during a running capture never start another.
    EXPECT_EQ(probe.mostRunning, 1);
    // About two ticks fall inside each 100 ms capture.
    EXPECT_GE(tap.droppedFrames(), tap.deliveredFrames());
    // A capture still sleeping would wake in the next test and read this probe after its end.
    EXPECT_TRUE(waitUntil([&]() { return probe.running == 0; }, 3000));
}

TEST(ProgramFrameTap, DeadlinesThatPassWhileTheLoopIsHeldUpCountAsDroppedAndTheBeatKeepsItsPlace)
{
    TapProbe probe;
    ProgramFrameTap tap(probe.capture(), probe.sink());
    tap.start();
    ASSERT_TRUE(waitUntil([&]() { return tap.deliveredFrames() >= 2; }, 3000));
    // Taken after the first deliveries so only drops caused by the hold are measured.
    const int droppedBefore = tap.droppedFrames();
    // Five deadlines fall while the loop cannot run.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 * ProgramFrameTap::kPeriodMs + 10));
    // Frames sunk before or during the hold are left out of the ordering check below.
    const std::size_t deliveredBefore = probe.presentationTimes().size();
    ASSERT_TRUE(waitUntil([&]() { return probe.presentationTimes().size() >= deliveredBefore + 3; }, 3000));
    tap.stop();
    // At least four rather than five, which leaves room for the deadline the loop wakes on after
    // the hold to be served instead of dropped.
    EXPECT_GE(tap.droppedFrames() - droppedBefore, 4);
    // No catching up: each frame after the hold goes out on a deadline of its own, not in a burst
    // on one. A frame's time is its deadline's plus the wake's lateness, which stays under a period
    // (a later wake drops the deadline), so the time names the deadline whatever the load.
    const std::vector<std::int64_t> times = probe.presentationTimes();
    // Dividing by the period gives each frame's deadline slot; with period P, times P + 3 and 2P +
    // 1 fall in slots 1 and 2, while two frames sent on one deadline would share a slot and fail.
    for (std::size_t index = deliveredBefore + 1; index < times.size(); ++index)
        EXPECT_GT(times[index] / ProgramFrameTap::kPeriodMs, times[index - 1] / ProgramFrameTap::kPeriodMs);
}

TEST(ProgramFrameTap, AFrameCapturedAcrossAStopIsNotDelivered)
{
    TapProbe probe;
    // Keeps the first capture suspended so stop() lands while it is in progress.
    probe.heldCapture = std::make_shared<CompletionGate>();
    ProgramFrameTap tap(probe.capture(), probe.sink());
    tap.start();
    ASSERT_TRUE(waitUntil([&]() { return probe.captures == 1; }));
    tap.stop();
    // Resumes the capture after the stop; the frame it then yields must be thrown away.
    probe.heldCapture->complete();
    // Gives the resumed capture time to finish and attempt a hand-over before the checks.
    pumpEvents(100);
    EXPECT_TRUE(probe.presentationTimes().empty());
    EXPECT_EQ(tap.deliveredFrames(), 0);
    // A discarded frame must not leave the tap marked busy.
    EXPECT_FALSE(tap.isBusy());
}

TEST(ProgramFrameTap, StartingTwiceRunsOneTimerAndARestartCountsFromZero)
{
    TapProbe probe;
    ProgramFrameTap tap(probe.capture(), probe.sink());
    tap.start();
    // A second start while running adds no second timer, as the capture count below shows.
    tap.start();
    pumpEvents(410);
    tap.stop();
    // One timer gives about ten ticks here, two would give about twenty.
    EXPECT_GE(probe.captures, 1);
    // About ten ticks fit in 410 ms with one timer; eleven leaves room for a tick at each end.
    EXPECT_LE(probe.captures, 11);
    // Instant captures never span a tick, so nothing is dropped.
    EXPECT_EQ(tap.droppedFrames(), 0);

    {
        const std::lock_guard lock(probe.sinkMutex);
        // Cleared directly under the lock, which is safe to do since the tap is stopped and no
        // sink call is running.
        probe.sunk.clear();
    }
    tap.start();
    ASSERT_TRUE(waitUntil([&]() { return tap.deliveredFrames() == 1; }, 2000));
    tap.stop();
    // A first time under three periods after the restart shows the presentation clock starts again
    // from zero.
    EXPECT_LT(probe.presentationTimes().front(), 3 * ProgramFrameTap::kPeriodMs);
}

TEST(ProgramFrameTap, EmptyCapturesAndFailedDeliveriesCountNothingAndTheNextTickTriesAgain)
{
    struct Case {
        bool yieldsNothing;
        bool sinkThrows;
    };
    // One case yields no frame from the capture; the other yields a frame but the sink throws.
    for (const Case& check : {Case{true, false}, Case{false, true}}) {
        TapProbe probe;
        probe.yieldsNothing = check.yieldsNothing;
        probe.sinkThrows = check.sinkThrows;
        ProgramFrameTap tap(probe.capture(), probe.sink());
        tap.start();
        // Three captures show later ticks keep trying after a failure.
        ASSERT_TRUE(waitUntil([&]() { return probe.captures >= 3; }, 3000));
        tap.stop();
        EXPECT_EQ(tap.deliveredFrames(), 0);
        // A failure is neither delivered nor dropped, and it must not leave the tap busy.
        EXPECT_EQ(tap.droppedFrames(), 0);
        EXPECT_FALSE(tap.isBusy());
    }
}

TEST(ProgramFrameTap, ATapDeletedMidCycleIsNotTouchedAfterwards)
{
    TapProbe probe;
    // Holds the first capture so the tap can be destroyed while its coroutine is suspended.
    probe.heldCapture = std::make_shared<CompletionGate>();
    auto tap = std::make_unique<ProgramFrameTap>(probe.capture(), probe.sink());
    tap->start();
    ASSERT_TRUE(waitUntil([&]() { return probe.captures == 1; }));
    tap.reset();
    // Resumes the capture after the tap is gone; it must finish without reaching the deleted tap
    // or the sink.
    probe.heldCapture->complete();
    pumpEvents(50);
    EXPECT_TRUE(probe.presentationTimes().empty());
}

// A widget of one flat colour.
class Swatch : public QWidget {
public:
    explicit Swatch(QSize size)
    {
        resize(size);
        // Lets show() make the widget visible, as the capture requires, without putting a window
        // on the display.
        setAttribute(Qt::WA_DontShowOnScreen);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

bool isRed(QRgb pixel)
{
    // Tolerances absorb rounding from scaling and format conversion.
    return qRed(pixel) > 240 && qGreen(pixel) < 16 && qBlue(pixel) < 16;
}

bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 16 && qGreen(pixel) < 16 && qBlue(pixel) < 16;
}

TEST(FittedBoundaryFrameCapture, FitsTheBoundaryIntoABlackFrameOfTheOutputSize)
{
    struct Case {
        QSize boundary;
        QSize output;
        FrameFit fit;
        // The red part of the frame; the rest is black.
        QRect red;
    };
    // cover fills the output and crops; contain fits the whole boundary and pads with black. For
    // 1600x1000 into 1280x720, contain scales by min(0.8, 0.72) = 0.72 to 1152x720 and centres it
    // at x = 64; for 1280x720 into 720x720 the scale 0.5625 gives 720x405 at y = (720 - 405) / 2,
    // i.e. 157.
    const std::vector<Case> cases{
        {{640, 360}, {1280, 720}, FrameFit::cover, {0, 0, 1280, 720}},
        {{300, 169}, {1280, 720}, FrameFit::cover, {0, 0, 1280, 720}},
        {{640, 360}, {720, 1280}, FrameFit::cover, {0, 0, 720, 1280}},
        {{1600, 1000}, {1280, 720}, FrameFit::contain, {64, 0, 1152, 720}},
        {{1000, 1000}, {720, 720}, FrameFit::contain, {0, 0, 720, 720}},
        {{1280, 720}, {720, 720}, FrameFit::contain, {0, 157, 720, 405}},
    };
    for (const Case& check : cases) {
        Swatch swatch(check.boundary);
        swatch.show();
        // Registers the swatch under the name the capture looks the boundary up by.
        NamedWidgets::put(QStringLiteral("swatch"), &swatch);
        auto capture = fittedBoundaryFrameCapture(QStringLiteral("swatch"), check.output.width(), check.output.height(),
                                                  check.fit);
        std::optional<CapturedProgramFrame> frame = vlm::test::finish(capture());
        ASSERT_TRUE(frame.has_value());
        ASSERT_EQ(QSize(frame->width(), frame->height()), check.output);
        const std::vector<std::uint8_t> rgba = rgbaOf(*frame);
        // Reads the delivered bytes back as an image so pixels can be tested by coordinate.
        const QImage image(rgba.data(), frame->width(), frame->height(), QImage::Format_RGBA8888);
        // Shrunk by a pixel on each side so rounding at the edge of the fitted picture cannot fail
        // the check.
        const QRect inner = check.red.adjusted(1, 1, -1, -1);
        for (const QPoint point : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight(), inner.center()})
            EXPECT_TRUE(isRed(image.pixel(point))) << check.boundary.width() << " at " << point.x() << "," << point.y();
        // Probes two pixels outside the red on row 360, which lies inside every output with side
        // bars.
        if (check.red.left() > 0) {
            EXPECT_TRUE(isBlack(image.pixel(check.red.left() - 2, 360)));
            EXPECT_TRUE(isBlack(image.pixel(check.red.right() + 2, 360)));
        }
        // The same probe on column 360, for outputs with bars above and below.
        if (check.red.top() > 0) {
            EXPECT_TRUE(isBlack(image.pixel(360, check.red.top() - 2)));
            EXPECT_TRUE(isBlack(image.pixel(360, check.red.bottom() + 2)));
        }
        // Samples every 997th pixel's alpha, enough to catch a non-opaque frame without reading
        // every byte.
        for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4 * 997)
            ASSERT_EQ(rgba[alpha], 255);
    }
}

TEST(FittedBoundaryFrameCapture, NothingIsCapturedWithoutAShownBoundary)
{
    // A name never registered gives no frame.
    auto capture = fittedBoundaryFrameCapture(QStringLiteral("nowhere"), 1280, 720, FrameFit::cover);
    EXPECT_FALSE(vlm::test::finish(capture()).has_value());
    Swatch hidden(QSize(640, 360));
    NamedWidgets::put(QStringLiteral("hidden"), &hidden);
    // A registered widget never shown also gives no frame.
    EXPECT_FALSE(vlm::test::finish(fittedBoundaryFrameCapture(QStringLiteral("hidden"), 1280, 720, FrameFit::cover)()).has_value());
}

QImage solid(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

TEST(CapturedProgramFrame, EveryImageFormatGoesOutAsOpaqueRgbaOverBlack)
{
    // Colours with their alpha; what goes out is each over black.
    const std::vector<QColor> colours{QColor(255, 0, 0), QColor(0, 200, 0), QColor(10, 20, 250), QColor(255, 255, 255, 128),
                                      QColor(0, 0, 0, 0), QColor(100, 50, 200, 64)};
    for (const QImage::Format format :
         {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_RGBA8888_Premultiplied,
          QImage::Format_RGBX8888, QImage::Format_RGBA8888, QImage::Format_ARGB32, QImage::Format_RGB888}) {
        SCOPED_TRACE(static_cast<int>(format));
        QImage picture(3, 2, format);
        for (int index = 0; index < 6; ++index)
            picture.setPixelColor(index % 3, index / 3, colours[static_cast<std::size_t>(index)]);
        const std::optional<CapturedProgramFrame> frame = capturedFrameOf(picture);
        ASSERT_TRUE(frame.has_value());
        ASSERT_EQ(QSize(frame->width(), frame->height()), QSize(3, 2));
        const std::vector<std::uint8_t> rgba = rgbaOf(*frame);
        // Formats with no alpha channel drop the alpha on setPixelColor, so their expected bytes
        // are the full colour; in a format with alpha, QColor(255, 255, 255, 128) goes out as
        // about 128, 128, 128.
        const bool keepsAlpha = picture.hasAlphaChannel();
        for (int index = 0; index < 6; ++index) {
            const QColor colour = colours[static_cast<std::size_t>(index)];
            const double alpha = keepsAlpha ? colour.alphaF() : 1.0;
            const std::size_t at = static_cast<std::size_t>(index) * 4;
            EXPECT_NEAR(rgba[at], colour.red() * alpha, 1.0) << index;
            EXPECT_NEAR(rgba[at + 1], colour.green() * alpha, 1.0) << index;
            EXPECT_NEAR(rgba[at + 2], colour.blue() * alpha, 1.0) << index;
            EXPECT_EQ(rgba[at + 3], 255) << index;
        }
    }
    // A null image yields no frame rather than an empty one.
    EXPECT_FALSE(capturedFrameOf(QImage()).has_value());
}

TEST(ResilientProgramCapture, DrawsTheNewestSnapshotAndRepeatsTheLastFrameWhenARenderFails)
{
    enum class Render { red, halfTransparentBlue, throws, wrongSize, null, noSnapshot };
    struct Step {
        Render render;
        // Expected centre pixel of the frame; none when no frame is expected.
        std::optional<QRgb> centre;
        bool isNew;
    };
    // Each step runs on the capture made for the whole table, in order.
    const std::vector<Step> steps{
        {Render::throws, std::nullopt, false},
        {Render::noSnapshot, std::nullopt, false},
        {Render::red, qRgb(255, 0, 0), true},
        {Render::throws, qRgb(255, 0, 0), false},
        {Render::wrongSize, qRgb(255, 0, 0), false},
        {Render::null, qRgb(255, 0, 0), false},
        {Render::noSnapshot, qRgb(255, 0, 0), false},
        // Transparency shows the black under it.
        {Render::halfTransparentBlue, qRgb(0, 0, 128), true},
    };
    // The renderer ignores its content; only whether a snapshot exists matters here.
    auto snapshot = std::make_shared<const ProgramSnapshot>();
    Render current = Render::red;
    std::vector<QImage> observed;
    std::vector<QSize> renderedSizes;
    // Reports each new picture to the observer as the last argument; repeated frames are not
    // reported.
    auto capture = resilientProgramCapture(
        [&]() { return current == Render::noSnapshot ? nullptr : snapshot; }, 64, 36,
        [&](const ProgramSnapshot&, QSize size, std::int64_t) {
            renderedSizes.push_back(size);
            switch (current) {
            case Render::red:
                return solid(size, Qt::red);
            case Render::halfTransparentBlue:
                return solid(size, QColor(0, 0, 255, 128));
            case Render::throws:
                throw std::runtime_error("the renderer failed");
            case Render::wrongSize:
                // Half the requested size, which the capture must reject and fall back on its last
                // frame.
                return solid(size / 2, Qt::green);
            case Render::null:
            case Render::noSnapshot:
                break;
            }
            return QImage();
        },
        [&](const QImage& frame) { observed.push_back(frame); });
    for (const Step& step : steps) {
        current = step.render;
        const std::size_t observedBefore = observed.size();
        // Calling the capture gives a drawing, and calling that draws at once on this thread, so
        // each step's result is known without running a loop.
        const std::optional<CapturedProgramFrame> frame = capture()();
        // The observer is told on this thread's loop.
        QCoreApplication::sendPostedEvents();
        SCOPED_TRACE(static_cast<int>(step.render));
        ASSERT_EQ(frame.has_value(), step.centre.has_value());
        EXPECT_EQ(observed.size(), observedBefore + (step.isNew ? 1 : 0));
        if (!frame)
            continue;
        ASSERT_EQ(QSize(frame->width(), frame->height()), QSize(64, 36));
        const std::vector<std::uint8_t> rgba = rgbaOf(*frame);
        // Byte offset of pixel (32, 18), the centre of 64x36: (18 * 64 + 32) * 4 = 4736.
        const std::size_t centre = (18u * 64u + 32u) * 4u;
        EXPECT_NEAR(rgba[centre], qRed(*step.centre), 1);
        EXPECT_NEAR(rgba[centre + 1], qGreen(*step.centre), 1);
        EXPECT_NEAR(rgba[centre + 2], qBlue(*step.centre), 1);
        for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4)
            ASSERT_EQ(rgba[alpha], 255);
    }
    // Every render, including the one that answered at half size, was asked for the full output
    // size.
    for (const QSize size : renderedSizes)
        EXPECT_EQ(size, QSize(64, 36));
}

TEST(ResilientProgramCapture, ATapOverItDeliversTheRenderedPictureOnItsDeadlines)
{
    auto snapshot = std::make_shared<const ProgramSnapshot>();
    std::mutex deliveredMutex;
    std::vector<CapturedProgramFrame> delivered;
    // The sink runs on the pacing thread, so the delivered list is guarded by a mutex the test
    // also takes.
    ProgramFrameTap tap(resilientProgramCapture([&]() { return snapshot; }, 32, 18,
                                                [](const ProgramSnapshot&, QSize size, std::int64_t) {
                                                    return solid(size, Qt::yellow);
                                                }),
                        [&](CapturedProgramFrame frame, std::int64_t, ProgramFrameDone done) {
                            {
                                const std::lock_guard lock(deliveredMutex);
                                delivered.push_back(std::move(frame));
                            }
                            done(true);
                        });
    tap.start();
    ASSERT_TRUE(waitUntil(
        [&]() {
            const std::lock_guard lock(deliveredMutex);
            return delivered.size() >= 3;
        },
        3000));
    tap.stop();
    const std::lock_guard lock(deliveredMutex);
    for (const CapturedProgramFrame& frame : delivered) {
        const std::vector<std::uint8_t> rgba = rgbaOf(frame);
        ASSERT_EQ(rgba.size(), 32u * 18u * 4u);
        // Yellow is 255, 255, 0, so the first pixel shows the rendered picture reached the sink.
        EXPECT_EQ(rgba[0], 255);
        EXPECT_EQ(rgba[1], 255);
        EXPECT_EQ(rgba[2], 0);
    }
}

struct Feeding {
    // Whether five deliveries arrived within ten seconds.
    bool isFed = false;
    // The tap's own delivered count, read after stop() so no hand-over is still in flight.
    int counted = 0;
};

// A tap over a yellow picture, waited on for five frames while this thread runs no event loop:
// neither a capture nor a hand-over may wait for it. Counted by the tap once stopped.
Feeding feedWithoutAnEventLoop()
{
    auto snapshot = std::make_shared<const ProgramSnapshot>();
    std::mutex deliveredMutex;
    std::condition_variable deliveredMore;
    int delivered = 0;
    ProgramFrameTap tap(resilientProgramCapture([&]() { return snapshot; }, 32, 18,
                                                [](const ProgramSnapshot&, QSize size, std::int64_t) {
                                                    return solid(size, Qt::yellow);
                                                }),
                        [&](CapturedProgramFrame, std::int64_t, ProgramFrameDone done) {
                            // Completes the hand-over before counting, so the tap never waits on
                            // the test's lock.
                            done(true);
                            const std::lock_guard lock(deliveredMutex);
                            ++delivered;
                            deliveredMore.notify_all();
                        });
    tap.start();
    Feeding feeding;
    {
        std::unique_lock lock(deliveredMutex);
        // Blocks this thread on a condition variable, so no Qt event loop runs here while the tap
        // must keep capturing and delivering.
        feeding.isFed = deliveredMore.wait_for(lock, std::chrono::seconds(10), [&]() { return delivered >= 5; });
    }
    tap.stop();
    feeding.counted = tap.deliveredFrames();
    return feeding;
}

TEST(ResilientProgramCapture, ATapOverItKeepsDeliveringWhileTheUiThreadIsHeld)
{
    const Feeding feeding = feedWithoutAnEventLoop();
    EXPECT_TRUE(feeding.isFed);
    EXPECT_GE(feeding.counted, 5);
}

TEST(ResilientProgramCapture, ATapOverItKeepsDeliveringWhileTheProgramWorkersAreBusy)
{
    // The monitor's scaling jobs hold every program worker; the broadcast frame must not queue behind them.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> held = 0;
    // Occupies two workers and waits until both are running, so any program work queued after them
    // would stall.
    for (int worker = 0; worker < 2; ++worker)
        startOnProgramWorker([&held, released]() {
            ++held;
            released.wait();
        });
    ASSERT_TRUE(waitUntil([&]() { return held == 2; }));
    const Feeding feeding = feedWithoutAnEventLoop();
    // Released only after feeding, so delivery had to succeed with the workers still blocked;
    // without it they would wait forever.
    release.set_value();
    EXPECT_TRUE(feeding.isFed);
    EXPECT_GE(feeding.counted, 5);
}

TEST(ProgramFrameTap, AWorkerDrawingThatOutlivesItsRunOrItsTapDeliversNothing)
{
    for (const bool deletesTap : {false, true}) {
        SCOPED_TRACE(deletesTap ? "tap deleted" : "tap stopped");
        TapProbe probe;
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        std::atomic<int> drawings = 0;
        std::atomic<bool> isDrawn = false;
        auto tap = std::make_unique<ProgramFrameTap>(
            ProgramWorkerCapture([&, released]() -> ProgramFrameDrawing {
                return [&, released]() -> std::optional<CapturedProgramFrame> {
                    ++drawings;
                    released.wait();
                    isDrawn = true;
                    return smallFrame();
                };
            }),
            probe.sink());
        tap->start();
        ASSERT_TRUE(waitUntil([&]() { return drawings == 1; }));
        // One case deletes the tap, the other only stops it.
        if (deletesTap)
            tap.reset();
        else
            tap->stop();
        release.set_value();
        // Waits for the drawing to finish so the worker no longer touches this loop iteration's
        // locals, and for a surviving tap to settle.
        ASSERT_TRUE(waitUntil([&]() { return isDrawn.load() && (!tap || !tap->isBusy()); }));
        pumpEvents(100);
        EXPECT_TRUE(probe.presentationTimes().empty());
        // No second drawing started while the first was outstanding.
        EXPECT_EQ(drawings, 1);
        if (tap) {
            EXPECT_EQ(tap->deliveredFrames(), 0);
        }
    }
}

}  // namespace
}  // namespace vlm::app

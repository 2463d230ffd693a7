/*
 * Checks that work started on the broadcast-frame worker and on an InPoolSerialWorker runs while
 * every thread of Qt's global pool is busy. HeldGlobalPool fills the pool with jobs that block
 * until it is destroyed. Each test starts its work while the pool is held and waits up to 30
 * seconds for it. For the broadcast worker, each image job is first run on the test thread to get
 * the expected RGBA bytes. It is then run on the worker, and the bytes must match.
 */
#include "app/views/program/program_scene.h"
#include "views/program/captured_program_frame.h"
#include "views/program/in_pool_serial_worker.h"
#include "views/program/program_render_capture.h"
#include "views/program/program_render_worker.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThreadPool>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace vlm::app::test {
namespace {

// Every thread of Qt's global pool held until this goes, so work handed to that pool waits.
class HeldGlobalPool {
public:
    // Starts one blocking job per free pool slot: with a maximum of 8 and 1 active, 7 holders
    // start, each signalling _started and then blocking on _released.
    HeldGlobalPool()
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        _holders = std::max(0, pool->maxThreadCount() - pool->activeThreadCount());
        for (int holder = 0; holder < _holders; ++holder)
            pool->start([this]() {
                _started.release();
                _released.acquire();
                _finished.release();
            });
    }

    // Lets every holder go and waits until each has returned, because their lambdas use this
    // object's semaphores.
    ~HeldGlobalPool()
    {
        _released.release(_holders);
        _finished.acquire(_holders);
    }

    // Waits up to 60 s for all holders to have started, then checks that the pool really has no
    // free thread. With zero holders, the acquire succeeds at once and only the count check
    // decides.
    bool isHeld()
    {
        const QThreadPool* pool = QThreadPool::globalInstance();
        return _started.tryAcquire(_holders, 60000) && pool->activeThreadCount() >= pool->maxThreadCount();
    }

private:
    // Number of blocking jobs started. The same count is released and awaited in the destructor.
    int _holders = 0;
    // _started counts holders that are running, _released lets them return, and _finished counts
    // holders that have returned.
    QSemaphore _started;
    QSemaphore _released;
    QSemaphore _finished;
};

// The opaque RGBA bytes the host would get for a picture.
std::vector<std::uint8_t> rgbaOf(const QImage& picture)
{
    // An empty vector means no frame could be captured, which callers treat as a failure.
    const std::optional<CapturedProgramFrame> frame = capturedFrameOf(picture);
    if (!frame)
        return {};
    // Four bytes per pixel: a 1280 × 720 frame needs 3,686,400 bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(frame->width()) * frame->height() * 4);
    writeOpaqueRgba(*frame, rgba);
    return rgba;
}

QImage solid(QSize size, QImage::Format format, QColor colour)
{
    QImage picture(size, format);
    picture.fill(colour);
    return picture;
}

struct ImageWork {
    const char* name;
    std::function<std::vector<std::uint8_t>()> run;
};

std::vector<ImageWork> imageWorks(const ProgramScene& scene)
{
    // Copies the scene's snapshot into a shared pointer, so each capture returns it without
    // touching the scene from another thread.
    const std::shared_ptr<const ProgramSnapshot> snapshot = std::make_shared<ProgramSnapshot>(scene.snapshot);
    return {
        {"a broadcast frame of the production capture",
         [snapshot]() {
             // The capture call yields a drawing, and calling that drawing gives the frame, or
             // nothing if capturing failed.
             const ProgramFrameDrawing drawing =
                 resilientProgramCapture([snapshot]() { return snapshot; }, 1280, 720, &ProgramRenderer::renderFrame)();
             const std::optional<CapturedProgramFrame> frame = drawing();
             // With no frame the result stays empty, which the test's
             // ASSERT_FALSE(expected.empty()) rejects.
             std::vector<std::uint8_t> rgba(frame ? static_cast<std::size_t>(frame->width()) * frame->height() * 4 : 0);
             if (frame)
                 writeOpaqueRgba(*frame, rgba);
             return rgba;
         }},
        {"a format conversion",
         []() {
             // Half-transparent RGBA8888 converted to premultiplied ARGB32, so the conversion has
             // real alpha arithmetic to do.
             return rgbaOf(solid(QSize(1280, 720), QImage::Format_RGBA8888, QColor(200, 40, 90, 128))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied));
         }},
        {"a smooth scaling",
         []() {
             QImage picture = solid(QSize(640, 480), QImage::Format_RGB32, Qt::darkCyan);
             // One bright pixel gives the smooth scaling an edge to filter instead of a flat
             // colour.
             picture.setPixel(10, 10, qRgb(250, 250, 0));
             return rgbaOf(picture.scaled(1280, 720, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
         }},
    };
}

TEST(BroadcastFrameWorker, DrawsWithoutWaitingForQtsGlobalPool)
{
    // On a loaded machine the global pool's ordinary threads start late; the frame must not wait
    // for them, and it comes out as drawn anywhere else.
    ProgramScene scene;
    scene.fx().filter = ProgramFilter::warm;
    scene.fx().vignetteEnabled = true;
    for (const ImageWork& work : imageWorks(scene)) {
        SCOPED_TRACE(work.name);
        // The reference result, computed on this thread with the pool free.
        const std::vector<std::uint8_t> expected = work.run();
        ASSERT_FALSE(expected.empty());

        std::promise<void> holdRunning;
        std::promise<void> releaseHold;
        // This first job occupies the worker until releaseHold is set, so the drawing queued later
        // waits behind it. The future is shared and captured by value, so the job can wait on it
        // on its own thread.
        startOnBroadcastFrameWorker([&holdRunning, released = releaseHold.get_future().share()]() {
            holdRunning.set_value();
            released.wait();
        });
        // Waits until the worker is inside the holding job before the pool is filled.
        holdRunning.get_future().wait();
        std::promise<std::vector<std::uint8_t>> drawn;
        std::future<std::vector<std::uint8_t>> result = drawn.get_future();
        {
            HeldGlobalPool pool;
            const bool isHeld = pool.isHeld();
            // The drawing is queued only when the pool is really held, so a failed hold never
            // leaves it referring to this iteration's locals.
            if (isHeld)
                startOnBroadcastFrameWorker([&drawn, &work]() { drawn.set_value(work.run()); });
            // The hold is released before the assertion, so the worker is freed even when the
            // assertion below ends the test.
            releaseHold.set_value();
            ASSERT_TRUE(isHeld);
            // The drawing must finish while every other pool thread is still blocked.
            EXPECT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        }
        // Once the pool is free again a drawing that waited for it ends too.
        EXPECT_EQ(result.get(), expected);
    }
}

TEST(InPoolSerialWorker, RunsItsJobsWhenQtsGlobalPoolIsFullOfOtherWork)
{
    // Other work may hold the pool for long; the jobs must not queue behind it.
    InPoolSerialWorker worker;
    std::vector<int> order;
    std::promise<void> ran;
    std::future<void> result = ran.get_future();
    {
        HeldGlobalPool pool;
        // The pool must be full before any job is started, or the test would prove nothing.
        ASSERT_TRUE(pool.isHeld());
        worker.start([&order]() { order.push_back(1); });
        worker.start([&order, &ran]() {
            order.push_back(2);
            ran.set_value();
        });
        // Both jobs must finish while the pool is still held, and the second one signals
        // completion.
        EXPECT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    }
    result.get();
    // The jobs run one after another, in the order they were started.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace vlm::app::test

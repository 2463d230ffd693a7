#include "program_frame_tap.h"

#include "program_render_worker.h"
#include "thread_priority.h"
#include "util/launch_task.h"

#include <atomic>
#include <exception>
#include <malloc.h>
#include <mutex>
#include <optional>

namespace vlm::app {

namespace {

// The next frame has one period to be drawn; on a loaded machine an ordinary thread misses that
// now and then, so its drawing runs real-time where granted, below the pacing thread's beat.
constexpr int kCapturePriority = 3;

// Every frame is a few megabytes, allocated and freed about 24 times a second on its way to the
// host. By default the allocator hands each back to the kernel and the next one faults every
// page in again, which made a delivery take up to 160 ms; kept in the heap they are reused.
void keepFrameBuffersInTheHeap()
{
    static std::once_flag once;
    std::call_once(once, []() {
        mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    });
}

}  // namespace

// What the tap's thread, its pacing thread, the render worker and the sink's replies share,
// under `mutex`.
struct ProgramFrameTap::Shared {
    std::mutex mutex;
    std::optional<CapturedProgramFrame> ready;
    bool isRunning = false;
    bool isCapturing = false;
    bool isDelivering = false;
    // A capture or delivery from an earlier run counts nothing in this one.
    int run = 0;
    int delivered = 0;
    int dropped = 0;
};

ProgramFrameTap::ProgramFrameTap(ProgramCapture capture, ProgramFrameSink sink, QObject* parent)
    : QObject(parent), _capture(std::move(capture)), _sink(std::move(sink)), _shared(std::make_shared<Shared>()),
      _pacer(std::chrono::milliseconds(kPeriodMs), [this](std::int64_t index) { _onDeadline(index); })
{
}

ProgramFrameTap::ProgramFrameTap(ProgramWorkerCapture capture, ProgramFrameSink sink, QObject* parent)
    : QObject(parent), _workerCapture(std::move(capture)), _sink(std::move(sink)), _shared(std::make_shared<Shared>()),
      _pacer(std::chrono::milliseconds(kPeriodMs), [this](std::int64_t index) { _onDeadline(index); })
{
}

ProgramFrameTap::~ProgramFrameTap()
{
    stop();
}

void ProgramFrameTap::start()
{
    if (_pacer.isRunning())
        return;
    keepFrameBuffersInTheHeap();
    bool captureNow = false;
    int run = 0;
    {
        const std::lock_guard lock(_shared->mutex);
        run = ++_shared->run;
        _shared->delivered = 0;
        _shared->dropped = 0;
        _shared->ready.reset();
        _shared->isRunning = true;
        captureNow = !_shared->isCapturing;
        _shared->isCapturing = true;
    }
    _pacer.start();
    // The first frame is made now, ready for the first deadline.
    if (captureNow)
        _startCapture(run);
}

void ProgramFrameTap::stop()
{
    _pacer.stop();
    const std::lock_guard lock(_shared->mutex);
    _shared->isRunning = false;
    _shared->ready.reset();
}

bool ProgramFrameTap::isRunning() const
{
    return _pacer.isRunning();
}

bool ProgramFrameTap::isBusy() const
{
    const std::lock_guard lock(_shared->mutex);
    return _shared->isCapturing || _shared->isDelivering;
}

int ProgramFrameTap::deliveredFrames() const
{
    const std::lock_guard lock(_shared->mutex);
    return _shared->delivered;
}

int ProgramFrameTap::droppedFrames() const
{
    const std::lock_guard lock(_shared->mutex);
    return _shared->dropped;
}

void ProgramFrameTap::_onDeadline(std::int64_t index)
{
    const auto now = std::chrono::steady_clock::now();
    std::unique_lock lock(_shared->mutex);
    // A deadline handled after the next one fell was missed: that later one carries the frame.
    if (now >= _pacer.deadlineAt(index + 1)) {
        ++_shared->dropped;
        return;
    }
    const int run = _shared->run;
    std::optional<CapturedProgramFrame> frame;
    if (_shared->ready && !_shared->isDelivering) {
        frame = std::move(_shared->ready);
        _shared->ready.reset();
        _shared->isDelivering = true;
    } else if (_shared->isCapturing || _shared->isDelivering) {
        ++_shared->dropped;
    }
    // The next frame is drawn while this one goes out, so it is ready for the next deadline.
    const bool captureNext = !_shared->isCapturing && !_shared->ready;
    _shared->isCapturing = _shared->isCapturing || captureNext;
    lock.unlock();
    if (frame) {
        const std::int64_t ptsMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - _pacer.deadlineAt(0)).count();
        auto answered = std::make_shared<std::atomic_flag>();
        ProgramFrameDone done = [shared = _shared, run, answered](bool taken) {
            if (answered->test_and_set())
                return;
            const std::lock_guard lock(shared->mutex);
            shared->isDelivering = false;
            if (taken && run == shared->run)
                ++shared->delivered;
        };
        try {
            _sink(std::move(*frame), ptsMs, done);
        } catch (const std::exception&) {
            // A failed hand-over counts nothing; the next frame goes on its deadline.
            done(false);
        }
    }
    if (captureNext)
        _startCapture(run);
}

void ProgramFrameTap::_keepCaptured(Shared& shared, int run, std::optional<CapturedProgramFrame> frame)
{
    const std::lock_guard lock(shared.mutex);
    shared.isCapturing = false;
    // A frame captured across a stop is never delivered.
    if (run == shared.run && shared.isRunning && frame)
        shared.ready = std::move(frame);
}

void ProgramFrameTap::_startCapture(int run)
{
    if (!_workerCapture) {
        QMetaObject::invokeMethod(this, [this]() { _captureOnTheUiThread(); }, Qt::QueuedConnection);
        return;
    }
    ProgramFrameDrawing drawing;
    try {
        drawing = _workerCapture();
    } catch (const std::exception&) {
        // Nothing to draw this time; the next deadline tries again.
    }
    if (!drawing) {
        _keepCaptured(*_shared, run, std::nullopt);
        return;
    }
    startOnBroadcastFrameWorker([shared = _shared, run, drawing = std::move(drawing)]() {
        const RealTimeStretch urgent(kCapturePriority);
        std::optional<CapturedProgramFrame> frame;
        try {
            frame = drawing();
        } catch (const std::exception&) {
            // A failed capture ends this cycle quietly; the next deadline tries again.
        }
        _keepCaptured(*shared, run, std::move(frame));
    });
}

void ProgramFrameTap::_captureOnTheUiThread()
{
    if (isRunning()) {
        launch(_captureAhead());
        return;
    }
    const std::lock_guard lock(_shared->mutex);
    _shared->isCapturing = false;
}

// Whoever starts it has set isCapturing.
QCoro::Task<void> ProgramFrameTap::_captureAhead()
{
    int run = 0;
    {
        const std::lock_guard lock(_shared->mutex);
        run = _shared->run;
    }
    // Copies kept in this frame: the tap may be deleted while the capture runs.
    std::shared_ptr<Shared> shared = _shared;
    ProgramCapture capture = _capture;
    std::optional<CapturedProgramFrame> frame;
    try {
        frame = co_await capture();
    } catch (const std::exception&) {
        // A failed capture ends this cycle quietly; the next deadline tries again.
    }
    _keepCaptured(*shared, run, std::move(frame));
}

}  // namespace vlm::app

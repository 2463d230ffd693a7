#include "program_frame_tap.h"

#include "util/launch_task.h"

#include <QPointer>

#include <atomic>
#include <exception>
#include <malloc.h>
#include <mutex>
#include <optional>

namespace vlm::app {

namespace {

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

// What the tap's thread, its pacing thread and the sink's replies share, under `mutex`.
struct ProgramFrameTap::Shared {
    std::mutex mutex;
    // Where finished deliveries are posted; null once the tap is gone.
    ProgramFrameTap* tap = nullptr;
    std::optional<CapturedProgramFrame> ready;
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
    _shared->tap = this;
}

ProgramFrameTap::~ProgramFrameTap()
{
    _pacer.stop();
    const std::lock_guard lock(_shared->mutex);
    _shared->tap = nullptr;
}

void ProgramFrameTap::start()
{
    if (_pacer.isRunning())
        return;
    keepFrameBuffersInTheHeap();
    bool captureNow = false;
    {
        const std::lock_guard lock(_shared->mutex);
        ++_shared->run;
        _shared->delivered = 0;
        _shared->dropped = 0;
        _shared->ready.reset();
        captureNow = !_shared->isCapturing && !_shared->isDelivering;
        _shared->isCapturing = _shared->isCapturing || captureNow;
    }
    _pacer.start();
    // The first frame is made now, ready for the first deadline.
    if (captureNow)
        launch(_captureAhead());
}

void ProgramFrameTap::stop()
{
    _pacer.stop();
    const std::lock_guard lock(_shared->mutex);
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
    if (_shared->ready && !_shared->isDelivering) {
        CapturedProgramFrame frame = std::move(*_shared->ready);
        _shared->ready.reset();
        _shared->isDelivering = true;
        const int run = _shared->run;
        lock.unlock();
        const std::int64_t ptsMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - _pacer.deadlineAt(0)).count();
        auto answered = std::make_shared<std::atomic_flag>();
        ProgramFrameDone done = [shared = _shared, run, answered](bool taken) {
            if (answered->test_and_set())
                return;
            const std::lock_guard lock(shared->mutex);
            if (ProgramFrameTap* tap = shared->tap)
                QMetaObject::invokeMethod(
                    tap, [tap, run, taken]() { tap->_onDelivered(run, taken); }, Qt::QueuedConnection);
        };
        try {
            _sink(std::move(frame), ptsMs, done);
        } catch (const std::exception&) {
            // A failed hand-over counts nothing; the next frame goes on its deadline.
            done(false);
        }
        return;
    }
    if (_shared->isCapturing || _shared->isDelivering) {
        ++_shared->dropped;
        return;
    }
    // The last capture had nothing; try again for the next deadline.
    _shared->isCapturing = true;
    QMetaObject::invokeMethod(this, [this]() { _captureAgain(); }, Qt::QueuedConnection);
}

void ProgramFrameTap::_onDelivered(int run, bool taken)
{
    {
        const std::lock_guard lock(_shared->mutex);
        _shared->isDelivering = false;
        if (run != _shared->run)
            return;
        if (taken)
            ++_shared->delivered;
        if (!isRunning() || _shared->isCapturing)
            return;
        _shared->isCapturing = true;
    }
    launch(_captureAhead());
}

void ProgramFrameTap::_captureAgain()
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
    QPointer<ProgramFrameTap> self(this);
    ProgramCapture capture = _capture;
    std::optional<CapturedProgramFrame> frame;
    try {
        frame = co_await capture();
    } catch (const std::exception&) {
        // A failed capture ends this cycle quietly; the next deadline tries again.
    }
    if (!self)
        co_return;
    const bool isRunningNow = isRunning();
    const std::lock_guard lock(_shared->mutex);
    _shared->isCapturing = false;
    // A frame captured across a stop is never delivered.
    if (run == _shared->run && isRunningNow && frame)
        _shared->ready = std::move(frame);
}

}  // namespace vlm::app

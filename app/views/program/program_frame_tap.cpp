#include "program_frame_tap.h"

#include "views/widgets/launch_task.h"

#include <QPointer>

#include <exception>
#include <malloc.h>
#include <mutex>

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

ProgramFrameTap::ProgramFrameTap(ProgramCapture capture, ProgramFrameSink sink, QObject* parent)
    : QObject(parent), _capture(std::move(capture)), _sink(std::move(sink)),
      _pacer(std::chrono::milliseconds(kPeriodMs))
{
    connect(&_pacer, &DeadlinePacer::deadline, this, &ProgramFrameTap::_onDeadline);
}

ProgramFrameTap::~ProgramFrameTap()
{
    _pacer.stop();
}

void ProgramFrameTap::start()
{
    if (_pacer.isRunning())
        return;
    keepFrameBuffersInTheHeap();
    ++_run;
    _deliveredFrames = 0;
    _droppedFrames = 0;
    _ready.reset();
    _stopwatch.start();
    _pacer.start();
    // The first frame is made now, ready for the first deadline.
    if (!isBusy())
        launch(_captureAhead());
}

void ProgramFrameTap::stop()
{
    _pacer.stop();
    _stopwatch.invalidate();
    _ready.reset();
}

bool ProgramFrameTap::isRunning() const
{
    return _pacer.isRunning();
}

bool ProgramFrameTap::isBusy() const
{
    return _isCapturing || _isDelivering;
}

int ProgramFrameTap::deliveredFrames() const
{
    return _deliveredFrames;
}

int ProgramFrameTap::droppedFrames() const
{
    return _droppedFrames;
}

void ProgramFrameTap::_onDeadline(std::int64_t index)
{
    // A deadline handled after the next one fell was missed: that later one carries the frame.
    if (std::chrono::steady_clock::now() >= _pacer.deadlineAt(index + 1)) {
        ++_droppedFrames;
        return;
    }
    if (_ready && !_isDelivering) {
        CapturedProgramFrame frame = std::move(*_ready);
        _ready.reset();
        launch(_deliver(std::move(frame), _stopwatch.elapsed()));
        return;
    }
    if (isBusy()) {
        ++_droppedFrames;
        return;
    }
    // The last capture had nothing; try again for the next deadline.
    launch(_captureAhead());
}

QCoro::Task<void> ProgramFrameTap::_captureAhead()
{
    _isCapturing = true;
    const int run = _run;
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
    _isCapturing = false;
    // A frame captured across a stop is never delivered.
    if (run == _run && isRunning() && frame)
        _ready = std::move(frame);
}

QCoro::Task<void> ProgramFrameTap::_deliver(CapturedProgramFrame frame, std::int64_t ptsMs)
{
    _isDelivering = true;
    const int run = _run;
    QPointer<ProgramFrameTap> self(this);
    ProgramFrameSink sink = _sink;
    emit handedOver(ptsMs);
    bool isDelivered = false;
    try {
        co_await sink(std::move(frame), ptsMs);
        isDelivered = true;
    } catch (const std::exception&) {
        // A failed delivery counts nothing; the next frame goes on its deadline.
    }
    if (!self)
        co_return;
    _isDelivering = false;
    if (run != _run)
        co_return;
    if (isDelivered)
        ++_deliveredFrames;
    if (isRunning() && !_isCapturing)
        launch(_captureAhead());
}

}  // namespace vlm::app

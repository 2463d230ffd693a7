#include "program_frame_tap.h"

#include "views/widgets/launch_task.h"

#include <QPointer>

#include <exception>

namespace vlm::app {

ProgramFrameTap::ProgramFrameTap(ProgramCapture capture, ProgramFrameSink sink, QObject* parent)
    : QObject(parent), _capture(std::move(capture)), _sink(std::move(sink))
{
}

void ProgramFrameTap::start()
{
    if (_timer)
        return;
    _deliveredFrames = 0;
    _droppedFrames = 0;
    _stopwatch.start();
    _timer = std::make_unique<QTimer>();
    _timer->setTimerType(Qt::PreciseTimer);
    _timer->setInterval(kPeriodMs);
    connect(_timer.get(), &QTimer::timeout, this, [this]() { launch(_tick()); });
    _timer->start();
}

void ProgramFrameTap::stop()
{
    _timer.reset();
    _stopwatch.invalidate();
}

bool ProgramFrameTap::isRunning() const
{
    return _timer != nullptr;
}

bool ProgramFrameTap::isBusy() const
{
    return _busy;
}

int ProgramFrameTap::deliveredFrames() const
{
    return _deliveredFrames;
}

int ProgramFrameTap::droppedFrames() const
{
    return _droppedFrames;
}

QCoro::Task<void> ProgramFrameTap::_tick()
{
    if (_busy) {
        ++_droppedFrames;
        co_return;
    }
    _busy = true;
    const std::int64_t ptsMs = _stopwatch.elapsed();
    // Copies kept in this frame: the tap may be deleted while a cycle waits.
    QPointer<ProgramFrameTap> self(this);
    ProgramCapture capture = _capture;
    ProgramFrameSink sink = _sink;
    try {
        std::optional<CapturedProgramFrame> frame = co_await capture();
        if (!self)
            co_return;
        if (!frame || !isRunning()) {
            _busy = false;
            co_return;
        }
        co_await sink(std::move(*frame), ptsMs);
        if (!self)
            co_return;
        ++_deliveredFrames;
    } catch (const std::exception&) {
        // A failed capture or delivery ends this cycle quietly; the next tick tries again.
    }
    if (self)
        _busy = false;
}

}  // namespace vlm::app

#pragma once

#include "captured_program_frame.h"
#include "deadline_pacer.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>
#include <optional>

namespace vlm::app {

// Feeds the broadcast a steady picture: on absolute deadlines every 41 ms (the host's repeat
// interval at 24 fps) it hands the sink a frame captured ahead of time, then captures the next.
// A deadline whose frame is not ready yet, or that passes while the loop is held up, counts as
// dropped. Captures and deliveries never overlap and never queue.
class ProgramFrameTap : public QObject {
    Q_OBJECT
public:
    static constexpr int fps = 24;
    static constexpr int kPeriodMs = 41;

    ProgramFrameTap(ProgramCapture capture, ProgramFrameSink sink, QObject* parent = nullptr);
    ~ProgramFrameTap() override;

    // Nothing when running; else resets the counters and the presentation clock.
    void start();
    // A capture under way finishes but is never delivered; a delivery under way completes and counts.
    void stop();

    bool isRunning() const;
    // A capture or a delivery is running.
    bool isBusy() const;
    int deliveredFrames() const;
    int droppedFrames() const;

signals:
    // A frame went to the sink at `ptsMs` on the presentation clock.
    void handedOver(std::int64_t ptsMs);

private:
    void _onDeadline(std::int64_t index);
    QCoro::Task<void> _captureAhead();
    QCoro::Task<void> _deliver(CapturedProgramFrame frame, std::int64_t ptsMs);

    ProgramCapture _capture;
    ProgramFrameSink _sink;
    DeadlinePacer _pacer;
    QElapsedTimer _stopwatch;
    std::optional<CapturedProgramFrame> _ready;
    bool _isCapturing = false;
    bool _isDelivering = false;
    // A capture or delivery from an earlier run counts nothing in this one.
    int _run = 0;
    int _deliveredFrames = 0;
    int _droppedFrames = 0;
};

}  // namespace vlm::app

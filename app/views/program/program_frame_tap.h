#pragma once

#include "captured_program_frame.h"
#include "deadline_pacer.h"

#include <QObject>

#include <memory>
#include <optional>

namespace vlm::app {

// Feeds the broadcast a steady picture: on absolute deadlines every 41 ms (the host's repeat
// interval at 24 fps) its pacing thread hands the sink a frame captured ahead of time and then
// schedules the next capture, so a busy UI loop moves neither the hand-over nor the capture of a
// worker capture (a UI capture is queued to the tap's thread). A deadline whose frame is not
// ready, or that passes while the pacing thread is held up, counts as dropped. One capture and
// one delivery run at most at a time, and nothing queues behind them.
class ProgramFrameTap : public QObject {
    Q_OBJECT
public:
    static constexpr int fps = 24;
    static constexpr int kPeriodMs = 41;

    ProgramFrameTap(ProgramCapture capture, ProgramFrameSink sink, QObject* parent = nullptr);
    ProgramFrameTap(ProgramWorkerCapture capture, ProgramFrameSink sink, QObject* parent = nullptr);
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

private:
    struct Shared;

    // On the pacing thread.
    void _onDeadline(std::int64_t index);
    // The caller has set isCapturing for this run.
    void _startCapture(int run);
    void _captureOnTheUiThread();
    // Keeps a frame made for `run` while that run lasts; ends the capture either way.
    static void _keepCaptured(Shared& shared, int run, std::optional<CapturedProgramFrame> frame);
    QCoro::Task<void> _captureAhead();

    ProgramCapture _capture;
    ProgramWorkerCapture _workerCapture;
    ProgramFrameSink _sink;
    // Also held by deliveries the sink has not finished, which may outlive the tap.
    std::shared_ptr<Shared> _shared;
    // Last, so that its thread ends before anything it uses goes.
    DeadlinePacer _pacer;
};

}  // namespace vlm::app

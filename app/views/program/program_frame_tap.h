#pragma once

#include "captured_program_frame.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

namespace vlm::app {

// Feeds the broadcast a steady picture: every 41 ms it captures a frame and hands it to the
// sink. Cycles never overlap and never queue; a tick that finds a cycle still running is
// counted as dropped.
class ProgramFrameTap : public QObject {
    Q_OBJECT
public:
    static constexpr int fps = 24;
    static constexpr int kPeriodMs = 41;

    ProgramFrameTap(ProgramCapture capture, ProgramFrameSink sink, QObject* parent = nullptr);

    // Nothing when running; else resets the counters and the presentation clock.
    void start();
    // A cycle under way finishes its capture but delivers only if it passed the stop test.
    void stop();

    bool isRunning() const;
    bool isBusy() const;
    int deliveredFrames() const;
    int droppedFrames() const;

private:
    QCoro::Task<void> _tick();

    ProgramCapture _capture;
    ProgramFrameSink _sink;
    QElapsedTimer _stopwatch;
    std::unique_ptr<QTimer> _timer;
    bool _busy = false;
    int _deliveredFrames = 0;
    int _droppedFrames = 0;
};

}  // namespace vlm::app

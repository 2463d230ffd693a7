#pragma once

#include "recorder_event_record.h"
#include "serving/drain_signal.h"
#include "serving/realtime_event_ring.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlm {

// The elapsed seconds and peak levels of a running recording, measured on the render thread
// as the program bus reaches the recording. The reports wait for the UI thread's next drain
// of the render thread's reports, which the engine's own levels ask for every tenth of a
// second, so a recording adds no wake-ups of that thread.
class RecordingMeter {
public:
    // The signal must outlive the meter.
    explicit RecordingMeter(DrainSignal& renderReports) : _renderReports(renderReports) {}

    RecordingMeter(const RecordingMeter&) = delete;
    RecordingMeter& operator=(const RecordingMeter&) = delete;

    // UI thread, while no tap measures: the next recording counts from zero.
    void restart();
    // Render thread: one block of interleaved stereo samples as the recording receives it.
    void measure(const std::int16_t* samples, std::size_t count);
    // UI thread: the reports made since the last take, oldest first.
    std::vector<RecorderEventRecord> take();

private:
    struct Report {
        RecorderEventKind kind = RecorderEventKind::elapsed;
        std::int32_t seconds = 0;
        float left = 0.0f;
        float right = 0.0f;
    };

    void _push(const Report& report);

    DrainSignal& _renderReports;
    // Holds several seconds of reports; a UI thread stalled longer loses the oldest levels.
    RealtimeEventRing<Report, 64> _reports;
    std::atomic<int> _levelsSinceTake{0};
    // Render thread while a recording runs.
    std::uint64_t _frames = 0;
    std::int64_t _lastSecond = -1;
    std::uint64_t _levelMark = 0;
    float _leftPeak = 0.0f;
    float _rightPeak = 0.0f;
};

}  // namespace vlm

/*
 * Measures a running recording on the render thread. Each block raises the running left and right
 * peaks and counts stereo frames. An elapsed report goes out whenever the whole second changes,
 * and a level report every 4800 frames. Reports pass through a fixed realtime ring, and the UI
 * thread's take empties it into RecorderEventRecords.
 */
#include "recording_meter.h"

#include "audio/sample_rate.h"

#include <algorithm>
#include <cstdlib>

namespace vlm {

namespace {

constexpr std::uint64_t kLevelFrames = 4800;

}  // namespace

void RecordingMeter::restart()
{
    _frames = 0;
    // -1 makes the very first block report second 0.
    _lastSecond = -1;
    _levelMark = 0;
    _leftPeak = 0.0f;
    _rightPeak = 0.0f;
}

void RecordingMeter::measure(const std::int16_t* samples, std::size_t count)
{
    // Samples pair as left, right, and an odd trailing sample is skipped. A peak of -32768 gives
    // exactly 1.0.
    for (std::size_t index = 0; index + 1 < count; index += 2) {
        _leftPeak = std::max(_leftPeak, static_cast<float>(std::abs(int{samples[index]})) / 32768.0f);
        _rightPeak = std::max(_rightPeak, static_cast<float>(std::abs(int{samples[index + 1]})) / 32768.0f);
    }
    _frames += count / 2;
    const auto seconds = static_cast<std::int64_t>(_frames / kEngineSampleRate);
    if (seconds != _lastSecond) {
        _push({.kind = RecorderEventKind::elapsed, .seconds = static_cast<std::int32_t>(seconds)});
        _lastSecond = seconds;
    }
    // A level carries the peak of every frame since the last one and then resets. A block longer
    // than 4800 frames still yields only one level.
    if (_frames - _levelMark >= kLevelFrames) {
        _push({.kind = RecorderEventKind::level, .left = _leftPeak, .right = _rightPeak});
        _levelMark = _frames;
        _leftPeak = 0.0f;
        _rightPeak = 0.0f;
    }
}

void RecordingMeter::_push(const Report& report)
{
    // A full ring drops the report, and a dropped level does not count towards a wake-up.
    if (!_reports.push(report))
        return;
    // Without a drain for a whole level period (no engine levels are listened to), the
    // meter wakes the UI thread itself.
    if (report.kind == RecorderEventKind::level && _levelsSinceTake.fetch_add(1) >= 1)
        _renderReports.request();
}

std::vector<RecorderEventRecord> RecordingMeter::take()
{
    _levelsSinceTake.store(0);
    std::vector<RecorderEventRecord> records;
    Report report;
    while (_reports.pop(report)) {
        records.push_back(report.kind == RecorderEventKind::level ? levelRecord(report.left, report.right)
                                                                  : elapsedRecord(report.seconds));
    }
    return records;
}

}  // namespace vlm

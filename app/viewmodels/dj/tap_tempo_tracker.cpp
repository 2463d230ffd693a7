/*
 * Turns a run of tap times into a tempo. A gap over two seconds starts a new run, and only the
 * last eight taps count.
 */
#include "viewmodels/dj/tap_tempo_tracker.h"

#include <algorithm>

namespace vlm::app {

double TapTempoTracker::tap(qint64 nowMicros)
{
    if (!_taps.empty() && nowMicros - _taps.back() > kResetGapMicros)
        _taps.clear();
    _taps.push_back(nowMicros);
    if (_taps.size() > kMaxTaps)
        _taps.pop_front();
    if (_taps.size() < 2)
        return 0.0;
    // Four taps spanning 1.5 s give 0.5 s per beat, so 120 BPM.
    const double meanSeconds =
        static_cast<double>(_taps.back() - _taps.front()) / 1'000'000.0 / static_cast<double>(_taps.size() - 1);
    if (meanSeconds <= 0.0)
        return 200.0;
    return std::clamp(60.0 / meanSeconds, 60.0, 200.0);
}

void TapTempoTracker::reset()
{
    _taps.clear();
}

}  // namespace vlm::app

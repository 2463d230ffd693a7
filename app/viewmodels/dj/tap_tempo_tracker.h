#pragma once

#include <QtGlobal>

#include <deque>

namespace vlm::app {

// The tap history behind the TAP buttons, one for both decks. Times are monotonic
// microseconds, so a clock change between taps cannot give a false tempo.
class TapTempoTracker {
public:
    static constexpr qint64 kResetGapMicros = 2'000'000;
    static constexpr std::size_t kMaxTaps = 8;

    // Records a tap; the tempo of the taps so far (60..200), or 0 with fewer than two.
    double tap(qint64 nowMicros);
    void reset();

private:
    std::deque<qint64> _taps;
};

}  // namespace vlm::app

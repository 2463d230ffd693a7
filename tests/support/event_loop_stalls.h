#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace vlm::test {

// How long this thread's event loop was kept from running since construction. A timer due
// meanwhile fires that much later, so a timing check on a loaded machine allows for it
// instead of failing on a wait that no code of the studio caused.
class EventLoopStalls {
public:
    EventLoopStalls()
    {
        _clock.start();
        _ticker.setTimerType(Qt::PreciseTimer);
        _ticker.setInterval(kTickMs);
        QObject::connect(&_ticker, &QTimer::timeout, [this]() {
            const qint64 now = _clock.elapsed();
            _stalledMs += std::max<qint64>(0, now - _lastTickMs - kTickMs - kSlackMs);
            _longestMs = std::max(_longestMs, now - _lastTickMs - kTickMs);
            _lastTickMs = now;
        });
        _ticker.start();
    }

    qint64 stalledMs() const { return _stalledMs; }
    // The longest single wait beyond the tick, jitter included.
    qint64 longestStallMs() const { return _longestMs; }

private:
    static constexpr int kTickMs = 5;
    // Jitter of an idle machine is not a stall.
    static constexpr int kSlackMs = 10;

    QElapsedTimer _clock;
    QTimer _ticker;
    qint64 _lastTickMs = 0;
    qint64 _stalledMs = 0;
    qint64 _longestMs = 0;
};

}  // namespace vlm::test

/*
 * Counts wrong codes in a sliding window of monotonic timestamps. On reaching the limit it sets a
 * lock deadline and restarts the count.
 */
#include "viewmodels/camera/wrong_code_limiter.h"

namespace vlm::app {

bool WrongCodeLimiter::isLocked() const
{
    return _hasLocked && _monotonicMs() < _lockedUntilMs;
}

void WrongCodeLimiter::recordWrong()
{
    const std::int64_t now = _monotonicMs();
    // Example: a wrong code at 0 no longer counts at 60000.
    while (!_wrongTimesMs.empty() && now - _wrongTimesMs.front() >= kWindowMs)
        _wrongTimesMs.pop_front();
    _wrongTimesMs.push_back(now);
    if (static_cast<int>(_wrongTimesMs.size()) >= kWrongLimit) {
        _hasLocked = true;
        _lockedUntilMs = now + kLockMs;
        _wrongTimesMs.clear();
    }
}

}  // namespace vlm::app

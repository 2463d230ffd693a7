/*
 * Acts as a token bucket for hellos: turns refill at one per kSpacingMs up to kBurst, and each
 * allowed hello spends one.
 */
#include "viewmodels/camera/hello_pacer.h"

#include <algorithm>

namespace vlm::app {

bool HelloPacer::takeTurn(std::int64_t nowMs)
{
    if (!_hasStarted) {
        _hasStarted = true;
        _refilledAtMs = nowMs;
    }
    if (nowMs > _refilledAtMs) {
        const std::int64_t earned = (nowMs - _refilledAtMs) / kSpacingMs;
        _turns = int(std::min<std::int64_t>(kBurst, _turns + earned));
        // A bucket not yet full carries the unspent remainder. Example: 600 ms with 10 turns earns
        // 2 and moves the refill point 500 ms, keeping 100 ms toward the next turn.
        _refilledAtMs = _turns == kBurst ? nowMs : _refilledAtMs + earned * kSpacingMs;
    } else if (nowMs < _refilledAtMs) {
        // A clock that stepped back starts the count again from there.
        _refilledAtMs = nowMs;
    }
    if (_turns == 0)
        return false;
    --_turns;
    return true;
}

}  // namespace vlm::app

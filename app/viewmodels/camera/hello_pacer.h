#pragma once

#include <cstdint>

namespace vlm::app {

// How often hellos of nodes this Main holds no token for may change the camera state: a burst
// of kBurst at once, then one per kSpacingMs. Every change of the state redraws the camera
// screens, so a flood of hellos would otherwise take the UI thread (and the program picture
// it drives); the hellos held back meanwhile are applied together, kSpacingMs later.
class HelloPacer {
public:
    static constexpr int kBurst = 16;
    static constexpr std::int64_t kSpacingMs = 250;

    // Whether a hello heard at nowMs may change the state at once; if so, it uses its turn.
    bool takeTurn(std::int64_t nowMs);

private:
    int _turns = kBurst;
    std::int64_t _refilledAtMs = 0;
    bool _hasStarted = false;
};

}  // namespace vlm::app

/*
 * Doubles the pause per attempt from 1 s at zero or below, capped at 30 s.
 */
#include "reconnect_back_off.h"

#include <algorithm>

namespace vlm {

std::chrono::seconds reconnectBackOff(int attempts)
{
    const int exponent = std::clamp(attempts, 0, 5);
    return std::chrono::seconds(std::min(1 << exponent, 30));
}

}  // namespace vlm

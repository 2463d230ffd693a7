#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace vlm::app {

// Bounds guessing of pairing codes and join tokens: after kWrongLimit wrong ones within
// kWindowMs, every code is refused for kLockMs, the right one too.
class WrongCodeLimiter {
public:
    static constexpr int kWrongLimit = 5;
    static constexpr std::int64_t kWindowMs = 60000;
    static constexpr std::int64_t kLockMs = 60000;

    explicit WrongCodeLimiter(std::function<std::int64_t()> monotonicMs) : _monotonicMs(std::move(monotonicMs)) {}

    bool isLocked() const;
    void recordWrong();

private:
    std::function<std::int64_t()> _monotonicMs;
    std::deque<std::int64_t> _wrongTimesMs;
    std::int64_t _lockedUntilMs = 0;
    bool _hasLocked = false;
};

}  // namespace vlm::app

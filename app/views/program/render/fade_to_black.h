#pragma once

#include "views/program/program_snapshot.h"

#include <cstdint>

namespace vlm::app {

// The fade-to-black's opacity at timeMs: linear over 250 ms from where it stood when its
// target last changed towards 1 (on) or 0 (off).
struct FadeToBlack {
    static constexpr std::int64_t kDurationMs = 250;
    static double opacityAt(const ProgramSnapshot& snapshot, std::int64_t timeMs);
};

}  // namespace vlm::app

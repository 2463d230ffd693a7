/*
 * Seconds elapsed since a steady-clock instant, as a double, for timing tests.
 */
#pragma once

#include <chrono>

namespace vlm::test {

inline double secondsSince(std::chrono::steady_clock::time_point begin)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

}  // namespace vlm::test

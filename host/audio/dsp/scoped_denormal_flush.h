#pragma once

#include <cstdint>

namespace vlm {

// Switches the calling thread's floating point unit to flush denormal results to zero and to
// treat denormal inputs as zero, and restores the previous mode when it ends. Filter and reverb
// tails decay into denormals, whose arithmetic is many times slower; the threads that run the
// effect blocks hold one for their whole life.
class ScopedDenormalFlush {
public:
    ScopedDenormalFlush();
    ~ScopedDenormalFlush();

    ScopedDenormalFlush(const ScopedDenormalFlush&) = delete;
    ScopedDenormalFlush& operator=(const ScopedDenormalFlush&) = delete;

private:
    std::uint64_t _previousMode = 0;
};

}  // namespace vlm

#include "render_block_guard.h"

#include <chrono>
#include <thread>

namespace vlm {

namespace {

constexpr int kSpinsBeforeSleeping = 64;
constexpr std::chrono::microseconds kSleepStep{100};

}  // namespace

void RenderBlockGuard::waitForBlockBoundary() const
{
    const std::uint64_t observed = _sequence.load(std::memory_order_seq_cst);
    if (observed % 2 == 0)
        return;
    // A block takes well under its own duration and takes no lock that the UI thread
    // holds while it waits here, so this ends within one block.
    int spins = 0;
    while (_sequence.load(std::memory_order_seq_cst) == observed) {
        if (++spins < kSpinsBeforeSleeping)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(kSleepStep);
    }
}

}  // namespace vlm

#pragma once

#include <atomic>
#include <cstdint>

namespace vlm {

// Tells the UI thread when the render thread can no longer hold what it loaded before a
// change. The render thread counts up on entering and on leaving each block, so an odd
// count means a block is in progress.
class RenderBlockGuard {
public:
    // Render thread; seq_cst so that a block entered after a publication sees it.
    void enterBlock() { _sequence.fetch_add(1, std::memory_order_seq_cst); }
    void leaveBlock() { _sequence.fetch_add(1, std::memory_order_seq_cst); }

    // UI thread, after publishing a replacement: returns once no block that may have loaded
    // the previous value is still running. Returns at once while no block runs (the device
    // is stopped, reopening or was never started). Never call it from inside a block.
    void waitForBlockBoundary() const;

private:
    std::atomic<std::uint64_t> _sequence{0};
};

}  // namespace vlm

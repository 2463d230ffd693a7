#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace vlm {

// Faults in a large buffer that is about to be written, on a thread of its own, front to back
// a step at a time, without touching what is in it. The kernel's zeroing of fresh pages then
// runs beside the decode instead of inside every write that reaches a new page. Only a hint:
// where the kernel cannot populate, the writes fault the pages in as before.
class PagePopulator {
public:
    PagePopulator() = default;
    PagePopulator(const PagePopulator&) = delete;
    PagePopulator& operator=(const PagePopulator&) = delete;
    // Stops and joins.
    ~PagePopulator();

    // Starts on the whole pages inside [data, data + bytes), when they are more than a few
    // megabytes; any earlier run is stopped first.
    void start(void* data, std::size_t bytes);
    // Stops after the step in hand and waits for the thread.
    void stop();

private:
    std::atomic<bool> _isStopping{false};
    std::thread _thread;
};

}  // namespace vlm

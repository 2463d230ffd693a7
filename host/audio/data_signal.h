#pragma once

#include <chrono>

namespace vlm {

// Lets a consumer thread sleep until a producer has put data somewhere, instead of waking on
// a timer to look. Notifying is one non-blocking write to an eventfd: no lock, no
// allocation, so a real-time thread may notify once per block.
class DataSignal {
public:
    DataSignal();
    ~DataSignal();

    DataSignal(const DataSignal&) = delete;
    DataSignal& operator=(const DataSignal&) = delete;

    // Any thread.
    void notify();
    // Consumer thread: returns once notified (clearing the signal) or after `timeout`; true when
    // notified.
    bool wait(std::chrono::milliseconds timeout);

private:
    // -1 when the kernel gave no eventfd: waits then last their whole timeout.
    int _descriptor = -1;
};

}  // namespace vlm

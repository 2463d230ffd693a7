/*
 * Wakes a waiting consumer through a Linux eventfd counter. notify adds one to the counter. wait
 * polls the counter with a timeout and then reads it, which returns the summed count and resets it
 * to zero, so several notifies before one wait wake it only once.
 */
#include "audio/data_signal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <thread>

namespace vlm {

DataSignal::DataSignal() : _descriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

DataSignal::~DataSignal()
{
    if (_descriptor >= 0)
        ::close(_descriptor);
}

void DataSignal::notify()
{
    if (_descriptor < 0)
        return;
    const std::uint64_t one = 1;
    // A full counter (never reached in practice) only means the consumer is already due.
    [[maybe_unused]] const ssize_t written = ::write(_descriptor, &one, sizeof one);
}

bool DataSignal::wait(std::chrono::milliseconds timeout)
{
    if (_descriptor < 0) {
        std::this_thread::sleep_for(timeout);
        return false;
    }
    pollfd request = {_descriptor, POLLIN, 0};
    int ready = 0;
    do {
        // After EINTR the poll restarts with the full timeout again.
        ready = ::poll(&request, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return false;
    std::uint64_t count = 0;
    return ::read(_descriptor, &count, sizeof count) == sizeof count;
}

}  // namespace vlm

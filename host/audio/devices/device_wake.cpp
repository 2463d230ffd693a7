/*
 * Rings are counted, and the interrupt is called, under the mutex. setInterrupt therefore cannot
 * clear the interrupt during a call, and a waiter cannot miss a ring between checking and
 * sleeping.
 */
#include "audio/devices/device_wake.h"

namespace vlm {

void DeviceWake::ring()
{
    {
        std::lock_guard lock(_mutex);
        _count.fetch_add(1);
        if (_interrupt) {
            _interrupt();
        }
    }
    _rung.notify_all();
}

void DeviceWake::waitPast(std::uint64_t seen, const std::atomic<bool>& running)
{
    std::unique_lock lock(_mutex);
    _rung.wait(lock, [&] { return _count.load() != seen || !running.load(); });
}

void DeviceWake::setInterrupt(std::function<void()> interrupt)
{
    std::lock_guard lock(_mutex);
    _interrupt = std::move(interrupt);
}

}  // namespace vlm

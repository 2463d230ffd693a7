#include "video_frame_slot.h"

#include <utility>

namespace vlm {

VideoFrameSlot::VideoFrameSlot(int width, int height) : _width(width), _height(height) {}

bool VideoFrameSlot::offer(SharedVideoFrame frame)
{
    if (!frame || frame->width() != _width || frame->height() != _height)
        return false;
    SharedVideoFrame replaced;
    {
        std::lock_guard lock(_mutex);
        // The replaced picture is released outside the lock: its last owner frees megabytes.
        replaced = std::exchange(_newest, std::move(frame));
        _isPending = true;
        ++_offeredCount;
    }
    _frameReady.notify_one();
    return true;
}

SharedVideoFrame VideoFrameSlot::take(std::chrono::steady_clock::time_point deadline, const std::atomic<bool>& stop)
{
    std::unique_lock lock(_mutex);
    _frameReady.wait_until(lock, deadline, [&] { return _isPending || stop.load(); });
    if (!_isPending)
        return nullptr;
    _isPending = false;
    return _newest;
}

void VideoFrameSlot::wakeAll()
{
    // Taking the lock orders the caller's flag change before a waiter's next look at it.
    { std::lock_guard lock(_mutex); }
    _frameReady.notify_all();
}

std::uint64_t VideoFrameSlot::offeredCount() const
{
    std::lock_guard lock(_mutex);
    return _offeredCount;
}

}  // namespace vlm

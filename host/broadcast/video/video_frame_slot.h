#pragma once

#include "video_frame.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vlm {

// The hand-over of program pictures to one session's sender thread: the newest picture of the
// session's size and whether the sender has taken it yet. It lives as long as the session, so a
// picture handed over between two attempts is served by the next one. The UI thread holds the
// lock only to swap a pointer, never while a picture is copied or sent.
class VideoFrameSlot {
public:
    VideoFrameSlot(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }

    // UI thread. Keeps the picture when it has exactly the slot's size, replacing one the sender
    // has not taken yet, and wakes the sender; otherwise drops it and gives false.
    bool offer(SharedVideoFrame frame);

    // Sender thread. Waits until a picture is pending, stop is set or the deadline passes; gives
    // the pending picture (now taken), or nothing.
    SharedVideoFrame take(std::chrono::steady_clock::time_point deadline, const std::atomic<bool>& stop);

    // Wakes every waiting sender so that it looks at its stop flag again.
    void wakeAll();

    // How many pictures were kept so far; a new number means a new picture.
    std::uint64_t offeredCount() const;

private:
    const int _width;
    const int _height;
    mutable std::mutex _mutex;
    std::condition_variable _frameReady;
    SharedVideoFrame _newest;
    std::uint64_t _offeredCount = 0;
    bool _isPending = false;
};

}  // namespace vlm

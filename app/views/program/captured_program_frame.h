#pragma once

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QImage;

namespace vlm::app {

// One picture of the program for the encoder: opaque RGBA, rows top to bottom, no gaps.
struct CapturedProgramFrame {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
};

// Makes one frame, or none when there is nothing to capture.
using ProgramCapture = std::function<QCoro::Task<std::optional<CapturedProgramFrame>>()>;
// Told once, on any thread, whether the receiver took a frame.
using ProgramFrameDone = std::function<void(bool taken)>;
// Hands one frame over with its presentation time in milliseconds. Called on the tap's pacing
// thread at the frame's deadline, so it must be thread-safe and must not wait; `done` may follow
// later on any thread. A throw counts as not taken.
using ProgramFrameSink = std::function<void(CapturedProgramFrame frame, std::int64_t ptsMs, ProgramFrameDone done)>;

// The image's pixels as an opaque frame (any transparency shows black); none for a null image.
std::optional<CapturedProgramFrame> capturedFrameOf(const QImage& image);

}  // namespace vlm::app

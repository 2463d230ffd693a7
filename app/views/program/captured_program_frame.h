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
// Delivers one frame with its presentation time in milliseconds.
using ProgramFrameSink = std::function<QCoro::Task<void>(CapturedProgramFrame frame, std::int64_t ptsMs)>;

// The image's pixels as an opaque frame (any transparency shows black); none for a null image.
std::optional<CapturedProgramFrame> capturedFrameOf(const QImage& image);

}  // namespace vlm::app

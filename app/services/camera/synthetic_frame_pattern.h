#pragma once

#include "services/camera/camera_frame.h"

#include <QImage>

#include <optional>

namespace vlm::app {

// The synthetic camera's picture: colour bars that move with the frame number, under a strip
// of black and white blocks that spell the frame number in binary, large enough to survive
// JPEG and downscaling so that a test can read the number back from a decoded picture.
class SyntheticFramePattern {
public:
    static constexpr int kCodeBits = 20;

    static QImage draw(int frameNumber, QSize size);
    // The frame number the code strip of a picture spells, or none when it holds no strip.
    static std::optional<int> readFrameNumber(const QImage& picture);
    // Planar 4:2:0 in full-range BT.601, the form cameras hand the encoder.
    static CameraFrame toYuv420(const QImage& picture);
};

}  // namespace vlm::app

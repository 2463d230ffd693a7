#pragma once

namespace vlm {

// Where the whole display lands inside a picture: scaled to fit, keeping its aspect, centred.
struct CaptureFit {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const CaptureFit&) const = default;
};

// All four sizes must be above 0. The drawn sides are truncated toward zero and kept between 1 and
// the picture's side, so a rounding error can leave one black row or column but never overflows.
CaptureFit fitDisplay(int displayWidth, int displayHeight, int pictureWidth, int pictureHeight);

}  // namespace vlm

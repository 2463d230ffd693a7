/*
 * Scales the display by the smaller of the two side ratios and splits the leftover space evenly
 * into left and top margins.
 */
#include "capture_fit.h"

#include <algorithm>

namespace vlm {

CaptureFit fitDisplay(int displayWidth, int displayHeight, int pictureWidth, int pictureHeight)
{
    // For a 2048 x 1024 display in a 1024 x 1024 picture the ratios are 1 and 0.5, so it is drawn
    // at 1024 x 512 with top 256.
    const double scale = std::min(static_cast<double>(pictureHeight) / displayHeight,
                                  static_cast<double>(pictureWidth) / displayWidth);
    const int drawnWidth = std::clamp(static_cast<int>(scale * displayWidth), 1, pictureWidth);
    const int drawnHeight = std::clamp(static_cast<int>(scale * displayHeight), 1, pictureHeight);
    return CaptureFit{(pictureWidth - drawnWidth) / 2, (pictureHeight - drawnHeight) / 2, drawnWidth, drawnHeight};
}

}  // namespace vlm

/*
 * Blurs alpha with a running box sum: three passes, each running along every row and then down
 * every column, copying a line's alphas into a buffer before writing so the sums only read values
 * from before that line was written.
 */
#include "alpha_blur.h"

#include <algorithm>
#include <vector>

namespace vlm::app {

void blurAlpha(QImage& image, int radius)
{
    if (radius < 1)
        return;
    const int width = image.width();
    const int height = image.height();
    std::vector<int> line(static_cast<size_t>(std::max(width, height)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int vertical = 0; vertical < 2; ++vertical) {
            const int length = vertical ? height : width;
            const int lines = vertical ? width : height;
            for (int index = 0; index < lines; ++index) {
                auto pixel = [&](int at) -> QRgb* {
                    return vertical ? reinterpret_cast<QRgb*>(image.scanLine(at)) + index
                                    : reinterpret_cast<QRgb*>(image.scanLine(index)) + at;
                };
                for (int at = 0; at < length; ++at)
                    line[static_cast<size_t>(at)] = qAlpha(*pixel(at));
                int sum = 0;
                // The window starts centred on position 0; positions outside the image count as
                // zero, so edges fade toward transparent.
                for (int at = -radius; at <= radius; ++at)
                    sum += (at >= 0 && at < length) ? line[static_cast<size_t>(at)] : 0;
                for (int at = 0; at < length; ++at) {
                    *pixel(at) = qRgba(0, 0, 0, sum / (2 * radius + 1));
                    const int leaving = at - radius;
                    const int entering = at + radius + 1;
                    sum -= (leaving >= 0) ? line[static_cast<size_t>(leaving)] : 0;
                    sum += (entering < length) ? line[static_cast<size_t>(entering)] : 0;
                }
            }
        }
    }
}

}  // namespace vlm::app

#include "views/program/render/rgba_order.h"

#include <cstdint>

namespace vlm::app {

namespace {

// Straight-line code the compiler vectorises; Qt's own conversion would unpremultiply every
// pixel and hand the rows to other threads.
__attribute__((target_clones("avx2", "default"), optimize("O3"))) void swapRedAndBlue(std::uint32_t* line, int width)
{
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = line[x];
        line[x] = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
    }
}

}  // namespace

void toRgbaOrder(QImage& frame)
{
    if (frame.format() != QImage::Format_ARGB32_Premultiplied && frame.format() != QImage::Format_ARGB32 &&
        frame.format() != QImage::Format_RGB32) {
        frame.convertTo(QImage::Format_RGBA8888);
        return;
    }
    for (int y = 0; y < frame.height(); ++y)
        swapRedAndBlue(reinterpret_cast<std::uint32_t*>(frame.scanLine(y)), frame.width());
    frame.reinterpretAsFormat(QImage::Format_RGBA8888);
}

}  // namespace vlm::app

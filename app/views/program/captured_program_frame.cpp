#include "captured_program_frame.h"

#include <QImage>

#include <cstring>

namespace vlm::app {

std::optional<CapturedProgramFrame> capturedFrameOf(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    // Premultiplied colour is the colour over black, so forcing alpha to 255 afterwards is exact.
    const QImage rgba = image.format() == QImage::Format_RGBA8888_Premultiplied || image.format() == QImage::Format_RGBX8888
                            ? image
                            : image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    CapturedProgramFrame frame;
    frame.width = rgba.width();
    frame.height = rgba.height();
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4;
    frame.rgba.resize(rowBytes * static_cast<std::size_t>(frame.height));
    for (int row = 0; row < frame.height; ++row)
        std::memcpy(frame.rgba.data() + rowBytes * static_cast<std::size_t>(row), rgba.constScanLine(row), rowBytes);
    for (std::size_t alpha = 3; alpha < frame.rgba.size(); alpha += 4)
        frame.rgba[alpha] = 255;
    return frame;
}

}  // namespace vlm::app

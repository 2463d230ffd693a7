/*
 * Turns images into encoder frames and writes them out as tightly packed opaque RGBA.
 * capturedFrameOf keeps the four 32-bit formats the row writers read and converts any other format
 * once to premultiplied ARGB32. writeOpaqueRgba then picks the ARGB or RGBA row writer for the
 * frame and forces every alpha to 255.
 */
#include "captured_program_frame.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace vlm::app {

namespace {

// Premultiplied colour is the colour over black, so forcing alpha to 255 is exact.
bool isWrittenAsIs(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32
           || format == QImage::Format_RGBA8888_Premultiplied || format == QImage::Format_RGBX8888;
}

// One row of native-endian 0xAARRGGBB words as R, G, B, 255 bytes.
void writeArgbRow(const uchar* source, std::uint8_t* target, int width)
{
    // On little-endian machines the word 0xAARRGGBB lies in memory as B, G, R, A.
    static_assert(std::endian::native == std::endian::little);
    for (int x = 0; x < width; ++x) {
        std::uint32_t pixel = 0;
        // memcpy makes no assumption that the scan line is aligned for 32-bit reads.
        std::memcpy(&pixel, source + static_cast<std::size_t>(x) * 4, 4);
        // Red and blue swap places and alpha is set. For example, 0x80402010 becomes 0xFF102040,
        // stored as bytes 40 20 10 FF.
        const std::uint32_t rgba = ((pixel >> 16) & 0xffU) | (pixel & 0xff00U) | ((pixel & 0xffU) << 16) | 0xff000000U;
        std::memcpy(target + static_cast<std::size_t>(x) * 4, &rgba, 4);
    }
}

void writeRgbaRow(const uchar* source, std::uint8_t* target, int width)
{
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // The byte order already matches, so the row is copied whole and only every fourth byte, the
    // alpha, is overwritten.
    std::memcpy(target, source, rowBytes);
    for (std::size_t alpha = 3; alpha < rowBytes; alpha += 4)
        target[alpha] = 255;
}

}  // namespace

std::optional<CapturedProgramFrame> capturedFrameOf(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    if (isWrittenAsIs(image.format()))
        return CapturedProgramFrame{image, {}};
    // Any other format is converted here, so the writer only meets the four accepted formats.
    return CapturedProgramFrame{image.convertToFormat(QImage::Format_ARGB32_Premultiplied), {}};
}

void writeOpaqueRgba(const CapturedProgramFrame& frame, std::span<std::uint8_t> rgba)
{
    const QImage& picture = frame.picture;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width()) * 4;
    // Only checked by assert, which is dropped in builds with NDEBUG defined; the caller must size
    // the buffer.
    assert(rgba.size() == rowBytes * static_cast<std::size_t>(picture.height()));
    const bool isArgb = picture.format() == QImage::Format_ARGB32_Premultiplied || picture.format() == QImage::Format_RGB32;
    for (int row = 0; row < picture.height(); ++row) {
        // Source rows come through constScanLine, which follows the image's row stride; the target
        // rows have no padding.
        std::uint8_t* target = rgba.data() + rowBytes * static_cast<std::size_t>(row);
        if (isArgb)
            writeArgbRow(picture.constScanLine(row), target, picture.width());
        else
            writeRgbaRow(picture.constScanLine(row), target, picture.width());
    }
}

}  // namespace vlm::app

/*
 * Draws, reads back and converts the synthetic camera's picture. draw splits the top strip into
 * kBlocks equal blocks: a white guard, the frame number's low kCodeBits bits with the most
 * significant first, and a black guard. Below the strip, eight bars scroll four pixels per frame.
 * readFrameNumber samples each block's centre halfway down the strip to recover the number, and
 * toYuv420 turns a picture into the planar frame the streams emit.
 */
#include "services/camera/synthetic_frame_pattern.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vlm::app {

namespace {

// Two guard blocks (white, black) frame the code so that a picture without a strip is told apart.
constexpr int kBlocks = SyntheticFramePattern::kCodeBits + 2;

int stripHeight(int height)
{
    // At least 8 rows, else an eighth of the height: 720 rows give a 90-row strip.
    return std::max(8, height / 8);
}

std::uint8_t clampByte(double value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

QImage SyntheticFramePattern::draw(int frameNumber, QSize size)
{
    static constexpr std::array<QRgb, 8> kBars{0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                               0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF202020};
    QImage picture(size, QImage::Format_RGB888);
    const int width = size.width();
    const int height = size.height();
    const int strip = stripHeight(height);
    // The scroll offset wraps at the width; max keeps a zero width from dividing by zero.
    const int shift = (frameNumber * 4) % std::max(1, width);
    for (int y = 0; y < height; ++y) {
        auto* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            QRgb colour = 0;
            if (y < strip) {
                // With width 1280 and 22 blocks, x = 600 falls in block 600 * 22 / 1280 = 10.
                const int block = x * kBlocks / width;
                bool white = block == 0;
                if (block >= 1 && block <= kCodeBits)
                    white = ((frameNumber >> (kCodeBits - block)) & 1) != 0;
                colour = white ? 0xFFFFFFFF : 0xFF000000;
            } else {
                // ((x + shift) % width) * 8 / width picks one of eight equal-width bars.
                colour = kBars[static_cast<std::size_t>(((x + shift) % width) * 8 / width)];
            }
            row[3 * x] = static_cast<uchar>(qRed(colour));
            row[3 * x + 1] = static_cast<uchar>(qGreen(colour));
            row[3 * x + 2] = static_cast<uchar>(qBlue(colour));
        }
    }
    return picture;
}

std::optional<int> SyntheticFramePattern::readFrameNumber(const QImage& picture)
{
    // At least two pixels per block, so each sample lands inside its own block.
    if (picture.isNull() || picture.width() < kBlocks * 2)
        return std::nullopt;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const int y = stripHeight(picture.height()) / 2;
    auto isWhite = [&](int block) {
        // Samples each block's centre: at width 1280, block 0 is read at x = 1 * 1280 / 44 = 29.
        const int x = (2 * block + 1) * grey.width() / (2 * kBlocks);
        return grey.constScanLine(y)[x] > 128;
    };
    // The guards must read white, then black; otherwise the picture holds no strip.
    if (!isWhite(0) || isWhite(kBlocks - 1))
        return std::nullopt;
    int number = 0;
    for (int block = 1; block <= kCodeBits; ++block)
        number = (number << 1) | (isWhite(block) ? 1 : 0);
    return number;
}

CameraFrame SyntheticFramePattern::toYuv420(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // Rounded down to even so each 2×2 block has its own chroma sample: a 641×481 picture becomes
    // 640×480.
    const int width = rgb.width() & ~1;
    const int height = rgb.height() & ~1;
    CameraFrame frame;
    frame.format = CameraFrame::Format::yuv420;
    frame.width = width;
    frame.height = height;
    frame.rowBytes = {width, width / 2, width / 2};
    frame.planes[0].resize(qsizetype(width) * height);
    frame.planes[1].resize(qsizetype(width / 2) * (height / 2));
    frame.planes[2].resize(qsizetype(width / 2) * (height / 2));
    auto* yPlane = reinterpret_cast<std::uint8_t*>(frame.planes[0].data());
    auto* uPlane = reinterpret_cast<std::uint8_t*>(frame.planes[1].data());
    auto* vPlane = reinterpret_cast<std::uint8_t*>(frame.planes[2].data());
    for (int y = 0; y < height; ++y) {
        const uchar* row = rgb.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const double r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
            yPlane[y * width + x] = clampByte(0.299 * r + 0.587 * g + 0.114 * b);
            // Chroma comes from the top-left pixel of each 2×2 block, not from an average of the
            // four.
            if ((x & 1) == 0 && (y & 1) == 0) {
                const int index = (y / 2) * (width / 2) + x / 2;
                // Adding 128 centres the signed chroma in a byte.
                uPlane[index] = clampByte(-0.168736 * r - 0.331264 * g + 0.5 * b + 128);
                vPlane[index] = clampByte(0.5 * r - 0.418688 * g - 0.081312 * b + 128);
            }
        }
    }
    return frame;
}

}  // namespace vlm::app

/*
 * Checks that the frame number drawn into synthetic pictures survives conversion to 4:2:0 planes,
 * JPEG encoding at quality 60, and downscaling. It also checks that pictures without the number
 * read as none. Finally, it checks that the JPEG encoder handles planar, RGB and BGRA frames alike
 * but returns nothing when a plane or row width is too short for the frame size.
 */
#include "services/camera/synthetic_frame_pattern.h"

#include "services/mjpeg/jpeg_encoder.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

// The frame number survives the way a picture travels: planar 4:2:0, JPEG at the stream's
// quality, and a decode at a tile's smaller width.
TEST(SyntheticFramePattern, FrameNumberReadsBackAfterJpegAndDownscaling)
{
    // The edge cases are 0 and the largest value kCodeBits can hold, (1 << kCodeBits) - 1.
    for (const int number : {0, 1, 37, 1000, 524287, (1 << SyntheticFramePattern::kCodeBits) - 1}) {
        const CameraFrame frame = SyntheticFramePattern::toYuv420(SyntheticFramePattern::draw(number, QSize(640, 480)));
        const QByteArray jpeg = JpegEncoder::encode(frame, 60);
        ASSERT_FALSE(jpeg.isEmpty());
        const QImage decoded = QImage::fromData(jpeg, "JPEG");
        ASSERT_EQ(decoded.size(), QSize(640, 480));
        EXPECT_EQ(SyntheticFramePattern::readFrameNumber(decoded), number);
        // Scaling 640 down to 160 wide shrinks the picture to a quarter, like a tile's thumbnail.
        EXPECT_EQ(SyntheticFramePattern::readFrameNumber(decoded.scaledToWidth(160, Qt::SmoothTransformation)), number);
    }
}

TEST(SyntheticFramePattern, PictureWithoutTheStripReadsAsNone)
{
    // Solid white, solid black and a null image must not read as any number.
    QImage plain(320, 240, QImage::Format_RGB888);
    plain.fill(Qt::white);
    EXPECT_FALSE(SyntheticFramePattern::readFrameNumber(plain).has_value());
    plain.fill(Qt::black);
    EXPECT_FALSE(SyntheticFramePattern::readFrameNumber(plain).has_value());
    EXPECT_FALSE(SyntheticFramePattern::readFrameNumber(QImage()).has_value());
}

TEST(JpegEncoder, EncodesEveryLayoutAndRefusesShortPlanes)
{
    const QImage picture = SyntheticFramePattern::draw(5, QSize(64, 48));
    const CameraFrame planar = SyntheticFramePattern::toYuv420(picture);
    CameraFrame rgb;
    rgb.format = CameraFrame::Format::rgb;
    rgb.width = 64;
    rgb.height = 48;
    rgb.rowBytes[0] = static_cast<int>(picture.bytesPerLine());
    rgb.planes[0] = QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
    CameraFrame bgra;
    // RGB32 holds each pixel as a 0xffRRGGBB word, which on little-endian hardware lies in memory
    // as B, G, R, then 0xff, matching the bgra layout.
    const QImage bgrx = picture.convertToFormat(QImage::Format_RGB32);
    bgra.format = CameraFrame::Format::bgra;
    bgra.width = 64;
    bgra.height = 48;
    bgra.rowBytes[0] = static_cast<int>(bgrx.bytesPerLine());
    bgra.planes[0] = QByteArray(reinterpret_cast<const char*>(bgrx.constBits()), bgrx.sizeInBytes());
    for (const CameraFrame& frame : {planar, rgb, bgra}) {
        const QImage decoded = QImage::fromData(JpegEncoder::encode(frame, 60), "JPEG");
        ASSERT_EQ(decoded.size(), QSize(64, 48));
        // A red bar pixel keeps its colour (JPEG allows a little drift).
        const QColor sample = decoded.pixelColor(decoded.width() * 11 / 16, decoded.height() / 2);
        const QColor expected = picture.pixelColor(picture.width() * 11 / 16, picture.height() / 2);
        EXPECT_NEAR(sample.red(), expected.red(), 24);
        EXPECT_NEAR(sample.green(), expected.green(), 24);
        EXPECT_NEAR(sample.blue(), expected.blue(), 24);
    }
    CameraFrame shortPlane = planar;
    // Cutting 10 bytes off the V plane leaves it shorter than its rows need, so the encoder
    // refuses the frame and returns empty bytes.
    shortPlane.planes[2].chop(10);
    EXPECT_TRUE(JpegEncoder::encode(shortPlane, 60).isEmpty());
    CameraFrame narrowRows = rgb;
    // A stride of 10 bytes cannot hold 64 pixels of RGB, so encoding must fail with an empty
    // result.
    narrowRows.rowBytes[0] = 10;
    EXPECT_TRUE(JpegEncoder::encode(narrowRows, 60).isEmpty());
}

}  // namespace
}  // namespace vlm::app

/*
 * Checks that camera frames held in packed or semi-planar layouts become the same three 4:2:0
 * planes as the planar frame they were built from, and that the JPEG encoder gets the same picture
 * from them. A helper writes a planar frame into a QVideoFrame of each layout. The first test
 * unpacks that deferred frame, compares row widths and every plane byte for byte, and reads frame
 * number 777 back from the encoded JPEG. The second test shows that a videoFrame-format frame with
 * no video behind it unpacks and encodes to nothing.
 */
#include "services/camera/camera_frame_unpacking.h"

#include "services/camera/synthetic_frame_pattern.h"
#include "services/mjpeg/jpeg_encoder.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>

namespace vlm::app {
namespace {

using Layout = QVideoFrameFormat::PixelFormat;

// Writes a planar 4:2:0 frame into a camera frame of the given layout, sample for sample.
QVideoFrame cameraFrameOf(const CameraFrame& planar, Layout layout)
{
    QVideoFrame video(QVideoFrameFormat(QSize(planar.width, planar.height), layout));
    if (!video.map(QVideoFrame::WriteOnly))
        return {};
    // Reads one byte of a plane at column x and row y through that plane's own row stride, so any
    // padding at the end of a row is skipped.
    const auto sample = [&](int plane, int x, int y) {
        return planar.planes[std::size_t(plane)].at(qsizetype(y) * planar.rowBytes[std::size_t(plane)] + x);
    };
    for (int y = 0; y < planar.height; ++y) {
        auto* line = reinterpret_cast<char*>(video.bits(0)) + qsizetype(y) * video.bytesPerLine(0);
        for (int x = 0; x < planar.width; ++x) {
            const char luma = sample(0, x, y);
            // For the packed layouts, even pixels carry U and odd pixels carry V, both taken from
            // the 4:2:0 sample at half the coordinates. For example, pixel (4, 3) takes U at (2,
            // 1) and pixel (5, 3) takes V at (2, 1).
            const char chroma = sample((x & 1) == 0 ? 1 : 2, x / 2, y / 2);
            // YUYV puts luma first in each byte pair and UYVY puts chroma first. The NV layouts
            // write only luma into plane 0 here.
            if (layout == QVideoFrameFormat::Format_YUYV) {
                line[2 * x] = luma;
                line[2 * x + 1] = chroma;
            } else if (layout == QVideoFrameFormat::Format_UYVY) {
                line[2 * x + 1] = luma;
                line[2 * x] = chroma;
            } else {
                line[x] = luma;
            }
        }
    }
    // NV12 and NV21 keep one interleaved chroma plane at half width and half height. NV12 writes U
    // before V, and NV21 writes V before U.
    if (layout == QVideoFrameFormat::Format_NV12 || layout == QVideoFrameFormat::Format_NV21) {
        const bool uFirst = layout == QVideoFrameFormat::Format_NV12;
        for (int y = 0; y < planar.height / 2; ++y) {
            auto* line = reinterpret_cast<char*>(video.bits(1)) + qsizetype(y) * video.bytesPerLine(1);
            for (int x = 0; x < planar.width / 2; ++x) {
                line[2 * x] = sample(uFirst ? 1 : 2, x, y);
                line[2 * x + 1] = sample(uFirst ? 2 : 1, x, y);
            }
        }
    }
    video.unmap();
    return video;
}

TEST(CameraFrameUnpacking, CameraLayoutsBecomeTheSamePlanesAndEncodeToTheSamePicture)
{
    const CameraFrame planar = SyntheticFramePattern::toYuv420(SyntheticFramePattern::draw(777, QSize(320, 240)));
    for (const Layout layout : {QVideoFrameFormat::Format_YUYV, QVideoFrameFormat::Format_UYVY,
                                QVideoFrameFormat::Format_NV12, QVideoFrameFormat::Format_NV21}) {
        SCOPED_TRACE(QVideoFrameFormat::pixelFormatToString(layout).toStdString());
        ASSERT_TRUE(isUnpackedOnWorker(layout));
        CameraFrame deferred;
        deferred.format = CameraFrame::Format::videoFrame;
        deferred.width = planar.width;
        deferred.height = planar.height;
        deferred.video = cameraFrameOf(planar, layout);
        ASSERT_TRUE(deferred.isValid());

        // The helper copied every sample without loss, so the unpacked frame must match the
        // source's row widths and planes exactly.
        const CameraFrame unpacked = unpackedFrame(deferred);
        ASSERT_EQ(unpacked.format, CameraFrame::Format::yuv420);
        EXPECT_EQ(unpacked.rowBytes, planar.rowBytes);
        for (std::size_t plane = 0; plane < 3; ++plane)
            EXPECT_TRUE(unpacked.planes[plane] == planar.planes[plane]) << "plane " << plane;
        // The deferred frame is encoded here, not the unpacked one, so the encoder must reach the
        // same picture from the video frame itself.
        const QImage decoded = QImage::fromData(JpegEncoder::encode(deferred, 60), "JPEG");
        EXPECT_EQ(SyntheticFramePattern::readFrameNumber(decoded), std::optional<int>(777));
    }
}

TEST(CameraFrameUnpacking, AnUnreadableFrameUnpacksToNothing)
{
    // The frame has a size but no QVideoFrame, which makes it invalid; both unpacking and encoding
    // must yield empty results.
    CameraFrame empty;
    empty.format = CameraFrame::Format::videoFrame;
    empty.width = 64;
    empty.height = 48;
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(unpackedFrame(empty).isValid());
    EXPECT_TRUE(JpegEncoder::encode(empty, 60).isEmpty());
    // Planar YUV420P is not one of the layouts handed to the worker for unpacking.
    EXPECT_FALSE(isUnpackedOnWorker(QVideoFrameFormat::Format_YUV420P));
}

}  // namespace
}  // namespace vlm::app

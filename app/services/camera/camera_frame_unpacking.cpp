/*
 * Converts frames left in the camera's own layout into frames the rest of the code reads: packed
 * 4:2:2 and two-plane 4:2:0 become planar 4:2:0 with even dimensions, and JPEG becomes packed RGB.
 * unpackedFrame maps the video frame read-only, dispatches on its pixel format to one helper and
 * unmaps it. The 4:2:2 and two-plane helpers first check strides and mapped sizes and return an
 * invalid default frame when these fall short, and the JPEG helper does the same when decoding
 * fails. isUnpackedOnWorker names the same five formats the dispatcher handles.
 */
#include "services/camera/camera_frame_unpacking.h"

#include <QImage>

#include <cstdint>
#include <cstring>

namespace vlm::app {

namespace {

// A new planar frame together with raw pointers into its three planes, which the helpers write
// through.
struct PlanarFrame {
    CameraFrame frame;
    std::uint8_t* y = nullptr;
    std::uint8_t* u = nullptr;
    std::uint8_t* v = nullptr;
};

// Even sizes: 4:2:0 takes pixels in pairs both ways.
PlanarFrame planarFrame(int width, int height)
{
    PlanarFrame planar;
    CameraFrame& frame = planar.frame;
    frame.format = CameraFrame::Format::yuv420;
    // Clearing the low bit rounds odd sizes down: 641 by 481 becomes 640 by 480, dropping the last
    // column and row.
    frame.width = width & ~1;
    frame.height = height & ~1;
    // Rows are tightly packed, and a chroma row is half a luma row: 640, 320, 320.
    frame.rowBytes = {frame.width, frame.width / 2, frame.width / 2};
    frame.planes[0].resize(qsizetype(frame.width) * frame.height);
    frame.planes[1].resize(qsizetype(frame.width / 2) * (frame.height / 2));
    frame.planes[2].resize(qsizetype(frame.width / 2) * (frame.height / 2));
    planar.y = reinterpret_cast<std::uint8_t*>(frame.planes[0].data());
    planar.u = reinterpret_cast<std::uint8_t*>(frame.planes[1].data());
    planar.v = reinterpret_cast<std::uint8_t*>(frame.planes[2].data());
    return planar;
}

// Packed 4:2:2: each pair of pixels is four bytes; the chroma of every other row is kept.
CameraFrame fromPacked422(const QVideoFrame& video, bool lumaFirst)
{
    PlanarFrame planar = planarFrame(video.width(), video.height());
    const int width = planar.frame.width;
    const auto* source = video.bits(0);
    const int stride = video.bytesPerLine(0);
    // A pixel takes two bytes, so a row needs at least 2 * width bytes, and the mapped size must
    // cover every row that is kept.
    if (stride < 2 * width || video.mappedBytes(0) < qsizetype(stride) * planar.frame.height)
        return {};
    // YUYV orders each 4-byte pair as Y0 U Y1 V and UYVY as U Y0 V Y1; these offsets pick the
    // bytes for either order.
    const int luma = lumaFirst ? 0 : 1;
    const int cb = lumaFirst ? 1 : 0;
    const int cr = lumaFirst ? 3 : 2;
    for (int row = 0; row < planar.frame.height; ++row) {
        const std::uint8_t* line = source + qsizetype(row) * stride;
        std::uint8_t* y = planar.y + qsizetype(row) * width;
        for (int x = 0; x < width; ++x)
            y[x] = line[2 * x + luma];
        // Only even rows supply chroma: 4:2:0 keeps one chroma row for every two, so the odd rows'
        // chroma is dropped, not averaged.
        if ((row & 1) != 0)
            continue;
        std::uint8_t* u = planar.u + qsizetype(row / 2) * (width / 2);
        std::uint8_t* v = planar.v + qsizetype(row / 2) * (width / 2);
        for (int pair = 0; pair < width / 2; ++pair) {
            u[pair] = line[4 * pair + cb];
            v[pair] = line[4 * pair + cr];
        }
    }
    return planar.frame;
}

// Two planes: full-size luma, then interleaved chroma at half size.
CameraFrame fromTwoPlane(const QVideoFrame& video, bool uFirst)
{
    PlanarFrame planar = planarFrame(video.width(), video.height());
    const int width = planar.frame.width;
    const int lumaStride = video.bytesPerLine(0);
    const int chromaStride = video.bytesPerLine(1);
    // A chroma row holds width/2 interleaved pairs, so it also needs width bytes; only height/2
    // chroma rows are read.
    if (video.planeCount() < 2 || lumaStride < width || chromaStride < width
        || video.mappedBytes(0) < qsizetype(lumaStride) * planar.frame.height
        || video.mappedBytes(1) < qsizetype(chromaStride) * (planar.frame.height / 2))
        return {};
    for (int row = 0; row < planar.frame.height; ++row)
        std::memcpy(planar.y + qsizetype(row) * width, video.bits(0) + qsizetype(row) * lumaStride, size_t(width));
    for (int row = 0; row < planar.frame.height / 2; ++row) {
        const std::uint8_t* line = video.bits(1) + qsizetype(row) * chromaStride;
        std::uint8_t* u = planar.u + qsizetype(row) * (width / 2);
        std::uint8_t* v = planar.v + qsizetype(row) * (width / 2);
        for (int pair = 0; pair < width / 2; ++pair) {
            // NV12 stores U before V in each pair, NV21 V before U.
            u[pair] = line[2 * pair + (uFirst ? 0 : 1)];
            v[pair] = line[2 * pair + (uFirst ? 1 : 0)];
        }
    }
    return planar.frame;
}

CameraFrame fromJpeg(const QVideoFrame& video)
{
    // The whole mapped buffer is decoded as one JPEG; a failed decode gives a null image, and
    // converting it keeps it null.
    const QImage image = QImage::fromData(video.bits(0), int(video.mappedBytes(0)), "JPEG")
                             .convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return {};
    CameraFrame frame;
    frame.format = CameraFrame::Format::rgb;
    frame.width = image.width();
    frame.height = image.height();
    frame.rowBytes[0] = int(image.bytesPerLine());
    // The pixels are copied into the byte array, so the frame does not depend on the image.
    frame.planes[0] = QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    return frame;
}

}  // namespace

bool isUnpackedOnWorker(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_YUYV:
    case QVideoFrameFormat::Format_UYVY:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_Jpeg:
        return true;
    default:
        return false;
    }
}

CameraFrame unpackedFrame(const CameraFrame& frame)
{
    // Frames that are already unpacked pass through unchanged.
    if (frame.format != CameraFrame::Format::videoFrame)
        return frame;
    QVideoFrame video = frame.video;
    // Sizes below 2 would round down to zero in planarFrame, and a frame that cannot be mapped
    // cannot be read; both give an invalid frame.
    if (video.width() < 2 || video.height() < 2 || !video.map(QVideoFrame::ReadOnly))
        return {};
    CameraFrame result;
    switch (video.pixelFormat()) {
    case QVideoFrameFormat::Format_YUYV:
        result = fromPacked422(video, true);
        break;
    case QVideoFrameFormat::Format_UYVY:
        result = fromPacked422(video, false);
        break;
    case QVideoFrameFormat::Format_NV12:
        result = fromTwoPlane(video, true);
        break;
    case QVideoFrameFormat::Format_NV21:
        result = fromTwoPlane(video, false);
        break;
    case QVideoFrameFormat::Format_Jpeg:
        result = fromJpeg(video);
        break;
    // Any other format leaves the default result: rgb with no size, which isValid rejects.
    default:
        break;
    }
    // Unmapping happens on every path after a successful map, including when a helper fails.
    video.unmap();
    return result;
}

}  // namespace vlm::app

/*
 * Turns a camera frame into a QImage. Frames in worker formats are unpacked first, packed RGB and
 * BGRA data are wrapped and deep-copied, and planar 4:2:0 is converted pixel by pixel with
 * fixed-point arithmetic.
 */
#include "services/camera/camera_frame_picture.h"

#include "services/camera/camera_frame_unpacking.h"

#include <algorithm>
#include <cstdint>

namespace vlm::app {

QImage cameraFramePicture(const CameraFrame& cameraFrame)
{
    const CameraFrame frame = unpackedFrame(cameraFrame);
    // When unpacking fails or the frame is empty, the result is a null image.
    if (!frame.isValid())
        return {};
    switch (frame.format) {
    case CameraFrame::Format::rgb:
        return QImage(reinterpret_cast<const uchar*>(frame.planes[0].constData()), frame.width, frame.height,
                      frame.rowBytes[0], QImage::Format_RGB888)
            .copy();
    case CameraFrame::Format::bgra:
        return QImage(reinterpret_cast<const uchar*>(frame.planes[0].constData()), frame.width, frame.height,
                      frame.rowBytes[0], QImage::Format_RGB32)
            .copy();
    case CameraFrame::Format::videoFrame:
        // unpackedFrame never returns this format; the case only completes the switch.
        return {};
    case CameraFrame::Format::yuv420:
        break;
    }
    // Previews draw the luma-and-chroma planes through a cheap nearest-sample conversion.
    QImage picture(frame.width, frame.height, QImage::Format_RGB32);
    const auto* y0 = reinterpret_cast<const std::uint8_t*>(frame.planes[0].constData());
    const auto* u0 = reinterpret_cast<const std::uint8_t*>(frame.planes[1].constData());
    const auto* v0 = reinterpret_cast<const std::uint8_t*>(frame.planes[2].constData());
    for (int y = 0; y < frame.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < frame.width; ++x) {
            const int luma = y0[y * frame.rowBytes[0] + x];
            // One chroma sample covers a 2 by 2 block: pixel (5, 3) reads chroma at (2, 1).
            const int u = u0[(y / 2) * frame.rowBytes[1] + x / 2] - 128;
            const int v = v0[(y / 2) * frame.rowBytes[2] + x / 2] - 128;
            // The coefficients are scaled by 65536: 91881 ≈ 1.402 for red from V, 22554 and 46802
            // ≈ 0.344 and 0.714 for green, and 116130 ≈ 1.772 for blue. For example, luma 100 with
            // V 50 gives red 100 + (4594050 >> 16) = 170; clamping keeps overshoot within 0..255.
            row[x] = qRgb(std::clamp(luma + (91881 * v >> 16), 0, 255),
                          std::clamp(luma - ((22554 * u + 46802 * v) >> 16), 0, 255),
                          std::clamp(luma + (116130 * u >> 16), 0, 255));
        }
    }
    return picture;
}

}  // namespace vlm::app

#pragma once

#include <QByteArray>
#include <QVideoFrame>

#include <array>

namespace vlm::app {

// One picture from a camera, in the layout the camera delivered when the JPEG encoder can take
// it directly, else as packed RGB, or still as the camera's own frame (packed YUV, two-plane YUV,
// JPEG) for a worker to unpack. The data is shared: a frame can be handed to a worker thread
// while the camera goes on.
struct CameraFrame {
    enum class Format {
        // Planar 4:2:0: Y, U, V.
        yuv420,
        // Packed 4 bytes per pixel: blue, green, red, unused.
        bgra,
        // Packed 3 bytes per pixel: red, green, blue.
        rgb,
        // The camera's frame in `video`, not yet unpacked.
        videoFrame,
    };

    Format format = Format::rgb;
    int width = 0;
    int height = 0;
    std::array<QByteArray, 3> planes;
    std::array<int, 3> rowBytes{0, 0, 0};
    QVideoFrame video;

    bool isValid() const
    {
        return width > 0 && height > 0 && (format == Format::videoFrame ? video.isValid() : !planes[0].isEmpty());
    }
};

}  // namespace vlm::app

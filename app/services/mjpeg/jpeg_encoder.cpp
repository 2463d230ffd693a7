/*
 * Turns a camera frame into JPEG bytes with libjpeg-turbo. Packed video frames are unpacked first
 * and sent through the same path. Each plane is checked against the width, height and row strides.
 * A compressor made for this call then compresses either the three 4:2:0 planes or one packed BGRX
 * or RGB plane. The compressor and the output buffer are held by unique_ptr deleters that call
 * tjDestroy and tjFree, so every return releases them, and failure yields an empty array.
 */
#include "services/mjpeg/jpeg_encoder.h"

#include "services/camera/camera_frame_unpacking.h"

#include <turbojpeg.h>

#include <memory>

namespace vlm::app {

namespace {

struct CompressorCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

struct BufferFree {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

bool planesCoverFrame(const CameraFrame& frame)
{
    // Chroma sizes round up: a 641×481 frame has 321 chroma columns and 241 chroma rows.
    const qsizetype chromaRows = (frame.height + 1) / 2;
    const int chromaWidth = (frame.width + 1) / 2;
    switch (frame.format) {
    case CameraFrame::Format::yuv420:
        // Each stride must hold a full row, and each plane must hold stride × rows bytes. The luma
        // product is widened by the cast, and the chroma products are widened through chromaRows.
        return frame.rowBytes[0] >= frame.width && frame.rowBytes[1] >= chromaWidth &&
               frame.rowBytes[2] >= chromaWidth && frame.planes[0].size() >= qsizetype(frame.rowBytes[0]) * frame.height &&
               frame.planes[1].size() >= frame.rowBytes[1] * chromaRows &&
               frame.planes[2].size() >= frame.rowBytes[2] * chromaRows;
    // Four bytes a pixel: a width of 640 needs a stride of at least 2560.
    case CameraFrame::Format::bgra:
        return frame.rowBytes[0] >= 4 * frame.width && frame.planes[0].size() >= qsizetype(frame.rowBytes[0]) * frame.height;
    case CameraFrame::Format::rgb:
        return frame.rowBytes[0] >= 3 * frame.width && frame.planes[0].size() >= qsizetype(frame.rowBytes[0]) * frame.height;
    // Packed video frames never pass this check; encode unpacks them before calling here.
    case CameraFrame::Format::videoFrame:
        break;
    }
    return false;
}

}  // namespace

QByteArray JpegEncoder::encode(const CameraFrame& frame, int quality)
{
    if (frame.format == CameraFrame::Format::videoFrame)
        return encode(unpackedFrame(frame), quality);
    if (frame.width <= 0 || frame.height <= 0 || !planesCoverFrame(frame))
        return {};
    // A compressor is made for each call, so concurrent calls share no library state.
    const std::unique_ptr<void, CompressorCloser> compressor(tjInitCompress());
    if (!compressor)
        return {};
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    int result = -1;
    if (frame.format == CameraFrame::Format::yuv420) {
        const unsigned char* planes[3];
        int strides[3];
        for (int plane = 0; plane < 3; ++plane) {
            planes[plane] = reinterpret_cast<const unsigned char*>(frame.planes[static_cast<std::size_t>(plane)].constData());
            strides[plane] = frame.rowBytes[static_cast<std::size_t>(plane)];
        }
        // TJSAMP_420 tells the library that the planes are already subsampled, so they are read as
        // they are.
        result = tjCompressFromYUVPlanes(compressor.get(), planes, frame.width, strides, frame.height, TJSAMP_420,
                                         &output, &outputSize, quality, TJFLAG_FASTDCT);
    } else {
        // BGRX ignores each pixel's fourth byte.
        const int pixelFormat = frame.format == CameraFrame::Format::bgra ? TJPF_BGRX : TJPF_RGB;
        result = tjCompress2(compressor.get(), reinterpret_cast<const unsigned char*>(frame.planes[0].constData()),
                             frame.width, frame.rowBytes[0], frame.height, pixelFormat, &output, &outputSize,
                             TJSAMP_420, quality, TJFLAG_FASTDCT);
    }
    // Taken over before the result check, so the buffer is freed on both return paths below.
    const std::unique_ptr<unsigned char, BufferFree> owned(output);
    if (result != 0 || output == nullptr)
        return {};
    // The bytes are copied into the array before `owned` frees the library buffer.
    return QByteArray(reinterpret_cast<const char*>(output), static_cast<qsizetype>(outputSize));
}

}  // namespace vlm::app

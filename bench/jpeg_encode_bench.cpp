// The node's JPEG encode of one 1280x720 camera frame at quality 60: from the camera's planar
// 4:2:0 planes (what the stream does) and, for comparison, from packed RGB with the same
// library. Target: at most 4 ms per frame on one core.
#include "services/camera/synthetic_frame_pattern.h"
#include "services/mjpeg/jpeg_encoder.h"

#include <benchmark/benchmark.h>

namespace {

using vlm::app::CameraFrame;
using vlm::app::JpegEncoder;
using vlm::app::SyntheticFramePattern;

const QImage& picture()
{
    static const QImage image = SyntheticFramePattern::draw(12345, QSize(1280, 720));
    return image;
}

void encodeFromCameraPlanes(benchmark::State& state)
{
    const CameraFrame frame = SyntheticFramePattern::toYuv420(picture());
    for (auto _ : state)
        benchmark::DoNotOptimize(JpegEncoder::encode(frame, 60));
}

void encodeFromRgb(benchmark::State& state)
{
    CameraFrame frame;
    frame.format = CameraFrame::Format::rgb;
    frame.width = picture().width();
    frame.height = picture().height();
    frame.rowBytes[0] = static_cast<int>(picture().bytesPerLine());
    frame.planes[0] = QByteArray(reinterpret_cast<const char*>(picture().constBits()), picture().sizeInBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(JpegEncoder::encode(frame, 60));
}

}  // namespace

BENCHMARK(encodeFromCameraPlanes)->Unit(benchmark::kMillisecond);
BENCHMARK(encodeFromRgb)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

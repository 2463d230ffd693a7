#include "video_frame.h"

#include "program_video_limits.h"

#include <optional>

namespace vlm {

VideoFrame::VideoFrame(Checked, std::vector<std::uint8_t>&& rgba, int width, int height)
    : _bytes(std::move(rgba)), _width(width), _height(height)
{
}

SharedVideoFrame VideoFrame::copyOf(std::span<const std::uint8_t> rgba, int width, int height)
{
    if (!isProgramVideoFrameLengthExact(rgba.size(), width, height))
        return nullptr;
    return std::make_shared<const VideoFrame>(Checked{}, std::vector<std::uint8_t>(rgba.begin(), rgba.end()), width, height);
}

SharedVideoFrame VideoFrame::adopt(std::vector<std::uint8_t>&& rgba, int width, int height)
{
    if (!isProgramVideoFrameLengthExact(rgba.size(), width, height))
        return nullptr;
    return std::make_shared<const VideoFrame>(Checked{}, std::move(rgba), width, height);
}

SharedVideoFrame VideoFrame::black(int width, int height)
{
    const std::optional<std::size_t> byteCount = programVideoFrameBytes(width, height);
    if (!byteCount)
        return nullptr;
    return std::make_shared<const VideoFrame>(Checked{}, std::vector<std::uint8_t>(*byteCount, 0), width, height);
}

}  // namespace vlm

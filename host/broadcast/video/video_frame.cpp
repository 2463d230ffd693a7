/*
 * Builds the shared, immutable pictures. Each factory checks the size and byte count against the
 * program-video limits before it calls the constructor with a Checked tag, so the constructor
 * itself checks nothing. copyOf and adopt want exactly one picture's bytes. adoptFirst keeps a
 * larger buffer and views its first picture in place, copyOfFirst copies just that picture, and
 * black zeroes one of an allowed size.
 */
#include "video_frame.h"

#include "program_video_limits.h"

#include <optional>

namespace vlm {

namespace {

// Bytes of the picture when `available` bytes hold at least one of that size.
std::optional<std::size_t> pictureBytesWithin(std::size_t available, int width, int height)
{
    const std::optional<std::size_t> pictureBytes = programVideoFrameBytes(width, height);
    // Gives nothing when the size is not allowed or the bytes fall short; with 1280 x 720 allowed,
    // 3,700,000 available bytes give 3,686,400 and 3,600,000 give nothing.
    if (!pictureBytes || available < *pictureBytes)
        return std::nullopt;
    return pictureBytes;
}

}  // namespace

VideoFrame::VideoFrame(Checked, std::vector<std::uint8_t>&& storage, std::size_t offset, int width, int height)
    : _storage(std::move(storage)),
      _bytes(std::span<const std::uint8_t>(_storage).subspan(offset, static_cast<std::size_t>(width) * height * 4U)),
      _width(width),
      _height(height)
{
}

SharedVideoFrame VideoFrame::copyOf(std::span<const std::uint8_t> rgba, int width, int height)
{
    if (!isProgramVideoFrameLengthExact(rgba.size(), width, height))
        return nullptr;
    return std::make_shared<const VideoFrame>(Checked{}, std::vector<std::uint8_t>(rgba.begin(), rgba.end()), 0, width,
                                              height);
}

SharedVideoFrame VideoFrame::adopt(std::vector<std::uint8_t>&& rgba, int width, int height)
{
    if (!isProgramVideoFrameLengthExact(rgba.size(), width, height))
        return nullptr;
    return std::make_shared<const VideoFrame>(Checked{}, std::move(rgba), 0, width, height);
}

SharedVideoFrame VideoFrame::adoptFirst(std::vector<std::uint8_t>&& storage, std::size_t offset, std::size_t available,
                                        int width, int height)
{
    // The offset is tested first, so storage.size() - offset cannot wrap: an offset of 10 into 8
    // bytes is refused before the subtraction.
    if (offset > storage.size() || available > storage.size() - offset || !pictureBytesWithin(available, width, height))
        return nullptr;
    return std::make_shared<const VideoFrame>(Checked{}, std::move(storage), offset, width, height);
}

SharedVideoFrame VideoFrame::copyOfFirst(std::span<const std::uint8_t> rgba, int width, int height)
{
    const std::optional<std::size_t> pictureBytes = pictureBytesWithin(rgba.size(), width, height);
    if (!pictureBytes)
        return nullptr;
    // Only the picture's bytes are copied; anything after them in rgba is left out.
    const std::span<const std::uint8_t> picture = rgba.first(*pictureBytes);
    return std::make_shared<const VideoFrame>(Checked{}, std::vector<std::uint8_t>(picture.begin(), picture.end()), 0,
                                              width, height);
}

SharedVideoFrame VideoFrame::black(int width, int height)
{
    const std::optional<std::size_t> byteCount = programVideoFrameBytes(width, height);
    if (!byteCount)
        return nullptr;
    return std::make_shared<const VideoFrame>(Checked{}, std::vector<std::uint8_t>(*byteCount, 0), 0, width, height);
}

}  // namespace vlm

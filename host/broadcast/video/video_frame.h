#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vlm {

// One program picture: width x height pixels of R, G, B, A bytes, rows top to bottom, no padding.
// Immutable once made and held by shared pointers, so one picture handed to the host serves every
// session of its size and every sender thread without a copy each.
class VideoFrame {
public:
    // Empty when the size is not an allowed program-video size or the bytes are not exactly one
    // picture of it.
    static std::shared_ptr<const VideoFrame> copyOf(std::span<const std::uint8_t> rgba, int width, int height);
    static std::shared_ptr<const VideoFrame> adopt(std::vector<std::uint8_t>&& rgba, int width, int height);
    // All bytes 0: black with alpha 0, what the encoder gets before the first picture.
    static std::shared_ptr<const VideoFrame> black(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<std::uint8_t>& bytes() const { return _bytes; }

private:
    // Only the factories above make pictures, so a picture's bytes always match its size.
    struct Checked {
        explicit Checked() = default;
    };

public:
    VideoFrame(Checked, std::vector<std::uint8_t>&& rgba, int width, int height);

private:
    std::vector<std::uint8_t> _bytes;
    int _width = 0;
    int _height = 0;
};

using SharedVideoFrame = std::shared_ptr<const VideoFrame>;

}  // namespace vlm

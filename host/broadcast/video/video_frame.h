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
    // The first width x height x 4 of the `available` bytes at `offset` of `storage` (a whole
    // message, say), kept where they are; empty when the size is not allowed or the bytes are too
    // few. The one check of a picture that arrives whole.
    static std::shared_ptr<const VideoFrame> adoptFirst(std::vector<std::uint8_t>&& storage, std::size_t offset,
                                                        std::size_t available, int width, int height);
    // A copy of the first width x height x 4 bytes of `rgba`; empty as above.
    static std::shared_ptr<const VideoFrame> copyOfFirst(std::span<const std::uint8_t> rgba, int width, int height);
    // All bytes 0: black with alpha 0, what the encoder gets before the first picture.
    static std::shared_ptr<const VideoFrame> black(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    std::span<const std::uint8_t> bytes() const { return _bytes; }

private:
    // Only the factories above make pictures, so a picture's bytes always match its size.
    struct Checked {
        explicit Checked() = default;
    };

public:
    VideoFrame(Checked, std::vector<std::uint8_t>&& storage, std::size_t offset, int width, int height);

private:
    std::vector<std::uint8_t> _storage;
    std::span<const std::uint8_t> _bytes;
    int _width = 0;
    int _height = 0;
};

using SharedVideoFrame = std::shared_ptr<const VideoFrame>;

}  // namespace vlm

#pragma once

#include <cstddef>
#include <optional>

namespace vlm {

// Program-video sizes the host accepts: the encoder's 4:2:0 input needs even sides, and the bounds
// keep one picture (at most 3840 x 3840 x 4 bytes) far from any overflow or runaway allocation.
inline constexpr int minimumProgramVideoSide = 16;
inline constexpr int maximumProgramVideoSide = 3840;
// The capture timer's period is 1000 / fps ms, so the rate must stay well below 1000.
inline constexpr int minimumProgramVideoFps = 1;
inline constexpr int maximumProgramVideoFps = 60;

bool isProgramVideoSideAllowed(int side);
bool isProgramVideoSizeAllowed(int width, int height);
bool isProgramVideoFpsAllowed(int fps);

// Bytes of one RGBA picture of that size; empty when the size is not allowed.
std::optional<std::size_t> programVideoFrameBytes(int width, int height);

// True when a picture of that many bytes has exactly the layout of the size (no padding, nothing
// missing) and the size is allowed.
bool isProgramVideoFrameLengthExact(std::size_t byteCount, int width, int height);

}  // namespace vlm

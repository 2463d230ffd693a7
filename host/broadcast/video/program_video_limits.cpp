/*
 * Checks program video sizes and rates against the header's bounds and computes one RGBA picture's
 * byte count. Example: 1920 x 1080 passes, with both sides even and within 16..3840, and needs
 * 1920 x 1080 x 4 = 8,294,400 bytes. A side of 1921 fails as odd.
 */
#include "program_video_limits.h"

namespace vlm {

bool isProgramVideoSideAllowed(int side)
{
    return side >= minimumProgramVideoSide && side <= maximumProgramVideoSide && side % 2 == 0;
}

bool isProgramVideoSizeAllowed(int width, int height)
{
    return isProgramVideoSideAllowed(width) && isProgramVideoSideAllowed(height);
}

bool isProgramVideoFpsAllowed(int fps)
{
    return fps >= minimumProgramVideoFps && fps <= maximumProgramVideoFps;
}

std::optional<std::size_t> programVideoFrameBytes(int width, int height)
{
    if (!isProgramVideoSizeAllowed(width, height))
        return std::nullopt;
    // Widening each side before multiplying keeps the whole product in size_t.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4U;
}

bool isProgramVideoFrameLengthExact(std::size_t byteCount, int width, int height)
{
    const std::optional<std::size_t> expected = programVideoFrameBytes(width, height);
    return expected && *expected == byteCount;
}

}  // namespace vlm

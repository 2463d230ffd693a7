#pragma once

#include <cstdint>

namespace vlm {

// Adds a run of interleaved 16-bit stereo frames, each sample times `scale` and then `volume`,
// onto separate left and right float buffers. Four frames at a time: the same operations in
// the same order as one frame at a time, so the sums are bit for bit the same.
void addStereoRun(const std::int16_t* source, std::uint32_t frames, float scale, float volume, float* left,
                  float* right);

}  // namespace vlm
